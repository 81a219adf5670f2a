// Weather chosen by the stored count of gameplay loads, overlapping jingles, the background
// loop switch, and the projectile's real-time lifetime.
#include <gtest/gtest.h>

#include <algorithm>

#include "gamedata/Controller.h"
#include "gameplay/Bullet.h"
#include "gameplay/EffectsHandler.h"
#include "gameplay/SoundManager.h"
#include "gamesupport/GameplaySceneFixture.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"

namespace brine {
namespace {

// Adds a count of active effects to the gameplay fixture; the tests below share nothing else.
class SoundAndEffectsTest : public brine_test::GameplaySceneFixture {
 protected:
  // Looks at each effect's own active flag, so a parent that is switched off would not change the
  // count.
  static int ActiveCount(const std::vector<engine::GameObject*>& effects) {
    return static_cast<int>(
        std::count_if(effects.begin(), effects.end(), [](auto* e) { return e->activeSelf(); }));
  }
};

// The cases pin down the rule: multiples of 5 bring rain, multiples of 6 bring snow, and rain wins
// where both fit, as at 30 and 60. Zero fits both by division yet brings neither.
TEST_F(SoundAndEffectsTest, WeatherFollowsTheStoredCountAndTheCountGoesUpEveryLoad) {
  struct Case {
    int32_t count;
    int rain;
    int snow;
  };
  const Case cases[] = {{0, 0, 0},  {1, 0, 0},  {5, 1, 0},  {6, 0, 1},  {7, 0, 0},
                        {10, 1, 0}, {12, 0, 1}, {30, 1, 0}, {36, 0, 1}, {60, 1, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.count);
    // The count is written for each case, so the one added by the previous load has no effect.
    Controller::SetValue(Controller::rainKey, c.count);
    LoadGameplay(Constants::GameType::kGameTypeNormal);
    Step();
    EXPECT_EQ(ActiveCount(scene.rainEffects), c.rain);
    EXPECT_EQ(ActiveCount(scene.snowEffects), c.snow);
    EXPECT_EQ(Controller::GetRainCount(), c.count + 1);
  }
}

// Two jingles started together must not cut each other off, and their sources must not pile up on
// the camera.
TEST_F(SoundAndEffectsTest, JinglesOverlapOnSourcesOfTheirOwnThatGoAfterTheClip) {
  LoadGameplay(Constants::GameType::kGameTypeNormal);
  Step();
  size_t before = scene.mainCamera->GetComponents<engine::AudioSource>().size();
  scene.soundManager->PlayWinSound();
  scene.soundManager->PlayFamilySound();
  auto sources = scene.mainCamera->GetComponents<engine::AudioSource>();
  ASSERT_EQ(sources.size(), before + 2);
  // Starts at the old size, as new sources come after those already there; the background source
  // is left out of the checks.
  for (size_t i = before; i < sources.size(); ++i) {
    EXPECT_TRUE(sources[i]->isPlaying());
    EXPECT_FLOAT_EQ(sources[i]->volume, 0.75f);
    EXPECT_FALSE(sources[i]->loop);
    EXPECT_EQ(sources[i]->rolloffMode, engine::AudioRolloffMode::kLinear);
  }
  // Both sources are gone only after the longer clip has ended, so that one sets the wait, with
  // 0.1 s to spare.
  float longest =
      std::max(scene.soundManager->winClip->length(), scene.soundManager->familyClip->length());
  StepSeconds(longest + 0.1);
  EXPECT_EQ(scene.mainCamera->GetComponents<engine::AudioSource>().size(), before);
}

TEST_F(SoundAndEffectsTest, BackgroundSwitchesToTheNightLoopAtOnceFromItsStart) {
  LoadGameplay(Constants::GameType::kGameTypeNormal);
  Step();
  auto* background = scene.mainCamera->GetComponent<engine::AudioSource>();
  scene.soundManager->PlayBackgroundSound(true);
  // Lets the day loop play on for a second, so that a time of 0 after the switch means a new start
  // and not a loop that had hardly begun.
  StepSeconds(1.0);
  EXPECT_EQ(background->playingClip(), scene.soundManager->dayBackgroundClip);
  scene.soundManager->PlayBackgroundSound(false);
  EXPECT_EQ(background->playingClip(), scene.soundManager->nightBackgroundClip);
  EXPECT_FLOAT_EQ(background->time(), 0.0f);
  EXPECT_TRUE(background->isPlaying());
}

// Movement follows game time and the lifetime follows real time, so a pause stops the shot but
// does not make it live longer.
TEST_F(SoundAndEffectsTest, ProjectileLivesTwoRealSecondsAndStandsStillWhilePaused) {
  LoadGameplay(Constants::GameType::kGameTypeNormal);
  Step();
  engine::GameObject* shot = engine::GameObject::Create("Shot");
  shot->AddComponent<Bullet>();
  Step(60);
  float moved = shot->transform()->position().z;
  // 59 of the 60 frames move the shot, as it stands still in its first: at 0.8 units a second that
  // is about 0.787.
  EXPECT_NEAR(moved, 0.8f * 59.0f / 60.0f, 0.02f);
  engine::Time::SetTimeScale(0.0f);
  Step(30);
  EXPECT_FLOAT_EQ(shot->transform()->position().z, moved);
  // The handle reads null once the object is destroyed; the raw pointer would go on pointing at
  // memory that is gone.
  engine::Ref<engine::GameObject> handle = shot;
  // 60 + 30 + 40 = 130 frames, about 2.17 s of real time but just 1 s of game time, so the shot is
  // gone only if the pause counted towards its life.
  Step(40);
  EXPECT_EQ(handle.get(), nullptr);
}

}  // namespace
}  // namespace brine
