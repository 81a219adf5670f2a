/*
 * Supplies sizes in the window's place: SetSizes gives a starting size and a table of changes
 * keyed by frame, and AfterLateUpdate follows that table and pushes the current size to the
 * cameras and the UI.
 */
#include "platform/replay/ReplayScreen.h"

#include <utility>

#include "platform/core/Time.h"
#include "platform/rendering/Camera.h"
#include "platform/ui/UISystem.h"

namespace engine {

void ReplayScreen::SetSizes(int width, int height, std::map<int, std::pair<int, int>> changes) {
  width_ = width;
  height_ = height;
  changes_ = std::move(changes);
}

void ReplayScreen::AfterLateUpdate() {
  // The recorder notes a new size at the poll after the frame whose renderer took it.
  if (auto change = changes_.find(Time::frameCount() + 1); change != changes_.end()) {
    // An entry under 120 is taken while frameCount is 119, and holds until a later entry.
    width_ = change->second.first;
    height_ = change->second.second;
  }
  // Nothing is pushed without a positive size, which also keeps the division below from a zero
  // height.
  if (width_ <= 0 || height_ <= 0) return;
  const float aspect = static_cast<float>(width_) / static_cast<float>(height_);
  for (Camera* camera : Camera::allCameras()) {
    camera->aspect = aspect;
    camera->pixelWidth = width_;
    camera->pixelHeight = height_;
  }
  UISystem::Get().SetScreenSize({static_cast<float>(width_), static_cast<float>(height_)});
}

}  // namespace engine
