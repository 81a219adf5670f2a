#include "platform/web/WebRunner.h"

#include <emscripten/emscripten.h>

#include <algorithm>
#include <optional>
#include <string>
#include <utility>

#include "platform/audio/AudioSystem.h"
#include "platform/core/Application.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/input/InputSystem.h"
#include "platform/rendering/gl/GlApi.h"
#include "platform/rendering/gl/GlRenderer.h"
#include "platform/web/OpenAlAudioDevice.h"
#include "platform/web/WebCanvas.h"
#include "platform/web/WebInputSource.h"
#include "platform/web/WebPageAddress.h"
#include "platform/web/WebPageProbe.h"
#include "platform/web/WebSaveFolder.h"

namespace engine {

WebRunner::WebRunner(WebCanvas& canvas, WebSaveFolder& saves, EngineMaker makeEngine)
    : canvas_(canvas),
      saves_(saves),
      makeEngine_(std::move(makeEngine)),
      isGpuTimed_(WebPageAddress::Parameter("timegpu") == std::optional<std::string>("1")) {}

WebRunner::~WebRunner() = default;

void WebRunner::Run() {
  // 0: the browser's own display rate; true: main never returns, its stack stays as it is.
  emscripten_set_main_loop_arg(&WebRunner::RunFrame, this, 0, true);
  // Not reached: the loop above unwinds to the browser.
  __builtin_unreachable();
}

void WebRunner::RunFrame(void* runner) { static_cast<WebRunner*>(runner)->Frame(); }

void WebRunner::StartEngine() {
  engine_ = makeEngine_();
  if (!engine_) return;
  engine_->GetSystem<InputSystem>().SetSource(std::make_unique<WebInputSource>(canvas_));
  engine_->GetSystem<AudioSystem>().SetDevice(std::make_unique<OpenAlAudioDevice>());
  engine_->GetSystem<GlRenderer>();
}

void WebRunner::MeasureRate(double now, double engineMs) {
  lastEngineMilliseconds_ = engineMs;
  ++rateWindowFrames_;
  rateWindowEngineMs_ += engineMs;
  if (now - rateWindowStart_ < 1000.0) return;
  framesPerSecond_ = rateWindowFrames_ * 1000.0 / (now - rateWindowStart_);
  engineMilliseconds_ = rateWindowEngineMs_ / rateWindowFrames_;
  rateWindowStart_ = now;
  rateWindowFrames_ = 0;
  rateWindowEngineMs_ = 0.0;
}

void WebRunner::Frame() {
  const double now = emscripten_get_now();
  if (!engine_) {
    if (!saves_.isReady()) return;
    StartEngine();
    if (!engine_) {
      Log::Error("WebRunner: the game could not start");
      emscripten_cancel_main_loop();
      return;
    }
    // The first frame has no measured time: it counts as one 60 Hz frame.
    previousFrameAt_ = now - 1000.0 / 60.0;
    rateWindowStart_ = now;
  }
  canvas_.RefreshSize();
  // A page in the background gets no frames; the first one back must not count the absence.
  const double seconds = std::clamp((now - previousFrameAt_) / 1000.0, 1e-4, 1.0);
  previousFrameAt_ = now;
  engine_->RunFrame(seconds);
  ++frames_;
  const double engineDoneAt = emscripten_get_now();
  if (isGpuTimed_) {
    // WebGL's finish returns at once; reading a pixel back waits until the frame is drawn.
    unsigned char pixel[4];
    glReadPixels(0, 0, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
    lastGpuWaitMilliseconds_ = emscripten_get_now() - engineDoneAt;
  }
  MeasureRate(now, engineDoneAt - now);
  saves_.AfterFrame();
  if (Application::isQuitRequested()) {
    if (!isQuitLogged_) Log::Info("WebRunner: a page cannot close itself; the game goes on");
    isQuitLogged_ = true;
    Application::ClearQuitRequest();
  }
  WebPageProbe::Publish(*this, saves_);
}

}  // namespace engine
