/*
 * Checks a day cycle through the engine's frame loop: a scene is loaded with one cycle and one sky
 * material, a test sets the clock, steps frames, then reads the results. Those show up in the
 * cycle's own getters, in the ambient light held by RenderSettings, and in the colour of whichever
 * material is the current skybox.
 */
#include <gtest/gtest.h>

#include <limits>
#include <memory>

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/rendering/Material.h"
#include "platform/rendering/RenderSettings.h"
#include "platform/rendering/SkyCycle.h"
#include "support/EngineFixture.h"

namespace engine_test {
namespace {

using engine::Color;
using engine::RenderSettings;
using engine::SkyCycle;

class SkyCycleTest : public EngineFixture {
 protected:
  SkyCycleTest() {
    LoadScene("Sky", [&] {
      sky_ = std::make_shared<engine::Material>("Sky", Color::white);
      RenderSettings::SetSkybox(sky_);
      cycle_ = engine::GameObject::Create("Sky")->AddComponent<SkyCycle>();
      cycle_->minutesPerSecond = 60.0f;
    });
  }

  // Shared with RenderSettings, so a test can read back the colour the cycle wrote into it.
  std::shared_ptr<engine::Material> sky_;
  SkyCycle* cycle_ = nullptr;
};

TEST_F(SkyCycleTest, ClockRunsWithGameTimeWrapsAtMidnightAndStopsAtTimeScaleZero) {
  cycle_->SetTimeOfDay(23.0f * 60.0f);
  StepSeconds(2.0);
  // Two game seconds at an hour a second: 01:00, give or take a frame.
  EXPECT_NEAR(cycle_->timeOfDay(), 60.0f, 1.5f);

  // The scale goes back to 1 before the NaN rate is tried; at scale 0 the clock would stand still
  // anyway and that check would prove nothing.
  engine::Time::SetTimeScale(0.0f);
  const float stopped = cycle_->timeOfDay();
  StepSeconds(1.0);
  EXPECT_FLOAT_EQ(cycle_->timeOfDay(), stopped);
  engine::Time::SetTimeScale(1.0f);

  cycle_->minutesPerSecond = std::numeric_limits<float>::quiet_NaN();
  StepSeconds(0.5);
  EXPECT_FLOAT_EQ(cycle_->timeOfDay(), stopped);

  cycle_->SetTimeOfDay(-30.0f);
  EXPECT_FLOAT_EQ(cycle_->timeOfDay(), 1410.0f);
  cycle_->SetTimeOfDay(1440.0f * 3 + 5.0f);
  EXPECT_NEAR(cycle_->timeOfDay(), 5.0f, 1e-3f);
}

TEST_F(SkyCycleTest, DayAndNightTintTheAmbientLightAndTheSkyAndTwilightBlendsThem) {
  // Twilight runs 05:30 to 06:30, so 06:15 is 45 of 60 minutes in, giving 0.75. Sunrise itself
  // counts as day and sunset as night, both at half daylight.
  struct Case {
    const char* name;
    float minute;
    bool isDay;
    float daylight;
  };
  // Sunrise 06:00 and sunset 18:00 with an hour of twilight centred on each.
  const Case cases[] = {
      {"noon", 12 * 60, true, 1.0f},
      {"midnight", 0, false, 0.0f},
      {"before dawn", 5 * 60 + 29, false, 0.0f},
      {"sunrise", 6 * 60, true, 0.5f},
      {"late dawn", 6 * 60 + 15, true, 0.75f},
      {"dusk", 18 * 60 - 15, true, 0.75f},
      {"sunset", 18 * 60, false, 0.5f},
      {"after dusk", 18 * 60 + 31, false, 0.0f},
  };
  // A stopped clock lets each step apply the tint at exactly the minute set.
  cycle_->minutesPerSecond = 0.0f;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    cycle_->SetTimeOfDay(c.minute);
    Step();
    EXPECT_EQ(cycle_->isDay(), c.isDay);
    EXPECT_NEAR(cycle_->daylight(), c.daylight, 1e-4f);
    EXPECT_EQ(RenderSettings::ambientLight(),
              Color::Lerp(cycle_->nightAmbient, cycle_->dayAmbient, c.daylight));
    EXPECT_EQ(sky_->color, Color::Lerp(cycle_->nightSkyColor, cycle_->daySkyColor, c.daylight));
  }
}

TEST_F(SkyCycleTest, DaySpanningMidnightAndASkySwappedInLaterAreHandled) {
  cycle_->minutesPerSecond = 0.0f;
  // Day now runs 20:00 to 04:00, so 01:00 is inside it and noon outside.
  cycle_->sunriseMinute = 20.0f * 60.0f;
  cycle_->sunsetMinute = 4.0f * 60.0f;
  cycle_->SetTimeOfDay(60.0f);
  EXPECT_TRUE(cycle_->isDay());
  EXPECT_FLOAT_EQ(cycle_->daylight(), 1.0f);
  cycle_->SetTimeOfDay(12.0f * 60.0f);
  EXPECT_FALSE(cycle_->isDay());

  // The clock still stands at noon, which is night here, so the new material must lose its
  // magenta.
  auto night = std::make_shared<engine::Material>("Night", Color::magenta);
  RenderSettings::SetSkybox(night);
  Step();
  EXPECT_EQ(night->color, cycle_->nightSkyColor);

  // No sky at all still tints the ambient light.
  RenderSettings::SetSkybox(nullptr);
  // Moving from night to full day makes the ambient light change, so a leftover value cannot pass.
  cycle_->SetTimeOfDay(23.0f * 60.0f);
  Step();
  EXPECT_EQ(RenderSettings::ambientLight(), cycle_->dayAmbient);
}

}  // namespace
}  // namespace engine_test
