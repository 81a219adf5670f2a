#include <gtest/gtest.h>

#include <string>

#include "BrineProcess.h"
#include "ads/AdsManager.h"
#include "ads/RemoteConfigManager.h"
#include "app/AutoplayRun.h"
#include "enemies/Enemy.h"
#include "gamedata/Controller.h"
#include "gamedata/RunSettings.h"
#include "gameplay/GameController.h"
#include "gameplay/GameplayClickHandler.h"
#include "gamesupport/GameplaySceneFixture.h"
#include "menus/AdventuresPanel.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneManager.h"
#include "platform/storage/PlayerPrefs.h"
#include "platform/ui/Button.h"
#include "player/BrinePlayer.h"
#include "scenes/GamePlaySceneBuilder.h"

namespace {

using brine::AutoplayRun;
using brine::AutoplaySettings;
using brine::Controller;
using brine::Enemy;
using brine::RunSummary;
using GameType = brine::Constants::GameType;
using EnemyType = brine::Constants::EnemyType;
using engine::PlayerPrefs;
using engine::Vector3;

constexpr const char* kHuntSceneName = "HuntScene";
constexpr const char* kRealHuntSceneName = "RealHuntScene";

class AutoplayTest : public brine_test::GameplaySceneFixture {
 protected:
  void SetUp() override {
    GameplaySceneFixture::SetUp();
    RegisterScenes();
  }

  // The fixture's scene with the start face's play button bound as the game binds it.
  void BuildBoundScene() {
    scene = brine_test::GameplayScene::Build();
    scene.playButton->AddOnClick(scene.clickHandler, "AdventuresPlayClicked");
  }

  void RegisterScenes() {
    engine::SceneManager::RegisterScene(kGameplaySceneName, [this](const std::any& run) {
      brine::RunSettings::TakeFrom(run);
      BuildBoundScene();
    });
    RegisterHuntScene();
  }

  // A save past its first start, so the run controller's Init keeps the stamina given.
  void StoreSave(int32_t stamina) {
    PlayerPrefs::SetString(Controller::firstRunKey, Controller::firstRunMarker);
    PlayerPrefs::SetInt(Controller::strengthKey, Controller::strengthStartingValue);
    PlayerPrefs::SetInt(Controller::speedKey, Controller::speedStartingValue);
    PlayerPrefs::SetInt(Controller::staminaKey, stamina);
  }

  // The fixture's scene with living creatures: a near one off to the right and a far one ahead,
  // at places drawn from the seeded generator so that the seed changes the run.
  void RegisterHuntScene() {
    engine::SceneManager::RegisterScene(kHuntSceneName, [this](const std::any& run) {
      brine::RunSettings::TakeFrom(run);
      BuildBoundScene();
      const float y = brine_test::GameplayScene::kMinYPos + 1.0f;
      near = brine_test::GameplayScene::AddCreature(
          Vector3(engine::Random::Range(10.0f, 30.0f), y, engine::Random::Range(30.0f, 50.0f)),
          EnemyType::kEnemyPufferFish);
      far = brine_test::GameplayScene::AddCreature(Vector3(-60.0f, y, 120.0f),
                                                   EnemyType::kEnemyTurtle);
      for (Enemy* enemy : {near, far}) {
        enemy->SetState(brine::Constants::EnemyState::kEnemyIdle);
        enemy->maxHealth = enemy->health = 1000;
      }
    });
  }

  RunSummary Play(GameType type, int32_t adventure = 0, double maxSeconds = 0.0,
                  const std::string& sceneName = kGameplaySceneName, uint64_t seed = 1,
                  bool* isPlayed = nullptr) {
    AutoplaySettings settings;
    settings.gameType = type;
    settings.battleType =
        type == GameType::kGameTypeBattles ? EnemyType::kEnemyShark : EnemyType::kEnemyNone;
    settings.adventureNumber = adventure;
    settings.maxSeconds = maxSeconds;
    settings.sceneName = sceneName;
    settings.seed = seed;
    return AutoplayRun::Play(engine(), settings, isPlayed);
  }

  // A fresh process and a fresh save of the same content, for a second run to compare.
  void StartOver(int32_t stamina) {
    RestartEngine();
    PlayerPrefs::DeleteAll();
    StoreSave(stamina);
    RegisterScenes();
  }

