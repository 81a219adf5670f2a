// Scenario tests of the run's feedback in the real gameplay scene: each flash, shake, sound and
// pop-up fires on its event, the "Bite!" prompt follows the bite reach, the game-over face sums
// the run up, and none of it moves anything the game simulates.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "enemies/Enemy.h"
#include "gamedata/Controller.h"
#include "gameplay/BitePrompt.h"
#include "gameplay/BrineSlider.h"
#include "gameplay/CameraShake.h"
#include "gameplay/DamageVignette.h"
#include "gameplay/GameController.h"
#include "gameplay/HitFeedback.h"
#include "gameplay/RewardPopup.h"
#include "gameplay/RunSummaryFace.h"
#include "gamesupport/RealGameplaySceneFixture.h"
#include "menus/AdventuresPanel.h"
#include "menus/Menu.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Random.h"
#include "platform/core/Scene.h"
#include "platform/input/ScriptedInput.h"
#include "platform/rendering/Camera.h"
#include "platform/rendering/Renderer.h"
#include "platform/ui/Label.h"
#include "platform/ui/Panel.h"
#include "platform/ui/ProgressBar.h"
#include "platform/ui/Sprite.h"
#include "player/BrinePlayer.h"
#include "scenes/CreatureTemplates.h"

namespace brine {
namespace {

using engine::Color;
using engine::Vector3;
using EnemyType = Constants::EnemyType;
using GameState = Constants::GameState;
using GameType = Constants::GameType;

class RunFeedbackSceneTest : public brine_test::RealGameplaySceneFixture {
 protected:
  // A run in progress with no spawner, so only the creatures a test places are near the orca.
  void StartRun(GameType type = GameType::kGameTypeNormal) {
    if (type == GameType::kGameTypeBattles) Controller::battleType = EnemyType::kEnemyShark;
    LoadGameplay(type);
    built.controller->enemyGenerator.reset();
    StepSeconds(2.0);
    ASSERT_EQ(built.controller->state, GameState::kGameStateStarted);
  }

  // A creature of type beside the orca, `side` metres to its right at its height. Held still
  // (Stop) unless it is to hunt, so its distance stays what the test chose.
  Enemy* Place(EnemyType type, float side, bool isHeld = true, int32_t health = 0) {
    const Vector3 orca = built.orca.orca->transform()->position();
    Enemy* enemy = CreatureTemplates::Make(CreatureTemplates::ValuesOf(type), "Placed", nullptr,
                                           Vector3::zero, false);
    enemy->Reset();
    enemy->transform()->SetPosition(orca + Vector3(side, 0.3f, 0.0f));
    enemy->gameObject()->SetActive(true);
    enemy->Init();
    if (isHeld) enemy->Stop();
    if (health > 0) enemy->health = health;
    Step();
    return enemy;
  }

  // A bite that lands at once; the orca is then busy for its bite's length.
  void Bite() {
    built.orca.player->Attack();
    ASSERT_EQ(built.orca.player->state, Constants::PlayerState::kPlayerAttacking);
  }
  void LetTheBiteEnd() { StepSeconds(0.8); }

  engine::Camera* MainCamera() const {
    return built.orca.mainCamera->GetComponent<engine::Camera>();
  }

  static float FlashOf(const Enemy& enemy) {
    float strongest = 0.0f;
    for (auto* renderer : enemy.GetComponentsInChildren<engine::Renderer>()) {
      strongest = std::max(strongest, renderer->presentationFlash.a);
    }
    return strongest;
  }

