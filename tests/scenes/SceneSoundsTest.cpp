// What the scenes let the player hear, headless through the null device: the menu tune looping
// on the music bus, the sea's background loop in a run following the sky, every button's click
// on the effects bus, the levels the clips are fitted to, and the menu's volume page moving the
// buses live and handing the volumes to its store.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "camera/BrineCamera.h"
#include "enemies/Enemy.h"
#include "gameplay/SoundManager.h"
#include "gameplay/UnderwaterMuffle.h"
#include "gamesupport/GameplaySceneFixture.h"
#include "menus/SettingsPanel.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/audio/NullAudioDevice.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Transform.h"
#include "platform/rendering/Camera.h"
#include "platform/rendering/RenderSettings.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/UIRoot.h"
#include "platform/ui/UISystem.h"
#include "player/BrinePlayer.h"
#include "scenes/GamePlaySceneBuilder.h"
#include "scenes/MenuSceneBuilder.h"
#include "scenes/SceneSounds.h"
#include "scenes/SeaWorld.h"

namespace brine {
namespace {

using engine::AudioBus;

// Peak in dBFS of what the source sends at full master volume.
float PeakDb(const engine::AudioSource& source) {
  return 20.0f * std::log10(SceneSounds::Peak(*source.clip) * source.volume);
}

class SceneSoundsTest : public brine_test::GameplaySceneFixture {
 protected:
  engine::AudioSystem& audio() { return engine().GetSystem<engine::AudioSystem>(); }
  engine::NullAudioDevice& device() {
    return static_cast<engine::NullAudioDevice&>(audio().device());
  }

  void LoadMenu(SettingsPanel::VolumeStore store = {}) {
    LoadScene(MenuSceneBuilder::kSceneName,
              [this, store] { menu = MenuSceneBuilder::Build(store); });
    Step();
  }

  int LitBars(engine::Transform* bars) const {
    int lit = 0;
    for (int i = 0; i < bars->childCount(); ++i)
      lit += bars->GetChild(i)->gameObject()->activeSelf();
    return lit;
  }