  Enemy* near = nullptr;
  Enemy* far = nullptr;
};

TEST_F(AutoplayTest, EveryGameTypeEndsByItselfWhenTheStaminaRunsOut) {
  const struct {
    GameType type;
    int32_t adventure;
    // 3 s of stamina, after 1 s of loading; an adventure starts when its play button is pressed,
    // which the bot does once the loading panel has gone, as a player would.
    double seconds;
  } cases[] = {{GameType::kGameTypeNormal, 0, 4.0},
               {GameType::kGameTypeBattles, 0, 4.0},
               {GameType::kGameTypeAdventures, 1, 4.0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.type));
    StartOver(3);
    bool isPlayed = false;
    RunSummary summary = Play(c.type, c.adventure, 0.0, kGameplaySceneName, 1, &isPlayed);
    ASSERT_TRUE(isPlayed) << summary.endReason;
    // The adventure only starts because the bot pressed play on its start face.
    EXPECT_TRUE(summary.hasStarted);
    EXPECT_EQ(summary.endReason, "stamina ran out, the orca died");
    // Nowhere near the safety limit.
    EXPECT_NEAR(summary.seconds, c.seconds, 0.2);
    EXPECT_EQ(scene.controller->state, brine::Constants::GameState::kGameStateEnded);
    EXPECT_EQ(scene.player->State(), brine::Constants::PlayerState::kPlayerDead);
    EXPECT_NE(summary.ToText().find("end: stamina ran out"), std::string::npos);
  }
}

TEST_F(AutoplayTest, LockedAdventureIsRefusedLikeTheMenuWouldAndNothingIsLoaded) {
  StoreSave(3);
  bool isPlayed = true;
  RunSummary summary =
      Play(GameType::kGameTypeAdventures, 2, 0.0, kGameplaySceneName, 1, &isPlayed);
  EXPECT_FALSE(isPlayed);
  EXPECT_NE(summary.endReason.find("locked"), std::string::npos) << summary.endReason;
  EXPECT_EQ(scene.controller, nullptr);
}

TEST_F(AutoplayTest, BotSteersToTheNearestLivingCreatureAndBitesIt) {
  StoreSave(200);
  RunSummary summary = Play(GameType::kGameTypeNormal, 0, 40.0, kHuntSceneName);
  EXPECT_EQ(summary.endReason.rfind("time limit", 0), 0u) << summary.endReason;
  EXPECT_GT(summary.attackClicks, 0);
  // Each bite takes the strength stat; the far creature was never in reach.
  EXPECT_LT(near->health, near->maxHealth);
  EXPECT_EQ((near->maxHealth - near->health) % Controller::strengthStartingValue, 0);
  EXPECT_EQ(far->health, far->maxHealth);
  EXPECT_LT(Vector3::Distance(scene.orca->transform()->position(), near->transform()->position()),
            brine::BrinePlayer::kBiteReach + 5.0f);
}

TEST_F(AutoplayTest, SameSeedPlaysTheSameRunAndAnotherSeedAnother) {
  StartOver(200);
  const std::string first = Play(GameType::kGameTypeNormal, 0, 20.0, kHuntSceneName, 7).ToText();
  const Vector3 firstOrca = scene.orca->transform()->position();
  StartOver(200);
  const std::string again = Play(GameType::kGameTypeNormal, 0, 20.0, kHuntSceneName, 7).ToText();
  EXPECT_EQ(again, first);
  EXPECT_TRUE(scene.orca->transform()->position() == firstOrca);
  StartOver(200);
  Play(GameType::kGameTypeNormal, 0, 20.0, kHuntSceneName, 8);
  EXPECT_FALSE(scene.orca->transform()->position() == firstOrca);
}

