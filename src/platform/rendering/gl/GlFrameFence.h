#pragma once
// Bounds the frames the GL driver may queue. Without vsync nothing makes a swap wait, and a
// driver that renders behind the program (Mesa's software rasteriser, offscreen) keeps taking
// frames until memory runs out. AfterSwap waits until the frame before the one just swapped is
// done, so at most one frame is in flight; Finish waits for everything (benchmarks, read-backs).
// Needs the window's GL context current.
#include <memory>

namespace engine {

class GlFrameFence {
 public:
  GlFrameFence();
  ~GlFrameFence();
  GlFrameFence(const GlFrameFence&) = delete;
  GlFrameFence& operator=(const GlFrameFence&) = delete;

  void AfterSwap();
  static void Finish();

 private:
  struct Fence;
  std::unique_ptr<Fence> pending_;
};

}  // namespace engine
