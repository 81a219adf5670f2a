#pragma once
// The window's part of a recorded windowed session, played headless: every frame, before the
// visibility pass, the window's renderer set each camera's aspect and pixel size and the UI's
// screen size from the window (GlRenderer::AfterLateUpdate). This system does the same from the
// recording, so a replay sees with the recording window's eyes, headless or in a window of
// another size (it runs after the renderer, created later with the same priority). Created by
// ReplayPlayer; sizes are drawable pixels.
#include <map>
#include <utility>

#include "platform/core/EngineSystem.h"

namespace engine {

class ReplayScreen : public EngineSystem {
 public:
  // Where GlRenderer's AfterLateUpdate runs: before the visibility pass.
  static constexpr int kPriority = -10;

  int priority() const override { return kPriority; }
  void AfterLateUpdate() override;

  // The window's size at the start, and the sizes the recording saw from a frame on.
  void SetSizes(int width, int height, std::map<int, std::pair<int, int>> changes);

 private:
  int width_ = 0;
  int height_ = 0;
  std::map<int, std::pair<int, int>> changes_;
};

}  // namespace engine
