#include "platform/rendering/SkyCycle.h"

#include <cmath>

#include "platform/core/Time.h"
#include "platform/math/Mathf.h"
#include "platform/rendering/RenderSettings.h"

namespace engine {
namespace {

float Finite(float value) { return std::isfinite(value) ? value : 0.0f; }

// How far into the day the clock is around one edge: 0 at edge - half the twilight, 1 at
// edge + half, on the circle of the day so an edge near midnight still ramps.
float Ramp(float minute, float edge, float twilight) {
  float delta =
      Mathf::Repeat(minute - edge + SkyCycle::kMinutesPerDay * 0.5f, SkyCycle::kMinutesPerDay) -
      SkyCycle::kMinutesPerDay * 0.5f;
  if (!(twilight > 0.0f)) return delta >= 0.0f ? 1.0f : 0.0f;
  return Mathf::Clamp01(delta / twilight + 0.5f);
}

}  // namespace

void SkyCycle::SetTimeOfDay(float minutes) {
  timeOfDay_ = Mathf::Repeat(Finite(minutes), kMinutesPerDay);
  // Repeat can round up to the length itself for tiny negative inputs.
  if (timeOfDay_ >= kMinutesPerDay) timeOfDay_ = 0.0f;
}

bool SkyCycle::isDay() const {
  const float sunrise = Mathf::Repeat(Finite(sunriseMinute), kMinutesPerDay);
  const float sunset = Mathf::Repeat(Finite(sunsetMinute), kMinutesPerDay);
  if (sunrise <= sunset) return timeOfDay_ >= sunrise && timeOfDay_ < sunset;
  // A day that spans midnight.
  return timeOfDay_ >= sunrise || timeOfDay_ < sunset;
}

float SkyCycle::daylight() const {
  const float twilight = Finite(twilightMinutes);
  const float rising = Ramp(timeOfDay_, Finite(sunriseMinute), twilight);
  const float setting = Ramp(timeOfDay_, Finite(sunsetMinute), twilight);
  const bool isNearSunrise = !(rising <= 0.0f || rising >= 1.0f);
  const bool isNearSunset = !(setting <= 0.0f || setting >= 1.0f);
  if (isNearSunrise) return rising;
  if (isNearSunset) return 1.0f - setting;
  return isDay() ? 1.0f : 0.0f;
}

void SkyCycle::Apply() const {
  const float amount = daylight();
  RenderSettings::SetAmbientLight(Color::Lerp(nightAmbient, dayAmbient, amount));
  if (std::shared_ptr<Material> sky = RenderSettings::skybox()) {
    sky->color = Color::Lerp(nightSkyColor, daySkyColor, amount);
  }
}

void SkyCycle::OnEnable() { Apply(); }

void SkyCycle::Update() {
  SetTimeOfDay(timeOfDay_ + Finite(minutesPerSecond) * Time::deltaTime());
  Apply();
}

}  // namespace engine