  MenuSceneBuilder menu;
};

TEST_F(SceneSoundsTest, MenuTuneLoopsOnTheMusicBusUnderTheClicksOfEveryButton) {
  LoadMenu();
  engine::AudioSource* music = menu.music;
  ASSERT_NE(music, nullptr);
  ASSERT_TRUE(music->isPlaying());
  EXPECT_EQ(music->bus, AudioBus::kMusic);
  EXPECT_EQ(music->spatialBlend, 0.0f);
  const engine::NullAudioDevice::Voice* voice = device().FindVoice(music->voice());
  ASSERT_NE(voice, nullptr);
  EXPECT_TRUE(voice->isLooping);
  EXPECT_GE(voice->clip->length(), 60.0f);
  EXPECT_NEAR(PeakDb(*music), SceneSounds::kMusicPeakDb, 0.5f);
  // Still playing past the tune's length: it loops.
  StepSeconds(voice->clip->length() + 1.0);
  EXPECT_TRUE(music->isPlaying());

  engine::AudioSource* click = menu.root->GetComponent<engine::UIRoot>()->clickSound;
  ASSERT_NE(click, nullptr);
  EXPECT_EQ(click->bus, AudioBus::kEffects);
  EXPECT_NEAR(PeakDb(*click), SceneSounds::kEffectsPeakDb, 0.5f);
  // Buttons of every panel click, the page's own and the main panel's alike.
  for (const auto& [panel, name] : std::vector<std::pair<std::string, std::string>>{
           {"MainMenu", "SettingsButton"},
           {SettingsScreen::kPanelName, "MusicUp"},
           {SettingsScreen::kPanelName, "BackButton"}}) {
    SCOPED_TRACE(name);
    engine::Button* button = menu.FindButton(panel, name);
    ASSERT_NE(button, nullptr);
    const int before = device().playCount();
    ASSERT_TRUE(engine::UISystem::Get().Tap(button));
    EXPECT_EQ(device().playCount(), before + 1);
    EXPECT_TRUE(click->isPlaying());
    EXPECT_EQ(device().FindVoice(click->voice())->clip, click->clip);
    Step();
  }
}

TEST_F(SceneSoundsTest, VolumePageMovesTheBusesLiveAndHandsEveryChangeToItsStore) {
  std::vector<std::pair<int, int>> stored;
  LoadMenu([&stored](int music, int effects, std::string*) {
    stored.emplace_back(music, effects);
    return true;
  });
  audio().SetMasterVolume(AudioBus::kMusic, 0.85f);
  ASSERT_TRUE(engine::UISystem::Get().Tap(menu.FindButton("MainMenu", "SettingsButton")));
  Step();
  SettingsPanel* page = menu.settings.panel;
  ASSERT_TRUE(page->gameObject()->activeInHierarchy());
  // What the buses hold when the page opens is what it shows.
  EXPECT_EQ(page->musicLabel->text, "85%");
  EXPECT_EQ(page->effectsLabel->text, "100%");

  for (engine::Button* button : {menu.settings.musicDown, menu.settings.musicDown,
                                 menu.settings.effectsUp, menu.settings.effectsDown}) {
    ASSERT_TRUE(engine::UISystem::Get().Tap(button));
  }
  EXPECT_NEAR(audio().masterVolume(AudioBus::kMusic), 0.65f, 1e-6f);
  EXPECT_NEAR(audio().masterVolume(AudioBus::kEffects), 0.9f, 1e-6f);
  EXPECT_EQ(page->musicLabel->text, "65%");
  EXPECT_EQ(LitBars(page->musicBars), 7);
  EXPECT_EQ(LitBars(page->effectsBars), 9);
  EXPECT_EQ(stored, (std::vector<std::pair<int, int>>{{75, 100}, {65, 100}, {65, 100}, {65, 90}}));
  // The playing tune follows in the same frame.
  Step();
  EXPECT_NEAR(device().FindVoice(menu.music->voice())->volume, menu.music->volume * 0.65f, 1e-5f);

  // The ends hold: no step goes below 0 or above 100.
  for (int i = 0; i < 12; ++i) page->MusicDown();
  EXPECT_EQ(SettingsPanel::VolumePercent(AudioBus::kMusic), 0);
  EXPECT_EQ(LitBars(page->musicBars), 0);
  ASSERT_TRUE(engine::UISystem::Get().Tap(menu.settings.backButton));
  EXPECT_FALSE(page->gameObject()->activeInHierarchy());
}

TEST_F(SceneSoundsTest, AFailingStoreIsLoggedAndTheVolumeStaysSetForTheSession) {
  LoadMenu([](int, int, std::string* error) {
    *error = "disk full";
    return false;
  });
  menu.settings.panel->Show();
  menu.settings.panel->EffectsDown();
  EXPECT_NEAR(audio().masterVolume(AudioBus::kEffects), 0.9f, 1e-6f);
  EXPECT_TRUE(engine::Log::CapturedContains("settings: volumes not stored: disk full"));
}

TEST_F(SceneSoundsTest, ARunPlaysTheSeaForTheSkyShownAndItsEventsAtTheEffectsLevel) {
  GamePlaySceneBuilder built;
  engine::SceneManager::RegisterScene(kGameplaySceneName,
                                      [&built] { built = GamePlaySceneBuilder::Build(); });
  LoadGameplay(Constants::GameType::kGameTypeNormal);
  Step();
  engine::Camera* camera = engine::Camera::main();
  ASSERT_NE(camera, nullptr);
  auto* background = camera->GetComponent<engine::AudioSource>();
  ASSERT_NE(background, nullptr);
  ASSERT_TRUE(background->isPlaying());
  EXPECT_EQ(background->playingClip(), built.soundManager->dayBackgroundClip);
  EXPECT_EQ(background->bus, AudioBus::kMusic);
  EXPECT_TRUE(device().FindVoice(background->voice())->isLooping);
  EXPECT_NEAR(PeakDb(*background), SceneSounds::kMusicPeakDb, 0.5f);

  engine::RenderSettings::SetSkybox(built.world.nightSky);
  Step();
  EXPECT_EQ(background->playingClip(), built.soundManager->nightBackgroundClip);
  EXPECT_NEAR(PeakDb(*background), SceneSounds::kMusicPeakDb, 0.5f);
  engine::RenderSettings::SetSkybox(built.world.daySky);
  Step();
  EXPECT_EQ(background->playingClip(), built.soundManager->dayBackgroundClip);

  const SoundManager& sounds = *built.soundManager;
  for (const engine::AudioClipPtr& jingle : {sounds.battleStartClip, sounds.winClip,
                                             sounds.loseClip, sounds.familyClip, sounds.bossClip}) {
    SCOPED_TRACE(jingle->name());
    const float peak = SceneSounds::Peak(*jingle) * SoundManager::kTempSourceVolume;
    EXPECT_NEAR(20.0f * std::log10(peak), SceneSounds::kEffectsPeakDb, 0.5f);
  }
  // The orca's sounds play through sources of fixed volumes; its clips carry the level.
  const BrinePlayer& orca = *built.orca.player;
  const std::vector<std::pair<engine::AudioClipPtr, float>> orcaSounds = {
      {orca.attackingClip, BrinePlayer::kAttackSourceVolume},
      {orca.startingClip, BrinePlayer::kStartingSoundVolume},
      {orca.deathClip, BrinePlayer::kDeathSoundVolume}};
  for (const auto& [clip, volume] : orcaSounds) {
    SCOPED_TRACE(clip->name());
    EXPECT_NEAR(20.0f * std::log10(SceneSounds::Peak(*clip) * volume), SceneSounds::kEffectsPeakDb,
                0.5f);
  }
  for (const Enemy* creature : built.spawner.templates) {
    for (const engine::AudioSource* sound :
         {creature->attackSource.get(), creature->deathSource.get()}) {
      if (sound == nullptr) continue;
      SCOPED_TRACE(sound->clip->name());
      EXPECT_NEAR(PeakDb(*sound), SceneSounds::kEffectsPeakDb, 0.5f);
    }
  }

  engine::AudioSource* click = built.ui.root->GetComponent<engine::UIRoot>()->clickSound;
  ASSERT_NE(click, nullptr);
  const int before = device().playCount();
  ASSERT_TRUE(built.ui.pauseButton->Click());
  EXPECT_GT(device().playCount(), before);
  EXPECT_TRUE(click->isPlaying());
}

// The camera's eye under the sea's surface muffles the sea and the world's sounds, eased in; the
// clicks of the screen stay clear; back above, the muffle eases out.
TEST_F(SceneSoundsTest, TheCameraUnderTheSurfaceMufflesTheSeaButNotTheClicks) {
  GamePlaySceneBuilder built;
  engine::SceneManager::RegisterScene(kGameplaySceneName,
                                      [&built] { built = GamePlaySceneBuilder::Build(); });
  LoadGameplay(Constants::GameType::kGameTypeNormal);
  StepSeconds(3.0);
  engine::Camera* camera = engine::Camera::main();
  ASSERT_NE(camera, nullptr);
  auto* sea = camera->GetComponent<engine::AudioSource>();
  ASSERT_TRUE(sea->isPlaying());
  auto muffleOf = [&](const engine::AudioSource& source) {
    const engine::NullAudioDevice::Voice* voice = device().FindVoice(source.voice());
    return voice != nullptr ? voice->muffle : -1.0f;
  };
  EXPECT_EQ(muffleOf(*sea), 0.0f);
  ASSERT_GT(camera->transform()->position().y, SeaWorld::kMinYPos) << "the run starts above";

  // Whatever moves the camera down (an orbit, a shake), the eye is what counts.
  camera->transform()->SetParent(nullptr, true);
  camera->GetComponent<BrineCamera>()->SetEnabled(false);
  const engine::Vector3 above = camera->transform()->position();
  camera->transform()->SetPosition({above.x, SeaWorld::kMinYPos - 2.0f, above.z});
  engine::AudioSource* click = built.ui.root->GetComponent<engine::UIRoot>()->clickSound.get();
  ASSERT_NE(click, nullptr);
  // Held on, so it is still sounding when the muffle is full.
  click->loop = true;
  click->Play();
  StepSeconds(0.1);
  EXPECT_TRUE(built.feedback.underwaterMuffle->isUnderwater());
  EXPECT_GT(muffleOf(*sea), 0.0f);
  EXPECT_LT(muffleOf(*sea), 1.0f) << "eased in, not switched";
  StepSeconds(0.5);
  EXPECT_EQ(muffleOf(*sea), 1.0f);
  EXPECT_EQ(muffleOf(*click), 0.0f);

  camera->transform()->SetPosition(above);
  StepSeconds(0.6);
  EXPECT_FALSE(built.feedback.underwaterMuffle->isUnderwater());
  EXPECT_EQ(muffleOf(*sea), 0.0f);
}

}  // namespace
}  // namespace brine
