#pragma once
// The windowed frame pump. It hands the engine the window's devices (the SDL input source, the
// SDL_mixer audio device, the GL renderer), then runs frames of real time: Engine::RunFrame with
// the measured frame time, an optional screenshot read back before the swap, the swap.
// Contract:
// - The engine must be windowed (EngineOptions::isHeadless false), or nothing is drawn; the
//   constructor logs that mistake.
// - Run ends when the application asks to quit (window closed, Application::Quit) or when the
//   given seconds of real time have passed; a screenshot asked for is taken of the last frame.
// - Window and engine must outlive the runner; the engine must end before the window.
#include <string>

namespace engine {

class Engine;
class Window;

struct WindowedRunOptions {
  // Real seconds to run; 0 runs until quit.
  double seconds = 0.0;
  // PNG of the last frame drawn; empty for none.
  std::string screenshotPath;
};

class WindowedRunner {
 public:
  // Without audio the engine keeps its null device (tests, machines without sound).
  WindowedRunner(Window& window, Engine& engine, bool isAudioEnabled = true);

  // Frames run; false screenshotSaved() when a screenshot was asked for and failed.
  int Run(const WindowedRunOptions& options);
  // One frame of realDeltaSeconds; with a path, the frame is saved before the swap.
  void RunOneFrame(double realDeltaSeconds, const std::string& screenshotPath = "");
  bool screenshotSaved() const { return isScreenshotSaved_; }

 private:
  Window& window_;
  Engine& engine_;
  bool isScreenshotSaved_ = false;
};

}  // namespace engine
