#pragma once
// The windowed frame pump. It hands the engine the window's devices (the SDL input source, the
// SDL_mixer audio device, the GL renderer), then runs frames of real time: Engine::RunFrame with
// the measured frame time, an optional screenshot read back before the swap, the swap.
// Contract:
// - The engine must be windowed (EngineOptions::isHeadless false), or nothing is drawn; the
//   constructor logs that mistake.
// - Run ends when the application asks to quit (window closed, Application::Quit), when the
//   given seconds of real time have passed or the given frames have run; a screenshot asked for
//   is taken of the last frame.
// - Frames are paced: a frame that ends early waits until 1 / frameCap seconds have passed since
//   the previous one began, so a windowed game does not burn every core. Without vsync (or on
//   the offscreen driver, whose swaps never wait) the renderer's own rule still holds: each
//   frame waits for the one before it to be drawn, so a driver drawing behind cannot pile
//   frames up in memory.
// - Window and engine must outlive the runner; the engine must end before the window.
#include <functional>
#include <string>

namespace engine {

class Engine;
class Window;

struct WindowedRunOptions {
  // Real seconds to run; 0 runs until quit.
  double seconds = 0.0;
  // PNG of the last frame drawn; empty for none.
  std::string screenshotPath;
  // Frames per second at most: 0 takes the display's refresh rate (60 when it is unknown); a
  // negative value runs uncapped.
  int frameCap = 0;
  // Frames to run; 0 runs until quit or seconds.
  int frames = 0;
  // The real time of each frame (numbered from 1) in place of the measured one: a replay runs
  // its recorded frame times. Empty: measured.
  std::function<double(int frame)> frameSeconds;
};

class WindowedRunner {
 public:
  // Without audio the engine keeps its null device (tests, machines without sound).
  WindowedRunner(Window& window, Engine& engine, bool isAudioEnabled = true);
  ~WindowedRunner();

  static constexpr int kFallbackFrameCap = 60;
  // What a frameCap of 0 means on this window.
  static int DefaultFrameCap(const Window& window);

  // Frames run; false screenshotSaved() when a screenshot was asked for and failed.
  int Run(const WindowedRunOptions& options);
  // One frame of realDeltaSeconds; with a path, the frame is saved before the swap.
  void RunOneFrame(double realDeltaSeconds, const std::string& screenshotPath = "");
  bool screenshotSaved() const { return isScreenshotSaved_; }
  // Waits until every frame so far is drawn (benchmarks time finished frames).
  void FinishDrawing();

 private:
  Window& window_;
  Engine& engine_;
  bool isScreenshotSaved_ = false;
};

}  // namespace engine
