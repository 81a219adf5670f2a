#pragma once
// A small offscreen window for the window tests: SDL's offscreen video driver (EGL on Mesa, no
// X server) and the dummy audio driver, chosen before SDL starts.
#include <cstdlib>
#include <memory>

#include "platform/window/Window.h"

namespace engine_test {

inline void UseOffscreenDrivers() {
  setenv("SDL_VIDEODRIVER", "offscreen", 1);
  setenv("SDL_AUDIODRIVER", "dummy", 1);
}

inline std::unique_ptr<engine::Window> MakeOffscreenWindow(int width = 320, int height = 240) {
  UseOffscreenDrivers();
  engine::WindowOptions options;
  options.title = "window test";
  options.width = width;
  options.height = height;
  options.isVsync = false;
  options.isOffscreenAllowed = true;
  return engine::Window::Create(options);
}

}  // namespace engine_test
