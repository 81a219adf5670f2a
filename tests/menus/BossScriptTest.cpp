// The boss display: a beaten boss replays its death animation with its sound, the others idle.
#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "MenuStoreFixture.h"
#include "gamedata/Controller.h"
#include "menus/BossScript.h"
#include "platform/animation/Animation.h"
#include "platform/animation/AnimationClip.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"

namespace brine {
namespace {

// Sets up six figures, each with an idle clip, a death clip and a sound. One index ties everything
// together: slot i of the display, Idle and Death number i + 1, and figures[i].
class BossScriptTest : public brine_test::MenuStoreFixture {
 protected:
  void SetUp() override {
    MenuStoreFixture::SetUp();
    LoadScene("Bosses", [this] {
      engine::GameObject* object = engine::GameObject::Create("Bosses");
      display = object->AddComponent<BossScript>();
      // The order fixes the boss numbers used by the tests: orca 1, seagull 2, stingray 3, dolphin
      // 4, shark 5, octopus 6.
      std::array<engine::Ref<engine::Animation>*, 6> slots = {
          &display->orcaAnimation,    &display->seaGullAnimation, &display->stingrayAnimation,
          &display->dolphinAnimation, &display->sharkAnimation,   &display->octaAnimation};
      std::array<std::string*, 6> idles = {&display->idle1Anim, &display->idle2Anim,
                                           &display->idle3Anim, &display->idle4Anim,
                                           &display->idle5Anim, &display->idle6Anim};
      std::array<std::string*, 6> deaths = {&display->death1Anim, &display->death2Anim,
                                            &display->death3Anim, &display->death4Anim,
                                            &display->death5Anim, &display->death6Anim};
      for (int i = 0; i < 6; ++i) {
        const std::string n = std::to_string(i + 1);
        *idles[i] = "Idle" + n;
        *deaths[i] = "Death" + n;
        engine::GameObject* figure = engine::GameObject::Create("Boss" + n);
        auto* animation = figure->AddComponent<engine::Animation>();
        // With automatic play off here and on the sound below, what the tests see playing was
        // started by the display.
        animation->playAutomatically = false;
        // Idle loops without end, while death plays once and is over after 1 s, which the replay
        // test relies on.
        animation->AddClip(
            std::make_shared<engine::AnimationClip>(*idles[i], 1.0f, engine::WrapMode::kLoop));
        animation->AddClip(
            std::make_shared<engine::AnimationClip>(*deaths[i], 1.0f, engine::WrapMode::kOnce));
        auto* sound = figure->AddComponent<engine::AudioSource>();
        sound->playOnAwake = false;
        // 22050 samples at 22050 Hz on one channel last 1 s, so the sound is still running when a
        // test checks it right after the update.
        sound->clip =
            std::make_shared<engine::AudioClip>("Roar", std::vector<float>(22050, 0.1f), 22050, 1);
        *slots[i] = animation;
        figures.push_back(animation);
      }
    });
    Step();
    Controller::Init();
  }

  BossScript* display = nullptr;
  // Plain pointers to components of the scene; they are for looking only and own nothing.
  std::vector<engine::Animation*> figures;
};

TEST_F(BossScriptTest, EachBeatenBossDiesWithItsSoundAndTheOthersIdle) {
  Controller::UnlockOrcaBoss();
  Controller::UnlockStingRayBoss();
  Controller::UnlockOctoBoss();
  display->UpdateAnimations();
  // Orca, stingray and octopus are bosses 1, 3 and 6, hence indices 0, 2 and 5.
  const std::array<bool, 6> beaten = {true, false, true, false, false, true};
  for (int i = 0; i < 6; ++i) {
    SCOPED_TRACE("boss " + std::to_string(i + 1));
    const std::string n = std::to_string(i + 1);
    EXPECT_EQ(figures[i]->IsPlaying("Death" + n), beaten[i]);
    EXPECT_EQ(figures[i]->IsPlaying("Idle" + n), !beaten[i]);
    EXPECT_EQ(figures[i]->GetComponent<engine::AudioSource>()->isPlaying(), beaten[i]);
  }
}

TEST_F(BossScriptTest, EveryBossUnlockFlagReachesItsOwnFigure) {
  using Unlock = void (*)();
  // Must follow the order of the slots in SetUp, since unlocks[i] is expected to reach figures[i].
  const std::array<Unlock, 6> unlocks = {
      Controller::UnlockOrcaBoss,    Controller::UnlockSeaGullBoss, Controller::UnlockStingRayBoss,
      Controller::UnlockDolphinBoss, Controller::UnlockSharkBoss,   Controller::UnlockOctoBoss};
  for (int i = 0; i < 6; ++i) {
    SCOPED_TRACE("boss " + std::to_string(i + 1));
    unlocks[i]();
    display->UpdateAnimations();
    for (int j = 0; j < 6; ++j) {
      // Unlocks add up over the rounds: after round i = 2, figures 0 to 2 play their death and 3
      // to 5 do not. A flag wired to another figure breaks the pattern in its round.
      EXPECT_EQ(figures[j]->IsPlaying("Death" + std::to_string(j + 1)), j <= i) << "figure " << j;
    }
  }
}

TEST_F(BossScriptTest, ReplayAfterTheDeathEndedPlaysItAgain) {
  Controller::UnlockSharkBoss();
  display->UpdateAnimations();
  // Longer than the 1 s death clip, so the second update has to start it anew rather than find it
  // still playing.
  StepSeconds(1.5);
  ASSERT_FALSE(figures[4]->IsPlaying("Death5"));
  display->UpdateAnimations();
  EXPECT_TRUE(figures[4]->IsPlaying("Death5"));
}

TEST_F(BossScriptTest, MissingFigureIsLoggedAndTheRestStillShown) {
  // The dolphin is index 3. The shark at index 4 comes after it, so its idle shows that the update
  // went on past the gap.
  display->dolphinAnimation = nullptr;
  display->UpdateAnimations();
  EXPECT_TRUE(engine::Log::CapturedContains("dolphin"));
  EXPECT_TRUE(figures[4]->IsPlaying("Idle5"));
  // Asked without a clip name, this covers both the idle and the death clip.
  EXPECT_FALSE(figures[3]->isPlaying());
}

}  // namespace
}  // namespace brine
