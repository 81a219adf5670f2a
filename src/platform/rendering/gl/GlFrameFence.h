#pragma once
// Bounds the frames the GL driver may queue. Without vsync nothing makes a swap wait (and a
// frame drawn for a picture is never swapped at all), and a driver that renders behind the
// program (Mesa's software rasteriser, offscreen) keeps taking frames until memory runs out.
// AfterFrame, once a frame's drawing is issued, waits until the frame before it is done, so at
// most one frame is in flight; Finish waits for everything (benchmarks, read-backs).
// Needs the window's GL context current.
#include <memory>

namespace engine {

class GlFrameFence {
 public:
  GlFrameFence();
  ~GlFrameFence();
  GlFrameFence(const GlFrameFence&) = delete;
  GlFrameFence& operator=(const GlFrameFence&) = delete;

  void AfterFrame();
  static void Finish();

 private:
  struct Fence;
  std::unique_ptr<Fence> pending_;
};

}  // namespace engine
