#pragma once
// A time of day that runs with game time and tints the scene between day and night. Contract:
// - timeOfDay() is in minutes since midnight, in [0, 1440); each Update advances it by
//   minutesPerSecond × the frame's game time (so time scale 0 stops it) and wraps past midnight.
// - Day is [sunriseMinute, sunsetMinute). daylight() is 1 by day and 0 by night, ramping linearly
//   over twilightMinutes centred on sunrise and on sunset.
// - Apply (each Update, and on enabling) sets RenderSettings' ambient light to the mix of
//   nightAmbient and dayAmbient by daylight(), and the colour of the scene's current sky
//   material, when there is one, to the mix of nightSkyColor and daySkyColor. A sky material
//   swapped in later is tinted from the next Apply on.
// - Settings that are not finite count as 0 (a NaN speed stops the clock, it does not poison it).
#include "platform/core/Component.h"
#include "platform/math/Color.h"

namespace engine {

class SkyCycle : public Component {
 public:
  static constexpr float kMinutesPerDay = 24.0f * 60.0f;

  SkyCycle() = default;
  SkyCycle(const SkyCycle& other) = default;

  float minutesPerSecond = 1.0f;
  float sunriseMinute = 6.0f * 60.0f;
  float sunsetMinute = 18.0f * 60.0f;
  float twilightMinutes = 60.0f;
  Color dayAmbient{0.55f, 0.6f, 0.65f, 1.0f};
  Color nightAmbient{0.08f, 0.1f, 0.2f, 1.0f};
  Color daySkyColor{0.35f, 0.6f, 0.9f, 1.0f};
  Color nightSkyColor{0.02f, 0.04f, 0.12f, 1.0f};

  float timeOfDay() const { return timeOfDay_; }
  // Wrapped into [0, 1440).
  void SetTimeOfDay(float minutes);
  bool isDay() const;
  float daylight() const;
  void Apply() const;

 protected:
  void OnEnable() override;
  void Update() override;

 private:
  float timeOfDay_ = 12.0f * 60.0f;
};

}  // namespace engine
