#pragma once
// The page's frame pump: the browser calls it once per display frame (requestAnimationFrame
// through emscripten_set_main_loop), never a blocking loop. Contract:
// - Until the save folder has been read from IndexedDB, frames only wait; then makeEngine runs
//   once (it makes the engine and loads its first scene) and the runner hands the engine the
//   page's devices: the canvas's input source, the OpenAL audio device (silent, with a log line,
//   where the browser gives none) and the WebGL renderer.
// - Each frame: the drawing buffer follows the canvas's layout, Engine::RunFrame with the
//   measured frame time, then the save folder writes back what the frame changed. The browser
//   shows the frame when the call returns.
// - With ?timegpu=1 in the page's address (a measurement, see bench/web_frame_rate.py) each
//   frame also waits for the browser's GPU process to finish drawing it, and that wait is
//   reported: it splits a frame's cost into the engine's and the drawing's, at the price of the
//   overlap between the two.
// - A page cannot close itself: a quit request is logged and the game goes on.
// - Run does not return (the browser owns the loop from then on); the runner and everything it
//   refers to must live as long as the page.
#include <functional>
#include <memory>

namespace engine {

class Engine;
class WebCanvas;
class WebSaveFolder;

class WebRunner {
 public:
  using EngineMaker = std::function<std::unique_ptr<Engine>()>;

  WebRunner(WebCanvas& canvas, WebSaveFolder& saves, EngineMaker makeEngine);
  ~WebRunner();

  [[noreturn]] void Run();

  // Frames the engine has run.
  int frames() const { return frames_; }
  // Frames per second over the last second of real time.
  double framesPerSecond() const { return framesPerSecond_; }
  // Milliseconds the engine's frame took on average over that second (the game's own work and
  // the GL calls it makes; the browser's drawing of them comes on top).
  double engineMilliseconds() const { return engineMilliseconds_; }
  // The same for the last frame alone, for a measurement that wants every frame's.
  double lastEngineMilliseconds() const { return lastEngineMilliseconds_; }
  // Milliseconds the last frame waited for the GPU process with ?timegpu=1, 0 without.
  double lastGpuWaitMilliseconds() const { return lastGpuWaitMilliseconds_; }

 private:
  static void RunFrame(void* runner);
  void Frame();
  void StartEngine();
  void MeasureRate(double now, double engineMs);

  WebCanvas& canvas_;
  WebSaveFolder& saves_;
  EngineMaker makeEngine_;
  std::unique_ptr<Engine> engine_;
  // milliseconds of the page's clock
  double previousFrameAt_ = 0.0;
  double rateWindowStart_ = 0.0;
  int rateWindowFrames_ = 0;
  double rateWindowEngineMs_ = 0.0;
  double framesPerSecond_ = 0.0;
  double engineMilliseconds_ = 0.0;
  double lastEngineMilliseconds_ = 0.0;
  double lastGpuWaitMilliseconds_ = 0.0;
  bool isGpuTimed_ = false;
  int frames_ = 0;
  bool isQuitLogged_ = false;
};

}  // namespace engine