// In the game's own scene the loading panel covers the adventure's start face for its first
// second: a player cannot press play under it, and neither may the bot.
TEST_F(AutoplayTest, BotPressesAnAdventuresPlayOnlyOnceTheLoadingPanelIsGone) {
  StoreSave(30);
  brine::GamePlaySceneBuilder built;
  engine::SceneManager::RegisterScene(kRealHuntSceneName, [&](const std::any& run) {
    brine::RunSettings::TakeFrom(run);
    built = brine::GamePlaySceneBuilder::Build();
  });
  const struct {
    double seconds;
    bool isStarted;
  } cases[] = {{0.9, false}, {1.5, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.seconds);
    RunSummary summary = Play(GameType::kGameTypeAdventures, 1, c.seconds, kRealHuntSceneName);
    EXPECT_EQ(summary.hasStarted, c.isStarted);
    EXPECT_EQ(built.ui.adventuresPanel->playButton->clickCount(), c.isStarted ? 1 : 0);
    EXPECT_FALSE(engine::Log::CapturedContains("did not click"));
  }
}

// The game's own scene, whose attack button the bot must find and press as a player would.
TEST_F(AutoplayTest, BotBitesThroughTheRealSceneAttackButton) {
  StoreSave(200);
  brine::GamePlaySceneBuilder built;
  engine::SceneManager::RegisterScene(kRealHuntSceneName, [&](const std::any& run) {
    brine::RunSettings::TakeFrom(run);
    built = brine::GamePlaySceneBuilder::Build();
    Vector3 orca = built.orca.orca->transform()->position();
    near = brine_test::GameplayScene::AddCreature(orca + Vector3(15.0f, 1.0f, 40.0f),
                                                  EnemyType::kEnemyPufferFish);
    near->SetState(brine::Constants::EnemyState::kEnemyIdle);
    near->maxHealth = near->health = 100000;
  });
  RunSummary summary = Play(GameType::kGameTypeNormal, 0, 40.0, kRealHuntSceneName);
  engine::GameObject* attackButton = engine::GameObject::Find("AttackButton");
  ASSERT_NE(attackButton, nullptr);
  EXPECT_GT(summary.attackClicks, 0);
  EXPECT_EQ(attackButton->GetComponent<engine::Button>()->clickCount(), summary.attackClicks);
  // The spawner's first batch may land nearer than the placed creature, so the bite counts on
  // whichever creature the bot went for: one still hurt, or one killed (and maybe pooled again).
  int bitten = 0;
  for (int32_t kills : summary.kills) bitten += kills;
  for (engine::GameObject* root : engine::Engine::Current().activeScene().GetRootGameObjects()) {
    for (brine::Enemy* enemy : root->GetComponentsInChildren<brine::Enemy>(true)) {
      if (enemy->health < enemy->maxHealth) ++bitten;
    }
  }
  EXPECT_GT(bitten, 0);
}

// Another game on the same data folder plays a whole run while this one plays: its meat and
// kills reach the store during this run, and must not count in this run's summary.
TEST_F(AutoplayTest, SummaryCountsOnlyThisRunsProgressWhenAnotherGameSharesTheFolder) {
  StoreSave(200);
  brine_app_test::ProcessResult other;
  engine::SceneManager::RegisterScene("SharedFolderScene", [this, &other](const std::any& run) {
    brine::RunSettings::TakeFrom(run);
    BuildBoundScene();
    // A stingray battle: the bot hunts at once and stores meat within its first 20 s (in a
    // wild run it looks for its family first).
    other = brine_app_test::RunBrine(
        "--headless --autoplay --mode battle 5 --seed 5 --seconds 20 "
        "--data-dir " +
        folder);
  });
  const int32_t totalBefore = PlayerPrefs::GetInt(Controller::totalCurrencyKey);
  RunSummary summary = Play(GameType::kGameTypeNormal, 0, 2.0, "SharedFolderScene");
  ASSERT_EQ(other.exitCode, 0) << other.output;
  ASSERT_EQ(other.output.find("meat: 0 this run"), std::string::npos)
      << "the other game must store some meat for this test to mean anything:\n"
      << other.output;
  EXPECT_GT(PlayerPrefs::GetInt(Controller::totalCurrencyKey), totalBefore);
  EXPECT_EQ(summary.meatGained, summary.runMeat);
  int kills = 0;
  for (int32_t count : summary.kills) kills += count;
  EXPECT_EQ(kills, 0) << summary.ToText();
  EXPECT_NE(summary.ToText().find("meat: 0 this run, 0 added to the store\n"), std::string::npos)
      << summary.ToText();
}

}  // namespace
