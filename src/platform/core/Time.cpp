/*
 * Holds the clocks of the current engine and answers questions about them. AdvanceFrame moves the
 * frame clocks once per frame; EnterFixedStep and LeaveFixedStep bracket a fixed step, and between
 * them time and deltaTime answer with the step's values instead of the frame's. Totals are kept as
 * doubles and narrowed to float on reading, so rounding does not build up in them.
 */
#include "platform/core/Time.h"

#include <algorithm>
#include <string>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"

namespace engine {
namespace {

struct TimeState : EngineSystem {
  double time = 0.0;
  double fixedTime = 0.0;
  float deltaTime = 0.0f;
  float unscaledDeltaTime = 0.0f;
  double realDelta = 0.0;
  float fixedDeltaTime = 0.02f;
  float timeScale = 1.0f;
  double realtime = 0.0;
  int frameCount = 0;
  bool inFixedTimeStep = false;
};

TimeState& State() { return Engine::Current().GetSystem<TimeState>(); }

}  // namespace

float Time::time() { return static_cast<float>(timeAsDouble()); }
double Time::timeAsDouble() {
  const TimeState& state = State();
  return state.inFixedTimeStep ? state.fixedTime : state.time;
}
float Time::deltaTime() {
  const TimeState& state = State();
  return state.inFixedTimeStep ? state.fixedDeltaTime : state.deltaTime;
}
float Time::unscaledDeltaTime() { return State().unscaledDeltaTime; }
double Time::unscaledDeltaTimeAsDouble() { return State().realDelta; }
float Time::fixedDeltaTime() { return State().fixedDeltaTime; }
float Time::maximumDeltaTime() { return 1.0f / 3.0f; }
float Time::timeScale() { return State().timeScale; }
float Time::realtimeSinceStartup() { return static_cast<float>(State().realtime); }
int Time::frameCount() { return State().frameCount; }
bool Time::inFixedTimeStep() { return State().inFixedTimeStep; }

void Time::SetFixedDeltaTime(float seconds) {
  // Written as a negated comparison so that NaN is refused too.
  if (!(seconds > 0.0f)) {
    Log::Write("Time.SetFixedDeltaTime: " + std::to_string(seconds) +
               " is not a positive step; keeping " + std::to_string(State().fixedDeltaTime));
    return;
  }
  State().fixedDeltaTime = seconds;
}

void Time::SetTimeScale(float scale) {
  // NaN fails this comparison as well and becomes 0.
  if (!(scale >= 0.0f)) {
    Log::Write("Time.SetTimeScale: " + std::to_string(scale) + " is below 0; using 0");
    scale = 0.0f;
  }
  State().timeScale = scale;
}

void Time::AdvanceFrame(double realDelta) {
  TimeState& state = State();
  // A negative frame time counts as 0, so no clock runs backwards.
  realDelta = std::max(realDelta, 0.0);
  ++state.frameCount;
  state.realtime += realDelta;
  state.unscaledDeltaTime = static_cast<float>(realDelta);
  state.realDelta = realDelta;
  // The cap comes after scaling: 0.5 real seconds at scale 2 give 1.0, cut to 1/3, while realtime
  // still grows by 0.5.
  double scaled = std::min(realDelta * state.timeScale, static_cast<double>(maximumDeltaTime()));
  state.deltaTime = static_cast<float>(scaled);
  state.time += scaled;
}

double Time::fixedTimeAsDouble() { return State().fixedTime; }

void Time::EnterFixedStep(double stepTime) {
  TimeState& state = State();
  // Stays set after LeaveFixedStep, so fixedTimeAsDouble tells how far the steps have come.
  state.fixedTime = stepTime;
  state.inFixedTimeStep = true;
}

void Time::LeaveFixedStep() { State().inFixedTimeStep = false; }

void Time::SkipFixedStepsTo(double stepTime) { State().fixedTime = stepTime; }

}  // namespace engine
