/*
 * Connects a window's input, audio and GL renderer to an engine and then pumps frames through it.
 * Each frame runs the engine, optionally saves the picture, and swaps. Run decides before drawing
 * whether time or frame count makes this the last frame, adds a quit request afterwards, and
 * otherwise waits out the frame period and measures the next delta. RunOneFrame does the same work
 * once, without pacing.
 */
#include "platform/window/WindowedRunner.h"

#include <SDL.h>

#include <algorithm>
#include <memory>

#include "platform/audio/AudioSystem.h"
#include "platform/audio/SdlMixerAudioDevice.h"
#include "platform/core/Application.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/input/InputSystem.h"
#include "platform/rendering/gl/GlFrameFence.h"
#include "platform/rendering/gl/GlRenderer.h"
#include "platform/rendering/gl/GlScreenshot.h"
#include "platform/window/SdlInputSource.h"
#include "platform/window/Window.h"

namespace engine {

WindowedRunner::WindowedRunner(Window& window, Engine& engine, bool isAudioEnabled)
    : window_(window), engine_(engine) {
  if (engine.isHeadless()) Log::Write("WindowedRunner: the engine is headless, nothing is drawn");
  // Comes before the renderer is asked for below, since GL calls need a current context.
  window.MakeCurrent();
  engine.GetSystem<InputSystem>().SetSource(std::make_unique<SdlInputSource>(window));
  if (isAudioEnabled)
    engine.GetSystem<AudioSystem>().SetDevice(std::make_unique<SdlMixerAudioDevice>());
  engine.GetSystem<GlRenderer>();
}

WindowedRunner::~WindowedRunner() = default;

int WindowedRunner::DefaultFrameCap(const Window& window) {
  const int rate = window.refreshRate();
  return rate > 0 ? rate : kFallbackFrameCap;
}

void WindowedRunner::FinishDrawing() { GlFrameFence::Finish(); }

void WindowedRunner::RunOneFrame(double realDeltaSeconds, const std::string& screenshotPath) {
  engine_.RunFrame(realDeltaSeconds);
  if (!screenshotPath.empty()) {
    // A swap leaves the back buffer's contents undefined, so the picture is read first. Without a
    // path the flag keeps its earlier value.
    isScreenshotSaved_ = GlScreenshot::WritePng(screenshotPath, window_.width(), window_.height());
  }
  window_.Swap();
}

int WindowedRunner::Run(const WindowedRunOptions& options) {
  const double ticksPerSecond = static_cast<double>(SDL_GetPerformanceFrequency());
  const int cap = options.frameCap == 0 ? DefaultFrameCap(window_) : options.frameCap;
  // In counter ticks: a cap of 60 on a counter of 1,000,000,000 ticks per second gives 16,666,666.
  // A negative cap gives 0, which turns the waiting off.
  const Uint64 framePeriod =
      cap > 0 ? static_cast<Uint64>(ticksPerSecond / static_cast<double>(cap)) : 0;
  const Uint64 start = SDL_GetPerformanceCounter();
  Uint64 previous = start;
  // The first frame has no measured time: it counts as one 60 Hz frame.
  double delta = 1.0 / 60.0;
  int frames = 0;
  isScreenshotSaved_ = false;
  while (true) {
    if (options.frameSeconds) delta = options.frameSeconds(frames + 1);
    double elapsed = static_cast<double>(SDL_GetPerformanceCounter() - start) / ticksPerSecond;
    // Looks one frame ahead: with a limit of 1.0 s, 0.99 s elapsed and a delta of 0.0167 s, the
    // sum passes 1.0 and this frame is the last.
    bool isLast = (options.seconds > 0.0 && elapsed + delta >= options.seconds) ||
                  (options.frames > 0 && frames + 1 >= options.frames);
    // The frame that sees the quit request is still drawn, so it can be the screenshot.
    engine_.RunFrame(delta);
    ++frames;
    isLast = isLast || Application::isQuitRequested();
    if (isLast && !options.screenshotPath.empty()) {
      isScreenshotSaved_ =
          GlScreenshot::WritePng(options.screenshotPath, window_.width(), window_.height());
    }
    window_.Swap();
    if (isLast) break;
    Uint64 now = SDL_GetPerformanceCounter();
    if (framePeriod > 0 && now - previous < framePeriod) {
      const Uint64 due = previous + framePeriod;
      // Sleep most of the wait; the scheduler's slack is taken up by a short spin.
      const double wait = static_cast<double>(due - now) / ticksPerSecond;
      // With 10.5 ms left it sleeps 9 ms and spins through the rest; at 2 ms or less it only
      // spins.
      if (wait > 0.002) SDL_Delay(static_cast<Uint32>((wait - 0.001) * 1000.0));
      while ((now = SDL_GetPerformanceCounter()) < due) {
      }
    }
    // The spin has moved now forward, so the delta includes the wait. The floor of 0.1 ms keeps a
    // measured delta from being zero.
    delta = std::max(static_cast<double>(now - previous) / ticksPerSecond, 1e-4);
    previous = now;
  }
  return frames;
}

}  // namespace engine
