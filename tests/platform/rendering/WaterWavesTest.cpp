#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "platform/rendering/WaterWaves.h"

namespace engine {
namespace {

// The drawn sea must move: a frozen or flat wave function makes the water a still plane again.
TEST(WaterWavesTest, SurfaceMovesWithTimeAndItsSlopeIsTheHeightsDerivative) {
  const Vector2 points[] = {{0.0f, 0.0f}, {613.0f, 588.0f}, {-40.0f, 1200.0f}};
  for (const Vector2 p : points) {
    SCOPED_TRACE(std::to_string(p.x) + ", " + std::to_string(p.y));
    float lowest = 1e9f;
    float highest = -1e9f;
    for (float t = 0.0f; t < 10.0f; t += 0.25f) {
      const float h = WaterWaves::Height(p, t);
      lowest = std::fmin(lowest, h);
      highest = std::fmax(highest, h);
    }
    EXPECT_GT(highest - lowest, 0.15f);
    EXPECT_LT(std::fmax(std::fabs(lowest), std::fabs(highest)), 0.4f);
    // The slope lights the waves; a sign slip would light the wrong side of every crest.
    const float step = 1e-2f;
    const Vector3 slope = WaterWaves::HeightAndSlope(p, 3.0f);
    const float dx = (WaterWaves::Height({p.x + step, p.y}, 3.0f) -
                      WaterWaves::Height({p.x - step, p.y}, 3.0f)) /
                     (2.0f * step);
    const float dz = (WaterWaves::Height({p.x, p.y + step}, 3.0f) -
                      WaterWaves::Height({p.x, p.y - step}, 3.0f)) /
                     (2.0f * step);
    EXPECT_NEAR(slope.y, dx, 2e-2f);
    EXPECT_NEAR(slope.z, dz, 2e-2f);
  }
}

TEST(WaterWavesTest, WavesFadeOutFarFromTheCamera) {
  EXPECT_FLOAT_EQ(WaterWaves::Fade(0.0f), 1.0f);
  EXPECT_FLOAT_EQ(WaterWaves::Fade(WaterWaves::kFadeStart), 1.0f);
  EXPECT_FLOAT_EQ(WaterWaves::Fade(WaterWaves::kFadeEnd), 0.0f);
  EXPECT_FLOAT_EQ(WaterWaves::Fade(5000.0f), 0.0f);
  const float middle = WaterWaves::Fade((WaterWaves::kFadeStart + WaterWaves::kFadeEnd) * 0.5f);
  EXPECT_GT(middle, 0.2f);
  EXPECT_LT(middle, 0.8f);
}

}  // namespace
}  // namespace engine