  int FlyingPopups() const {
    int count = 0;
    for (engine::Label* label : built.feedback.popupLabels) {
      if (label->gameObject()->activeSelf()) ++count;
    }
    return count;
  }
};

TEST_F(RunFeedbackSceneTest, ALandedBiteFlashesTheCreatureShakesTheCameraAndSoundsTheBite) {
  StartRun();
  // A bite into empty water: nothing flashes, nothing shakes, no bite sound.
  Bite();
  Step();
  EXPECT_FALSE(built.feedback.cameraShake->IsShaking());
  EXPECT_FALSE(built.orca.player->attackSource->isPlaying());
  LetTheBiteEnd();

  Enemy* turtle = Place(EnemyType::kEnemyTurtle, 6.0f);
  ASSERT_FALSE(turtle->canAttack) << "the bite must be the orca's alone";
  EXPECT_EQ(FlashOf(*turtle), 0.0f);
  Bite();
  EXPECT_GT(FlashOf(*turtle), 0.5f);
  EXPECT_NEAR(built.feedback.cameraShake->CurrentAmplitude(), 0.15f, 1e-4f);
  EXPECT_TRUE(built.orca.player->attackSource->isPlaying());
  Step();
  const float offset = MainCamera()->presentationOffset.magnitude();
  EXPECT_GT(offset, 0.0f);
  EXPECT_LE(offset, 0.15f * 1.5f);
  // 80 ms of flash and 0.12 s of shake, then the picture is plain again.
  StepSeconds(0.2);
  EXPECT_EQ(FlashOf(*turtle), 0.0f);
  EXPECT_FALSE(built.feedback.cameraShake->IsShaking());
  EXPECT_EQ(MainCamera()->presentationOffset.magnitude(), 0.0f);
}

TEST_F(RunFeedbackSceneTest, AKillFloatsItsRewardUpInMeatOrangeAndPopsTheMeatCounter) {
  StartRun();
  Enemy* turtle = Place(EnemyType::kEnemyTurtle, 6.0f, true, 5);
  const int32_t reward = turtle->rewardValue;
  Bite();
  ASSERT_EQ(turtle->State(), Constants::EnemyState::kEnemyDead);
  ASSERT_EQ(FlyingPopups(), 1);
  engine::Label* popup = nullptr;
  for (engine::Label* label : built.feedback.popupLabels) {
    if (label->gameObject()->activeSelf()) popup = label;
  }
  ASSERT_NE(popup, nullptr);
  EXPECT_EQ(popup->text, "+" + std::to_string(reward));
  EXPECT_EQ(built.ui.currencyLabel->text, std::to_string(reward));
  const Color orange = Color::FromBytes(0xff, 0x9f, 0x1c);
  EXPECT_NEAR(popup->color.r, orange.r, 1e-3f);
  EXPECT_NEAR(popup->color.g, orange.g, 1e-3f);
  EXPECT_NEAR(popup->color.b, orange.b, 1e-3f);
  const float startY = popup->transform()->localPosition().y;

  float largestScale = 1.0f;
  float fadedAlpha = 1.0f;
  for (int frame = 0; frame < 45; ++frame) {
    Step();
    largestScale = std::max(largestScale, built.ui.currencyLabel->transform()->localScale().x);
    if (popup->gameObject()->activeSelf()) fadedAlpha = popup->color.a;
  }
  // 0.75 s in: risen by most of the 60 units and faded.
  EXPECT_GT(popup->transform()->localPosition().y - startY, 50.0f);
  EXPECT_LE(popup->transform()->localPosition().y - startY, 60.0f);
  EXPECT_LT(fadedAlpha, 0.3f);
  EXPECT_NEAR(largestScale, 1.2f, 0.03f);
  EXPECT_FLOAT_EQ(built.ui.currencyLabel->transform()->localScale().x, 1.0f);
  StepSeconds(0.2);
  EXPECT_EQ(FlyingPopups(), 0);
}

TEST_F(RunFeedbackSceneTest, ABiteOnTheOrcaFlashesTheEdgesAndTheStaminaBarThudsAndShakes) {
  StartRun();
  auto* fill = built.ui.staminaBar->foreground.get();
  ASSERT_NE(fill, nullptr);
  const Color barColor = fill->color;
  engine::GameObject* vignette = built.feedback.vignette->gameObject();
  EXPECT_FALSE(vignette->activeSelf());

  // A shark left to hunt: it chases the orca and bites.
  Enemy* shark = Place(EnemyType::kEnemyShark, 7.0f, false);
  const float before = built.ui.staminaSlider->changingVal;
  bool isBitten = false;
  for (int frame = 0; frame < 600 && !isBitten; ++frame) {
    Step();
    isBitten = vignette->activeSelf();
  }
  ASSERT_TRUE(isBitten) << "the shark never bit";
  EXPECT_LT(built.ui.staminaSlider->changingVal, before);
  EXPECT_TRUE(built.feedback.thudSource->isPlaying());
  EXPECT_GT(built.feedback.cameraShake->CurrentAmplitude(), 0.15f);
  EXPECT_LE(built.feedback.cameraShake->CurrentAmplitude(), 0.3f);
  engine::Object::Destroy(shark->gameObject());

  bool hasBarFlashed = false;
  float panelAlpha = 1.0f;
  for (int frame = 0; frame < 15; ++frame) {
    Step();
    if (fill->color.g > barColor.g + 0.1f) hasBarFlashed = true;
    if (vignette->activeSelf()) panelAlpha = vignette->GetComponent<engine::Panel>()->alpha;
  }
  EXPECT_TRUE(hasBarFlashed);
  EXPECT_LT(panelAlpha, 0.5f) << "the edges fade out";
  // 0.3 s and it is over: the edges gone, the bar its own colour again.
  StepSeconds(0.2);
  EXPECT_FALSE(vignette->activeSelf());
  EXPECT_EQ(fill->color, barColor);
}

TEST_F(RunFeedbackSceneTest, TheBitePromptShowsExactlyWhileALivingCreatureIsWithinBiteReach) {
  StartRun();
  engine::Label* prompt = built.feedback.bitePromptLabel;
  EXPECT_EQ(prompt->text, "Bite!");
  Step();
  EXPECT_FALSE(prompt->isShown()) << "no creature near";

  Enemy* far = Place(EnemyType::kEnemyTurtle, 15.0f);
  Step();
  EXPECT_FALSE(prompt->isShown()) << "a creature beyond the reach of 10";
  EXPECT_FALSE(built.orca.player->HasBiteTarget());

  Enemy* near = Place(EnemyType::kEnemyTurtle, 6.0f, true, 5);
  EXPECT_TRUE(prompt->isShown());
  built.controller->PauseGame(true);
  Step();
  EXPECT_FALSE(prompt->isShown()) << "no prompt while the run is paused";
  built.controller->PauseGame(false);
  Step();
  EXPECT_TRUE(prompt->isShown());

  // The kill is made and seen in the same frame: a dead body is no target.
  Bite();
  ASSERT_EQ(near->State(), Constants::EnemyState::kEnemyDead);
  Step();
  EXPECT_FALSE(prompt->isShown());
  EXPECT_TRUE(far->gameObject()->activeSelf());
}

TEST_F(RunFeedbackSceneTest, TheGameOverFaceSumsUpTheRunsMeatKillsAndTheNextUpgrade) {
  struct Case {
    const char* name;
    GameType type;
    // Meat already in the balance before the run.
    int32_t balance;
    // A tap ends the count-up at once; otherwise it runs its course.
    bool isSkippedByTap;
  };
  const Case cases[] = {
      {"a wild run that cannot yet pay", GameType::kGameTypeNormal, 0, false},
      {"a battle won by its third kill", GameType::kGameTypeBattles, 300, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    StartRun(c.type);
    Controller::UpdateCurrency(c.balance);
    const int32_t sharkReward = CreatureTemplates::ValuesOf(EnemyType::kEnemyShark).rewardValue;
    const int32_t turtleReward = CreatureTemplates::ValuesOf(EnemyType::kEnemyTurtle).rewardValue;
    std::string kills;
    int32_t meat = 0;
    if (c.type == GameType::kGameTypeNormal) {
      Place(EnemyType::kEnemyTurtle, 6.0f, true, 5);
      Bite();
      LetTheBiteEnd();
      meat = turtleReward;
      kills = "Turtle x1";
      ASSERT_FALSE(built.ui.gameOverPanel->activeSelf());
      // The bar empties: the orca dies on the next frame of the run.
      built.controller->ApplyPlayerDamage(100000);
      Step();
    } else {
      for (int n = 0; n < 3; ++n) {
        Place(EnemyType::kEnemyShark, 6.0f, true, 5);
        Bite();
        // The third kill wins and shows the face at once; its count-up is watched below.
        if (n < 2) LetTheBiteEnd();
      }
      meat = 3 * sharkReward;
      kills = "Shark x3";
    }
    ASSERT_TRUE(built.ui.gameOverPanel->activeInHierarchy());
    Step();
    // The rows count up: a frame in, the meat is still on its way and the kills not yet begun.
    ASSERT_TRUE(built.feedback.summary->isCountingUp());
    EXPECT_NE(built.feedback.summaryMeatLabel->text, "Meat this run: " + std::to_string(meat));
    EXPECT_NE(built.feedback.summaryKillsLabel->text, kills);
    if (c.isSkippedByTap) {
      input().PressMouse(0);
      input().ReleaseMouse(1);
      Step(2);
    } else {
      StepSeconds(0.8);
    }
    EXPECT_FALSE(built.feedback.summary->isCountingUp());
    EXPECT_EQ(built.feedback.summaryMeatLabel->text, "Meat this run: " + std::to_string(meat));
    EXPECT_EQ(built.feedback.summaryKillsLabel->text, kills);
    const int32_t balance = Controller::GetCurrency();
    ASSERT_EQ(balance, c.balance + meat);
    const std::string offer =
        "Next upgrade: Strength\n100 meat, you have " + std::to_string(balance) + "\n";
    EXPECT_EQ(built.feedback.summaryUpgradeLabel->text,
              balance >= 100 ? offer + "Buy it in the Shop!"
                             : offer + std::to_string(100 - balance) + " more to go");
    // The shop button stands out, and pulses when the balance pays.
    EXPECT_GE(built.feedback.shopButton->transform()->localScale().x, 1.15f);
    EXPECT_EQ(built.feedback.summary->CanAffordUpgrade(), balance >= 100);
    RestartEngine();
    SetUp();
  }
}

TEST_F(RunFeedbackSceneTest, AnAdventureEndsOnItsFaceWithTheSummaryItsStartFaceLeavesOut) {
  LoadGameplay(GameType::kGameTypeAdventures);
  built.controller->enemyGenerator.reset();
  StepSeconds(2.0);
  RunSummaryFace& face = *built.feedback.adventureSummary;
  ASSERT_TRUE(built.ui.adventuresPanel->IsShown());
  for (const auto& card : face.cards) {
    EXPECT_FALSE(card->activeSelf()) << "the start face shows no summary";
  }
  built.controller->AdventuresPlayClicked();
  ASSERT_TRUE(StepUntilRunStarted());
  Place(EnemyType::kEnemyTurtle, 6.0f, true, 5);
  Bite();
  LetTheBiteEnd();
  const int32_t meat = built.controller->collectedCurrency;
  ASSERT_GT(meat, 0);
  // Failed: the stamina runs out before the adventure's goals are met.
  built.controller->ApplyPlayerDamage(100000);
  StepSeconds(1.5);
  ASSERT_EQ(built.controller->state, GameState::kGameStateEnded);
  ASSERT_TRUE(built.ui.adventuresPanel->IsShown());
  for (const auto& card : face.cards) EXPECT_TRUE(card->activeInHierarchy());
  EXPECT_EQ(face.meatLabel->text, "Meat this run: " + std::to_string(meat));
  EXPECT_EQ(face.killsLabel->text, "Turtle x1");
  EXPECT_EQ(face.upgradeLabel->text.rfind("Next upgrade: Strength\n", 0), 0u);
  // The face's own texts are the adventure's, as they were.
  EXPECT_EQ(built.ui.adventuresPanel->titleLabel->text, "Adventure Failed");
  EXPECT_FALSE(built.ui.gameOverPanel->activeSelf());
}

TEST_F(RunFeedbackSceneTest, TheNextUpgradeIsTheCheapestStatTheShopStillSells) {
  StartRun();
  RunSummaryFace& face = *built.feedback.summary;
  engine::Label& text = *built.feedback.summaryUpgradeLabel;
  Controller::UpdateCurrency(250);
  // Strength bought twice: 400; speed once: 200; stamina still 100 but at its top level.
  Controller::UpdateStrength();
  Controller::UpdateStrength();
  Controller::UpdateSpeed();
  Controller::SetStamina(Controller::staminaStartingValue + 9 * Controller::staminaIncreaseValue);
  ASSERT_EQ(Controller::GetStaminaPoints(), Menu::kMaxStatLevel);
  face.Refresh();
  EXPECT_EQ(text.text, "Next upgrade: Speed\n200 meat, you have 250\nBuy it in the Shop!");
  Controller::SetStrength(Controller::strengthStartingValue +
                          9 * Controller::strengthIncreaseValue);
  Controller::SetSpeed(Controller::speedStartingValue + 9 * Controller::speedIncreaseValue);
  face.Refresh();
  EXPECT_EQ(text.text, "Every upgrade bought\nYou have 250 meat");
  EXPECT_FALSE(face.CanAffordUpgrade());
  EXPECT_EQ(built.feedback.summaryKillsLabel->text, "No kills this run");
}

TEST_F(RunFeedbackSceneTest, AListenerGoneBeforeTheRunIsSkippedAndTheOthersStillHear) {
  StartRun();
  engine::Object::Destroy(built.feedback.vignette->gameObject());
  engine::Object::Destroy(built.feedback.rewardPopup);
  Step();
  built.controller->ApplyPlayerDamage(1);
  EXPECT_TRUE(built.feedback.thudSource->isPlaying());
  Enemy* turtle = Place(EnemyType::kEnemyTurtle, 6.0f, true, 5);
  Bite();
  EXPECT_EQ(turtle->State(), Constants::EnemyState::kEnemyDead);
  EXPECT_GT(FlashOf(*turtle), 0.5f);
  EXPECT_EQ(built.feedback.summary->KillsOf(EnemyType::kEnemyTurtle), 1);
}

// The orca's, the camera's and every creature's pose, frame by frame, as text.
std::string SimulatedPoses() {
  std::string text;
  for (const auto& object : engine::Engine::Current().activeScene().objects()) {
    const bool isSimulated = object->CompareTag("Player") || object->CompareTag("MainCamera") ||
                             object->template GetComponent<Enemy>() != nullptr;
    if (!isSimulated) continue;
    const Vector3 p = object->transform()->position();
    const engine::Quaternion q = object->transform()->rotation();
    char line[200];
    std::snprintf(line, sizeof line, "%s %.5f %.5f %.5f %.5f %.5f %.5f %.5f\n",
                  object->name().c_str(), p.x, p.y, p.z, q.x, q.y, q.z, q.w);
    text += line;
  }
  return text;
}

TEST_F(RunFeedbackSceneTest, ShakesAndFlashesLeaveEverySimulatedPoseAsItWas) {
  auto play = [this](bool isFeedbackOn) {
    engine::Random::InitState(11);
    StartRun();
    if (!isFeedbackOn) {
      built.controller->RemoveFeedbackListener(built.feedback.hitFeedback);
      built.controller->RemoveFeedbackListener(built.feedback.vignette);
      built.controller->RemoveFeedbackListener(built.feedback.rewardPopup);
      built.feedback.cameraShake->SetEnabled(false);
    }
    // A shark that hunts the orca and a turtle in reach: bites both ways, shakes and flashes.
    Place(EnemyType::kEnemyShark, 8.0f, false);
    Place(EnemyType::kEnemyTurtle, 5.0f, false);
    std::vector<std::string> poses;
    bool hasShaken = false;
    for (int frame = 0; frame < 300; ++frame) {
      if (frame % 45 == 0) built.orca.player->Attack();
      Step();
      hasShaken = hasShaken || MainCamera()->presentationOffset.magnitude() > 0.0f;
      poses.push_back(SimulatedPoses());
    }
    EXPECT_EQ(hasShaken, isFeedbackOn);
    return poses;
  };
  const std::vector<std::string> plain = play(false);
  RestartEngine();
  SetUp();
  const std::vector<std::string> shaken = play(true);
  ASSERT_EQ(plain.size(), shaken.size());
  for (size_t frame = 0; frame < plain.size(); ++frame) {
    ASSERT_EQ(plain[frame], shaken[frame]) << "frame " << frame;
  }
}

}  // namespace
}  // namespace brine
