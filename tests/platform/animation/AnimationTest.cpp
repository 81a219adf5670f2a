/*
 * Drives an Animation component through a real Engine frame by frame and checks states, fades,
 * layers and the blended pose. Play and CrossFade start states, the engine's steps advance their
 * time and weight, and pose() holds the resulting mix. Because changes happen in whole frames,
 * timing checks allow a frame or so of slack. Each test gets its own engine and player, with three
 * clips in a fixed order.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/animation/Animation.h"
#include "platform/animation/AnimationSystem.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"

namespace engine {
namespace {

// The length of one engine step, used as the tolerance for times that can end only on a frame.
constexpr double kFrame = 1.0 / 60.0;

// The constant tail value identifies the clip, so the blended tail shows how much each clip
// contributes. The jaw rises from 0 to 1 and therefore equals the sampled phase.
AnimationClipPtr Clip(const std::string& name, float length, WrapMode mode, float tail) {
  auto clip = std::make_shared<AnimationClip>(name, length, mode);
  clip->SetCurve(PoseChannel::kTailBeat, [tail](float) { return tail; });
  clip->SetCurve(PoseChannel::kJawOpen, AnimationClip::Keys({{0.0f, 0.0f}, {1.0f, 1.0f}}));
  return clip;
}

// Returns a pointer into the given pose, or null when the clip contributes nothing to it.
const AnimationPose::Entry* FindEntry(const AnimationPose& pose, const std::string& name) {
  for (const AnimationPose::Entry& e : pose.clips) {
    if (e.name == name) return &e;
  }
  return nullptr;
}

// An orca-like player: the enumeration order is the numbering the game uses.
class AnimationTest : public ::testing::Test {
 protected:
  AnimationTest() {
    Log::SetEchoToStderr(false);
    // The engine member is already constructed when this body runs, so objects can be created
    // here.
    GameObject* model = GameObject::Create("Model");
    anim = model->AddComponent<Animation>();
    anim->AddClip(Clip("Idle", 2.0f, WrapMode::kLoop, 0.2f));
    anim->AddClip(Clip("Run", 1.0f, WrapMode::kLoop, 1.0f));
    anim->AddClip(Clip("Bite", 1.0f, WrapMode::kOnce, -1.0f));
  }

  // Returns the game time that passed. The limit of 1200 frames, 20 s, makes a state that never
  // stops fail the caller's time check instead of hanging the test.
  template <class Done>
  double StepUntil(Done done) {
    double start = Time::timeAsDouble();
    for (int i = 0; i < 1200 && !done(); ++i) engine.Step();
    return Time::timeAsDouble() - start;
  }

  Engine engine;
  Animation* anim = nullptr;
};

TEST_F(AnimationTest, CrossFadeSwitchesTheClipOverTheFadeAndReportsLengths) {
  anim->Play("Idle");
  engine.Step(3);
  anim->CrossFade("Run", 0.3f);
  // Both clips play during the fade; the old one is stopped only when its weight has run out.
  EXPECT_TRUE(anim->IsPlaying("Idle"));
  EXPECT_TRUE(anim->IsPlaying("Run"));

  engine.StepSeconds(0.15);
  const AnimationPose& mid = anim->pose();
  ASSERT_NE(FindEntry(mid, "Idle"), nullptr);
  ASSERT_NE(FindEntry(mid, "Run"), nullptr);
  // Halfway through a 0.3 s fade the weight is 0.5. One frame changes it by about 0.056, which the
  // tolerance just covers.
  EXPECT_NEAR(FindEntry(mid, "Run")->weight, 0.5f, 0.06f);
  EXPECT_NEAR(FindEntry(mid, "Idle")->weight + FindEntry(mid, "Run")->weight, 1.0f, 1e-5f);
  // Half of Idle's 0.2 plus half of Run's 1.0 gives 0.6.
  EXPECT_NEAR(mid.channels[PoseChannel::kTailBeat], 0.6f, 0.06f);

  // Now 0.35 s after the start of the fade, so Idle must have been dropped.
  engine.StepSeconds(0.2);
  EXPECT_FALSE(anim->IsPlaying("Idle"));
  EXPECT_TRUE(anim->IsPlaying("Run"));
  EXPECT_FLOAT_EQ((*anim)["Run"].weight, 1.0f);
  EXPECT_FLOAT_EQ(anim->pose().channels[PoseChannel::kTailBeat], 1.0f);
  EXPECT_FLOAT_EQ(anim->clip("Run")->length, 1.0f);
  EXPECT_FLOAT_EQ(anim->clip("Idle")->length, 2.0f);
  EXPECT_EQ(anim->clip("Swim"), nullptr);
}

TEST_F(AnimationTest, OnceClipAtDoubleSpeedStopsAfterHalfItsLength) {
  anim->Play("Idle");
  (*anim)["Bite"].speed = 2.0f;
  anim->CrossFade("Bite", 0.3f);

  // One second of clip at speed 2 takes 0.5 s. The bounds below rule out an early stop and allow
  // one extra frame for noticing the end.
  double played = StepUntil([&] { return !anim->IsPlaying("Bite"); });

  EXPECT_GE(played, 0.5 - 1e-6);
  EXPECT_LE(played, 0.5 + kFrame + 1e-6);
  // The clip's length stays the length at normal speed; callers divide by the speed.
  EXPECT_FLOAT_EQ(anim->clip("Bite")->length, 1.0f);
  // Idle faded out in the meantime, so nothing is left to advance and the pose is empty.
  EXPECT_FALSE(anim->isPlaying());
  EXPECT_EQ(engine.GetSystem<AnimationSystem>().advancingCount(), 0);
  EXPECT_TRUE(anim->pose().clips.empty());
}

TEST_F(AnimationTest, CrossFadeToAPlayingStateDoesNotRewindIt) {
  anim->Play("Run");
  engine.StepSeconds(0.5);
  float before = (*anim)["Run"].time;
  anim->CrossFade("Run", 0.3f);
  // Fading to the state that is already playing must keep its time, or a repeated request would
  // make the motion stutter.
  EXPECT_FLOAT_EQ((*anim)["Run"].time, before);

  // A once-clip that ended starts again from the beginning.
  anim->Play("Bite");
  StepUntil([&] { return !anim->IsPlaying("Bite"); });
  anim->CrossFade("Bite", 0.3f);
  EXPECT_EQ((*anim)["Bite"].time, 0.0f);
}

// A player with many clips advances only what plays, whatever its place among the clips: the
// first ones are tracked one by one, those past them are all looked at every frame.
TEST_F(AnimationTest, EveryPlayingStateAdvancesWhateverItsPositionAndAStoppedOneRestarts) {
  constexpr int kClips = 40;
  for (int i = 0; i < kClips; ++i) {
    anim->AddClip(Clip("Loop" + std::to_string(i), 1.0f, WrapMode::kLoop, 0.0f));
    // A layer of its own, so that starting one leaves the others playing.
    anim->StateAt(3 + i).layer = 1 + i;
  }
  // These loops are states 3, 31, 32, 33 and 42: the first and the last one added, and the
  // neighbours of 32.
  const std::vector<int> played = {0, 28, 29, 30, 39};
  for (int i : played) anim->Play("Loop" + std::to_string(i));
  anim->Play("Bite");
  engine.StepSeconds(0.5);
  for (int i = 0; i < kClips; ++i) {
    SCOPED_TRACE(i);
    const bool isPlayed = std::find(played.begin(), played.end(), i) != played.end();
    EXPECT_EQ(anim->IsPlaying("Loop" + std::to_string(i)), isPlayed);
    // A state that was never started must still be at zero, which shows that the advance touches
    // only playing ones.
    EXPECT_NEAR((*anim)["Loop" + std::to_string(i)].time, isPlayed ? 0.5f : 0.0f, kFrame + 1e-4);
  }

  // The once-clip ran out and dropped from the advance; played again it moves on again, and
  // a stopped state stays where Stop put it.
  engine.StepSeconds(0.75);
  // Bite has had 1.25 s for a clip of 1 s.
  EXPECT_FALSE(anim->IsPlaying("Bite"));
  anim->Stop("Loop29");
  anim->Play("Bite");
  engine.StepSeconds(0.25);
  EXPECT_NEAR((*anim)["Bite"].time, 0.25f, kFrame + 1e-4);
  EXPECT_EQ((*anim)["Loop29"].time, 0.0f);
  // The three waits add up to 1.5 s. State time is not wrapped at the loop length, and stepping in
  // whole frames adds up, hence two frames of tolerance.
  EXPECT_NEAR((*anim)["Loop39"].time, 1.5f, 2 * kFrame + 1e-4);
}

TEST_F(AnimationTest, TimeScaleZeroFreezesTimeAndFades) {
  anim->Play("Idle");
  engine.Step(2);
  anim->CrossFade("Run", 0.3f);
  engine.StepSeconds(0.1);
  float runTime = (*anim)["Run"].time;
  float runWeight = (*anim)["Run"].weight;

  Time::SetTimeScale(0.0f);
  // Two seconds of frames pass without any game time. That is far longer than the 0.3 s fade, so
  // Idle would have stopped if fades ignored the time scale.
  engine.StepSeconds(2.0);
  EXPECT_FLOAT_EQ((*anim)["Run"].time, runTime);
  EXPECT_FLOAT_EQ((*anim)["Run"].weight, runWeight);
  EXPECT_TRUE(anim->IsPlaying("Idle"));
}

TEST_F(AnimationTest, LoopKeepsPlayingAndSamplesWithinTheClip) {
  anim->Play("Run");
  engine.StepSeconds(2.25);
  const AnimationState& run = (*anim)["Run"];
  EXPECT_TRUE(anim->IsPlaying("Run"));
  EXPECT_NEAR(run.time, 2.25f, kFrame + 1e-4);
  // The time keeps growing to 2.25 while the phase wraps to 0.25, and the pose is sampled with the
  // phase.
  EXPECT_NEAR(run.SamplePhase(), 0.25f, kFrame + 1e-4);
  EXPECT_NEAR(anim->pose().channels[PoseChannel::kJawOpen], run.SamplePhase(), 1e-5f);
}

TEST_F(AnimationTest, ClipsEnumerateInTheOrderAddedAndReplacingKeepsThePosition) {
  // The second argument is the name the state goes by, so this clip replaces the one under Run and
  // keeps position 1, although its own name is Walk.
  anim->AddClip(Clip("Walk", 3.0f, WrapMode::kLoop, 0.5f), "Run");
  anim->AddClip(Clip("Die", 1.5f, WrapMode::kOnce, 0.0f));
  EXPECT_EQ(anim->ClipNames(), (std::vector<std::string>{"Idle", "Run", "Bite", "Die"}));
  EXPECT_EQ(anim->GetClipCount(), 4);
  EXPECT_FLOAT_EQ(anim->clip("Run")->length, 3.0f);
  EXPECT_EQ(anim->StateAt(3).name(), "Die");
}

TEST_F(AnimationTest, UnknownNamesLogAndChangeNothing) {
  Log::ClearCaptured();
  EXPECT_FALSE(anim->Play("Swim"));
  anim->CrossFade("Swim", 0.3f);
  (*anim)["Swim"].speed = 5.0f;
  // Writing a speed through the index operator for an unknown name must not create a state.
  EXPECT_EQ(anim->GetState("Swim"), nullptr);
  EXPECT_FALSE(anim->IsPlaying("Swim"));
  EXPECT_FALSE(anim->isPlaying());
  EXPECT_TRUE(Log::CapturedContains("no clip named 'Swim'"));
}

TEST_F(AnimationTest, PlayOnOneLayerLeavesTheOtherLayerAndHigherLayersBlendFirst) {
  (*anim)["Bite"].layer = 1;
  anim->Play("Bite");
  // Play stops only states on its own layer, so Bite on layer 1 goes on beside Run on layer 0.
  anim->Play("Run");
  EXPECT_TRUE(anim->IsPlaying("Bite"));
  engine.Step();
  const AnimationPose& pose = anim->pose();
  ASSERT_NE(FindEntry(pose, "Bite"), nullptr);
  EXPECT_FLOAT_EQ(FindEntry(pose, "Bite")->weight, 1.0f);
  // A full-weight upper layer leaves nothing for the base layer.
  EXPECT_EQ(FindEntry(pose, "Run"), nullptr);
  // Exactly Bite's tail value; any share of Run's 1.0 would pull it up.
  EXPECT_FLOAT_EQ(pose.channels[PoseChannel::kTailBeat], -1.0f);
}

TEST_F(AnimationTest, DisabledPlayerFreezesAndCopiesStartFromTheirDefaultClip) {
  anim->Play("Run");
  engine.StepSeconds(0.25);
  anim->SetEnabled(false);
  float frozen = (*anim)["Run"].time;
  engine.StepSeconds(0.5);
  EXPECT_FLOAT_EQ((*anim)["Run"].time, frozen);
  // A disabled player drops out of the system's advance and does not merely skip its own update.
  EXPECT_EQ(engine.GetSystem<AnimationSystem>().advancingCount(), 0);
  anim->SetEnabled(true);
  engine.StepSeconds(0.25);
  // Enabling continues from the frozen time without a new call to Play.
  EXPECT_GT((*anim)["Run"].time, frozen);

  (*anim)["Run"].speed = 1.5f;
  anim->defaultClipName = "Idle";
  // The copy takes over clips and state settings such as speed, but not what is playing: the
  // original plays Run, while the copy starts its default clip Idle.
  Animation* copy = Object::Instantiate(anim);
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->ClipNames(), anim->ClipNames());
  EXPECT_FLOAT_EQ((*copy)["Run"].speed, 1.5f);
  EXPECT_FALSE(copy->IsPlaying("Run"));
  EXPECT_TRUE(copy->IsPlaying("Idle"));
}

}  // namespace
}  // namespace engine
