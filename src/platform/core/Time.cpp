#include "platform/core/Time.h"

#include <algorithm>
#include <string>

#include "platform/core/Log.h"

namespace engine {
namespace {

struct TimeState {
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

TimeState state;

}  // namespace

float Time::time() { return static_cast<float>(timeAsDouble()); }
double Time::timeAsDouble() { return state.inFixedTimeStep ? state.fixedTime : state.time; }
float Time::deltaTime() { return state.inFixedTimeStep ? state.fixedDeltaTime : state.deltaTime; }
float Time::unscaledDeltaTime() { return state.unscaledDeltaTime; }
double Time::unscaledDeltaTimeAsDouble() { return state.realDelta; }
float Time::fixedDeltaTime() { return state.fixedDeltaTime; }
float Time::maximumDeltaTime() { return 1.0f / 3.0f; }
float Time::timeScale() { return state.timeScale; }
float Time::realtimeSinceStartup() { return static_cast<float>(state.realtime); }
int Time::frameCount() { return state.frameCount; }
bool Time::inFixedTimeStep() { return state.inFixedTimeStep; }

void Time::SetFixedDeltaTime(float seconds) {
  if (!(seconds > 0.0f)) {
    Log::Write("Time.SetFixedDeltaTime: " + std::to_string(seconds) +
               " is not a positive step; keeping " + std::to_string(state.fixedDeltaTime));
    return;
  }
  state.fixedDeltaTime = seconds;
}

void Time::SetTimeScale(float scale) {
  if (!(scale >= 0.0f)) {
    Log::Write("Time.SetTimeScale: " + std::to_string(scale) + " is below 0; using 0");
    scale = 0.0f;
  }
  state.timeScale = scale;
}

void Time::Reset() { state = TimeState{}; }

void Time::AdvanceFrame(double realDelta) {
  realDelta = std::max(realDelta, 0.0);
  ++state.frameCount;
  state.realtime += realDelta;
  state.unscaledDeltaTime = static_cast<float>(realDelta);
  state.realDelta = realDelta;
  double scaled = std::min(realDelta * state.timeScale, static_cast<double>(maximumDeltaTime()));
  state.deltaTime = static_cast<float>(scaled);
  state.time += scaled;
}

double Time::fixedTimeAsDouble() { return state.fixedTime; }

void Time::EnterFixedStep(double stepTime) {
  state.fixedTime = stepTime;
  state.inFixedTimeStep = true;
}

void Time::LeaveFixedStep() { state.inFixedTimeStep = false; }

void Time::SkipFixedStepsTo(double stepTime) { state.fixedTime = stepTime; }

}  // namespace engine
