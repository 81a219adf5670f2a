/*
 * Checks how a clip turns a phase from 0 to 1 into channel values, using curves made from keys or
 * waves. Curves are attached per channel, and sampling the clip evaluates them into one pose.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/animation/AnimationClip.h"

namespace engine {
namespace {

TEST(AnimationClipTest, KeysInterpolateLinearlyAndHoldAtTheEnds) {
  // The keys are given out of order on purpose, so Keys has to sort them by time. At 0.625,
  // halfway from 0.25 to 1, the value is 0.5.
  AnimationClip::Curve curve = AnimationClip::Keys({{1.0f, 0.0f}, {0.0f, 0.0f}, {0.25f, 1.0f}});
  struct Case {
    float t;
    float expected;
  };
  for (Case c : {Case{-1.0f, 0.0f}, Case{0.0f, 0.0f}, Case{0.125f, 0.5f}, Case{0.25f, 1.0f},
                 Case{0.625f, 0.5f}, Case{1.0f, 0.0f}, Case{2.0f, 0.0f}}) {
    SCOPED_TRACE(c.t);
    EXPECT_NEAR(curve(c.t), c.expected, 1e-6f);
  }
  // A curve without keys is valid and gives zero.
  EXPECT_EQ(AnimationClip::Keys({})(0.5f), 0.0f);
}

// Two whole cycles fit into the phase range, so a looping clip does not jump where it restarts.
TEST(AnimationClipTest, WholeCycleWavesMeetThemselvesAtTheLoopPoint) {
  AnimationClip::Curve wave = AnimationClip::Wave(0.1f, 0.5f, 2.0f, 0.125f);
  EXPECT_NEAR(wave(0.0f), wave(1.0f), 1e-5f);
  EXPECT_NEAR(wave(0.0f), 0.1f + 0.5f * std::sin(2.0f * 3.14159265f * 0.125f), 1e-5f);
}

TEST(AnimationClipTest, SampleFillsOnlyCurvedChannels) {
  AnimationClip clip("Bite", 0.5f, WrapMode::kOnce);
  clip.SetCurve(PoseChannel::kJawOpen, AnimationClip::Keys({{0.0f, 0.0f}, {1.0f, 1.0f}}));
  PoseValues pose = clip.Sample(0.5f);
  EXPECT_FLOAT_EQ(pose[PoseChannel::kJawOpen], 0.5f);
  EXPECT_EQ(pose[PoseChannel::kTailBeat], 0.0f);
  EXPECT_TRUE(clip.HasCurve(PoseChannel::kJawOpen));
  // An unset channel samples as 0, so only HasCurve can tell it from one animated to 0.
  EXPECT_FALSE(clip.HasCurve(PoseChannel::kTailBeat));
}

TEST(AnimationClipTest, NonPositiveLengthBecomesOneFrameInsteadOfDividingByZero) {
  // NaN is included because it compares false with everything: a test for length <= 0 alone would
  // let it through.
  for (float bad : {0.0f, -2.0f, std::nanf("")}) {
    SCOPED_TRACE(bad);
    EXPECT_FLOAT_EQ(AnimationClip("x", bad, WrapMode::kLoop).length, 1.0f / 30.0f);
  }
}

}  // namespace
}  // namespace engine
