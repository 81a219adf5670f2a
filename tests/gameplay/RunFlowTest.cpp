// Scenario tests of a run in progress and its end: draining, damage, death, battle wins,
// adventure completion, pause, leaving the scene, help and achievement messages.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "enemies/EnemyGenerator.h"
#include "gamedata/Controller.h"
#include "gameplay/BrineSlider.h"
#include "gameplay/GameController.h"
#include "gameplay/GameplayClickHandler.h"
#include "gameplay/SoundManager.h"
#include "gamesupport/GameplaySceneFixture.h"
#include "menus/AdventuresPanel.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/input/ScriptedInput.h"
#include "platform/rendering/RenderSettings.h"
#include "platform/ui/Label.h"
#include "platform/ui/Sprite.h"
#include "player/BrinePlayer.h"

namespace brine {
namespace {

using brine_test::GameplayScene;
using brine_test::GameplaySceneFixture;
using EnemyType = Constants::EnemyType;
using ExtraType = Constants::ExtraType;
using GameState = Constants::GameState;
using GameType = Constants::GameType;

// Tests here drive the controller by hand rather than through creatures and bites: StartRun brings
// a run to the state in progress, Kill reports a death to the controller, and Playing checks which
// jingles sound.
class RunFlowTest : public GameplaySceneFixture {
 protected:
  // Brings the run to the state in progress. An adventure waits on its start face until play is
  // clicked, so after one frame the click is made here; the other types get there by waiting. The
  // ASSERT returns from this helper alone, so a test goes on with its next line even when the run
  // did not start.
  void StartRun(GameType type) {
    LoadGameplay(type);
    if (type == GameType::kGameTypeAdventures) {
      Step();
      scene.controller->AdventuresPlayClicked();
    }
    ASSERT_TRUE(StepUntilStarted());
  }

  // Sources on the main camera that are playing clip now.
  int Playing(const engine::AudioClipPtr& clip) const {
    // Jingles get sources of their own on the camera, so a count above 1 means the same clip was
    // started again while the first was still sounding.
    int count = 0;
    for (auto* source : scene.mainCamera->GetComponents<engine::AudioSource>()) {
      if (source->isPlaying() && source->playingClip() == clip) ++count;
    }
    return count;
  }

  // Reports a kill straight to the controller, with no creature in the scene. The defaults stand
  // for an unmarked shark; tests that care about matching pass their own type and marking.
  void Kill(int reward, EnemyType type = EnemyType::kEnemyShark,
            ExtraType extra = ExtraType::kExtraNone) {
    scene.controller->UpdateData(reward, type, extra);
  }
};

// Frames are 1/60 s long, so 30 of them must take half a unit off the bar: it drains one unit a
// second.
TEST_F(RunFlowTest, BarDrainsByTheFrameTimeOnlyWhileTheRunIsInProgress) {
  StartRun(GameType::kGameTypeNormal);
  float before = scene.staminaSlider->changingVal;
  Step(30);
  EXPECT_NEAR(scene.staminaSlider->changingVal, before - 30.0f / 60.0f, 1e-3f);
  // The drawn bar is a fraction of a full value of 120, so a changingVal of 60 would show as 0.5.
  EXPECT_NEAR(scene.staminaBar->value(), scene.staminaSlider->changingVal / 120.0f, 1e-5f);
}

// Ends a run of each type by emptying the bar. The three types share the death and the stopped
// generator but differ in what is shown: the adventure uses its own panel in place of the game
// over panel, and the normal run plays no lose sound.
TEST_F(RunFlowTest, EmptyBarEndsTheRunWithTheFaceTextsAndSoundsOfEachGameType) {
  struct Case {
    GameType type;
    bool showsGameOverPanel;
    std::string gameOverLabel;
    bool playsLoseSound;
    bool showsFailedFace;
  };
  const Case cases[] = {
      {GameType::kGameTypeNormal, true, "Game Over", false, false},
      {GameType::kGameTypeBattles, true, "You Lost, Try Again", true, false},
      {GameType::kGameTypeAdventures, false, "Game Over", true, true},
  };
  // StartRun loads the scene again for each case, so the ended state and the panels of the last
  // one do not carry over.
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.type));
    StartRun(c.type);
    // Far more than the bar holds, so the result rests on the clamp and not on the exact amount
    // left.
    scene.controller->ApplyPlayerDamage(100000);
    EXPECT_FLOAT_EQ(scene.staminaSlider->changingVal, 0.0f);
    // Damage just lowers the value. The death is noticed when the bar is next updated, so the
    // player is still alive until the Step below.
    EXPECT_NE(scene.player->State(), Constants::PlayerState::kPlayerDead);
    Step();
    EXPECT_EQ(scene.player->State(), Constants::PlayerState::kPlayerDead);
    EXPECT_EQ(scene.controller->state, GameState::kGameStateEnded);
    EXPECT_TRUE(scene.enemyGenerator->isStopped);
    EXPECT_EQ(scene.gameOverPanel->activeSelf(), c.showsGameOverPanel);
    EXPECT_EQ(scene.gameOverLabel->text, c.gameOverLabel);
    // A count of 0 matters as much as 1 here: it shows that the normal run ends without the
    // jingle.
    EXPECT_EQ(Playing(scene.soundManager->loseClip), c.playsLoseSound ? 1 : 0);
    EXPECT_EQ(scene.adventuresPanel->IsShown(), c.showsFailedFace);
    if (c.showsGameOverPanel) {
      EXPECT_FLOAT_EQ(scene.gameOverSprite->localPosition().y, 60.0f);
      EXPECT_FLOAT_EQ(scene.gameOverSprite->localPosition().x, 7.0f);
    }
    // The failed face reuses the adventure panel: its play button is hidden so that a failed run
    // cannot go on to the next adventure, and the stars turn to their background sprite.
    if (c.showsFailedFace) {
      EXPECT_EQ(scene.adventuresPanel->titleLabel->text, "Adventure Failed");
      EXPECT_EQ(scene.adventuresPanel->descriptionLabel->text, "Try Again Dog");
      EXPECT_FALSE(scene.playButton->gameObject()->activeSelf());
      for (engine::Sprite* star : scene.stars) EXPECT_EQ(star->spriteName, "Star_Background");
      // Failing stores no stars, so adventure 1 still reads 0.
      EXPECT_EQ(Controller::GetLevelStars(1), 0);
    }
  }
}

// Splits the damage from the death it causes. Pausing between the two shows that the death belongs
// to the bar's update in a run in progress and not to the damage call.
TEST_F(RunFlowTest, DamageClampsTheBarAtZeroAndTheOrcaDiesOnTheNextFrameInProgress) {
  StartRun(GameType::kGameTypeNormal);
  // With 30 left, damage of 100 would give -70 without the clamp.
  scene.staminaSlider->changingVal = 30.0f;
  scene.controller->PauseGame(true);
  scene.controller->ApplyPlayerDamage(100);
  EXPECT_FLOAT_EQ(scene.staminaSlider->changingVal, 0.0f);
  // While paused the bar is not updated, so the orca lives on.
  Step(5);
  EXPECT_NE(scene.player->State(), Constants::PlayerState::kPlayerDead);
  scene.controller->PauseGame(false);
  // One frame is enough, since the bar is already at zero when the run goes on.
  Step();
  EXPECT_EQ(scene.player->State(), Constants::PlayerState::kPlayerDead);
  EXPECT_TRUE(scene.gameOverPanel->activeSelf());
}

// Four rewarded kills would be more than enough to win a battle, so this also shows that the win
// count stays untouched in a normal run: 4 * 60 = 240 in the label, 0 battles counted.
TEST_F(RunFlowTest, MeatLabelAddsRewardsAndANormalRunDoesNotEnd) {
  StartRun(GameType::kGameTypeNormal);
  for (int i = 0; i < 4; ++i) Kill(60);
  EXPECT_EQ(scene.currencyLabel->text, "240");
  EXPECT_EQ(scene.controller->state, GameState::kGameStateStarted);
  EXPECT_EQ(scene.controller->battleWonCount, 0);
}

// Walks the win count past its threshold of three. The type of creature plays no part, just
// whether the kill carried a reward.
TEST_F(RunFlowTest, BattleIsWonOnTheThirdRewardedKillOnly) {
  StartRun(GameType::kGameTypeBattles);
  // Kills without a reward do not count.
  Kill(0);
  Kill(60);
  Kill(60, EnemyType::kEnemyClownFish);
  // Three kills have been reported but one had no reward, so the count stands at 2 and the run
  // must still be going.
  EXPECT_EQ(scene.controller->state, GameState::kGameStateStarted);
  EXPECT_FALSE(scene.gameOverPanel->activeSelf());
  Kill(60, EnemyType::kEnemyTurtle);
  EXPECT_EQ(scene.controller->state, GameState::kGameStateEnded);
  EXPECT_TRUE(scene.gameOverPanel->activeSelf());
  EXPECT_EQ(scene.gameOverLabel->text, "You Won!");
  EXPECT_EQ(Playing(scene.soundManager->winClip), 1);

  // A marker text: if a later kill went through the win sequence again, it would write the label
  // anew and the marker would be gone.
  scene.gameOverLabel->text = "unchanged";
  Kill(60);
  // The count itself still rises after the end, from 3 to 4. The win is therefore tied to reaching
  // three, not to being at three or more.
  EXPECT_EQ(scene.controller->battleWonCount, 4);
  EXPECT_EQ(scene.gameOverLabel->text, "unchanged");
  // A second win jingle would overlap the first on a source of its own and make this 2.
  EXPECT_EQ(Playing(scene.soundManager->winClip), 1);
}

// Follows an adventure from its first kill to the load of the next one. Targets are two lists
// paired by index: here two sharks and one turtle, both unmarked. A matching kill lowers its count
// by one, and the run is complete when both counts are 0.
TEST_F(RunFlowTest, AdventureCompletionPaysTheBonusStoresThreeStarsAndUnlocksTheNext) {
  LoadGameplay(GameType::kGameTypeAdventures, engine::RuntimePlatform::kDesktop, 4);
  Step();
  GameController& run = *scene.controller;
  // Kept as a number because the controller goes away with its scene; it is compared at the end to
  // tell a new scene from the old one of the same name.
  const int runId = run.instanceId();
  run.AdventuresPlayClicked();
  // The stored adventures carry a placeholder record; this one has real targets.
  run.adventuresEnemyTypes = {EnemyType::kEnemyShark, EnemyType::kEnemyTurtle};
  // Index 0 is the shark with 2 to go and index 1 the turtle with 1, in the order of the types set
  // above.
  run.adventuresCompleteValues = {2, 1};
  run.adventuresExtra = ExtraType::kExtraNone;
  run.adventuresCompleteBonus = 500;
  // Read before the first kill, so that the check at the end shows exactly what the whole run
  // added to the stored currency.
  int32_t balance = Controller::GetCurrency();

  Kill(60, EnemyType::kEnemyShark);
  // Not on the target list: it adds its 60 to the label but leaves both counts alone.
  Kill(60, EnemyType::kEnemyDolphin);
  // A marked creature does not match an unmarked target.
  Kill(60, EnemyType::kEnemyTurtle, ExtraType::kExtraMate);
  Kill(60, EnemyType::kEnemyShark);
  // A target already met stays at 0.
  Kill(60, EnemyType::kEnemyShark);
  EXPECT_EQ(run.state, GameState::kGameStateStarted);
  // Five kills so far: the first shark gives {1, 1}, the dolphin and the marked turtle change
  // nothing, the second shark gives {0, 1}, and the third shark leaves it there rather than going
  // to -1.
  EXPECT_EQ(run.adventuresCompleteValues, (std::vector<int32_t>{0, 1}));
  Kill(60, EnemyType::kEnemyTurtle);

  EXPECT_EQ(run.state, GameState::kGameStateEnded);
  // All six kills pay into the label, matching or not, and the bonus comes on top: 360 + 500 =
  // 860.
  EXPECT_EQ(scene.currencyLabel->text, std::to_string(6 * 60 + 500));
  // At this point the stored currency has risen by the bonus alone; the 360 from the kills shows
  // in the label but is not in the balance.
  EXPECT_EQ(Controller::GetCurrency(), balance + 500);
  EXPECT_EQ(Controller::GetLevelStars(4), 3);
  EXPECT_TRUE(Controller::IsAdventureUnlocked(5));
  ASSERT_TRUE(scene.adventuresPanel->IsShown());
  EXPECT_EQ(scene.adventuresPanel->titleLabel->text, "Adventure Complete");
  EXPECT_EQ(scene.adventuresPanel->descriptionLabel->text, "Go Dog");
  for (engine::Sprite* star : scene.stars) EXPECT_EQ(star->spriteName, "Star");
  EXPECT_TRUE(scene.playButton->gameObject()->activeSelf());
  EXPECT_EQ(scene.player->State(), Constants::PlayerState::kPlayerIdle);
  EXPECT_EQ(Playing(scene.soundManager->winClip), 1);

  // The completed face's play button goes to the next adventure.
  run.AdventuresPlayClicked();
  // The click asks for the scene and the load happens on the next frame. From here on
  // scene.controller is read anew, because run still refers to the controller of the scene that
  // was left.
  Step();
  EXPECT_EQ(Controller::adventureNumber, 5);
  EXPECT_EQ(ActiveSceneName(), kGameplaySceneName);
  // Both adventures use the same scene name, so a different instance id is what proves that the
  // scene was loaded again.
  EXPECT_NE(scene.controller->instanceId(), runId);
}

// kExtraCount acts as a wildcard on the adventure's side: a kill marked kExtraMate meets it,
// though the same marking was refused by an unmarked target in the test above.
TEST_F(RunFlowTest, AnyMarkingCountsWhenTheAdventureAsksForTheCountMarking) {
  StartRun(GameType::kGameTypeAdventures);
  GameController& run = *scene.controller;
  run.adventuresEnemyTypes = {EnemyType::kEnemyOctopus};
  run.adventuresCompleteValues = {1};
  run.adventuresExtra = ExtraType::kExtraCount;
  Kill(60, EnemyType::kEnemyOctopus, ExtraType::kExtraMate);
  EXPECT_EQ(run.state, GameState::kGameStateEnded);
}

// Adventure 12 has no next one, so play must stay on 12 instead of moving to 13.
TEST_F(RunFlowTest, PlayOnTheCompletedFaceOfTheLastAdventureReloadsIt) {
  LoadGameplay(GameType::kGameTypeAdventures, engine::RuntimePlatform::kDesktop, 12);
  Step();
  // The same click handler does two jobs: before the run it starts it, and on the completed face
  // it goes on to the next adventure.
  scene.controller->AdventuresPlayClicked();
  // Brings up the completed face with three stars directly, without playing the run to its end.
  scene.controller->ShowGameOverItems(3);
  scene.controller->AdventuresPlayClicked();
  Step();
  EXPECT_EQ(Controller::adventureNumber, 12);
  EXPECT_EQ(ActiveSceneName(), kGameplaySceneName);
}

// Checks two kinds of waiting under a time scale of 0: the loading sequence before the run, and
// the bar and the blinking message during it.
TEST_F(RunFlowTest, PauseFreezesTheBarAndEverySequence) {
  LoadGameplay(GameType::kGameTypeNormal);
  Step();
  // Paused behind the loading panel: the loading sequence waits too.
  engine::Time::SetTimeScale(0.0f);
  // Three seconds are well past the one second that loading takes on the desktop, so a sequence
  // running on real time would have closed the panel.
  StepSeconds(3.0);
  EXPECT_TRUE(scene.loadingPanel->activeSelf());
  engine::Time::SetTimeScale(1.0f);
  ASSERT_TRUE(StepUntilStarted());

  // Started just before the pause, so the message is caught in its first shown phase with no blink
  // counted yet.
  scene.controller->ShowAchNotification("Blink");
  scene.clickHandler->PauseClicked();
  EXPECT_EQ(scene.controller->state, GameState::kGameStatePaused);
  EXPECT_TRUE(scene.pausePanel->activeSelf());
  float bar = scene.staminaSlider->changingVal;
  StepSeconds(3.0);
  EXPECT_FLOAT_EQ(scene.staminaSlider->changingVal, bar);
  EXPECT_TRUE(scene.msgLabel->gameObject()->activeSelf());
  EXPECT_EQ(scene.controller->achLabelShowCount, 0);

  scene.clickHandler->ResumeClicked();
  EXPECT_EQ(scene.controller->state, GameState::kGameStateStarted);
  EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1.0f);
  EXPECT_FALSE(scene.pausePanel->activeSelf());
  // Slightly more than the quarter second a phase lasts, so the message reaches its first hidden
  // phase. It picks up where the pause held it instead of jumping ahead by the three seconds.
  StepSeconds(0.3);
  EXPECT_FALSE(scene.msgLabel->gameObject()->activeSelf());
  EXPECT_LT(scene.staminaSlider->changingVal, bar);
}

// Pause, attack and resume must each leave a run that has not started as it is. Resume is the one
// to watch: setting the started state without a check would skip the loading panel.
TEST_F(RunFlowTest, InputOutsideARunInProgressIsIgnored) {
  LoadGameplay(GameType::kGameTypeNormal);
  Step();
  scene.clickHandler->PauseClicked();
  scene.clickHandler->AttackClicked();
  EXPECT_EQ(scene.controller->state, GameState::kGameStateNotStarted);
  EXPECT_NE(scene.player->State(), Constants::PlayerState::kPlayerAttacking);
  scene.clickHandler->ResumeClicked();
  EXPECT_EQ(scene.controller->state, GameState::kGameStateNotStarted);
  ASSERT_TRUE(StepUntilStarted());
  // Resuming a run that was not paused must not bring up the pause panel either.
  scene.clickHandler->ResumeClicked();
  EXPECT_FALSE(scene.pausePanel->activeSelf());
}

// Three rewarded kills win the battle. Resume then must not set the state back to started, which
// would let the bar drain again and could lose a battle already won.
TEST_F(RunFlowTest, ResumingAnEndedRunKeepsItEnded) {
  StartRun(GameType::kGameTypeBattles);
  for (int i = 0; i < 3; ++i) Kill(60);
  scene.clickHandler->ResumeClicked();
  EXPECT_EQ(scene.controller->state, GameState::kGameStateEnded);
  float bar = scene.staminaSlider->changingVal;
  Step(10);
  EXPECT_FLOAT_EQ(scene.staminaSlider->changingVal, bar);
}

// Leaves a paused scene in four ways. Time scale is global to the engine and outlives the scene,
// so an exit that did not restore it would leave the next scene frozen.
TEST_F(RunFlowTest, HomeRestartUpgradesAndEscapeLeaveTheSceneWithTimeScaleOne) {
  struct Case {
    const char* name;
    std::function<void()> press;
    const char* scene;
    bool switchesToUpgrades;
  };
  // The lambdas capture the fixture and look up scene when called, so they press the buttons of
  // the scene loaded for their own case.
  const std::vector<Case> cases = {
      {"home", [this] { scene.clickHandler->HomeClicked(); }, kMenuSceneName, false},
      {"restart", [this] { scene.clickHandler->RestartClicked(); }, kGameplaySceneName, false},
      {"upgrades", [this] { scene.clickHandler->UpgradesClicked(); }, kMenuSceneName, true},
      {"escape", [this] { input().TapKey(0, engine::KeyCode::Escape); }, kMenuSceneName, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // This flag is static and survives scene loads, so it is cleared here to keep one case from
    // deciding the next.
    Controller::shouldSwitchToUpgrades = false;
    StartRun(GameType::kGameTypeNormal);
    scene.clickHandler->PauseClicked();
    // The later check for a time scale of 1 would prove nothing unless the scale is 0 now.
    ASSERT_FLOAT_EQ(engine::Time::timeScale(), 0.0f);
    int menusBefore = menuLoads;
    const int before = scene.controller->instanceId();
    c.press();
    Step(2);
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1.0f);
    EXPECT_EQ(ActiveSceneName(), c.scene);
    // menuLoads grows over the whole test, so the difference is used: 1 for an exit to the menu, 0
    // for a restart.
    EXPECT_EQ(menuLoads - menusBefore, std::string(c.scene) == kMenuSceneName ? 1 : 0);
    // A restart ends in a scene of the same name, so the instance id has to show that it is a new
    // one.
    if (std::string(c.scene) == kGameplaySceneName) {
      EXPECT_NE(scene.controller->instanceId(), before);
    }
    EXPECT_EQ(Controller::shouldSwitchToUpgrades, c.switchesToUpgrades);
  }
}

// An adventure still waiting on its start face: play is not clicked, so Escape must work without a
// run in progress.
TEST_F(RunFlowTest, EscapeGoesHomeEvenBeforeTheRunStarts) {
  LoadGameplay(GameType::kGameTypeAdventures);
  input().TapKey(1, engine::KeyCode::Escape);
  Step(3);
  EXPECT_EQ(ActiveSceneName(), kMenuSceneName);
}

// A second press restarts the wait. The first press alone would hide the label at 2.0 s; with the
// second at 1.5 s it stays until 3.5 s, so it is still shown at 3.4 s and gone at 3.6 s.
TEST_F(RunFlowTest, HelpAnswerStaysUntilTwoSecondsAfterTheSecondPress) {
  StartRun(GameType::kGameTypeNormal);
  // The answer needs a creature near the orca, as the next test shows, so one is placed before the
  // first press.
  GameplayScene::AddCreature(engine::Vector3(5.0f, 52.0f, 10.0f), EnemyType::kEnemyShark);
  Step(2);
  scene.clickHandler->CallClicked();
  ASSERT_TRUE(scene.helpLabel->gameObject()->activeSelf());
  EXPECT_EQ(scene.helpLabel->text, "You don't have any Family yet");
  StepSeconds(1.5);
  scene.clickHandler->CallClicked();
  StepSeconds(1.9);
  EXPECT_TRUE(scene.helpLabel->gameObject()->activeSelf());
  StepSeconds(0.2);
  EXPECT_FALSE(scene.helpLabel->gameObject()->activeSelf());
}

// The counterpart of the test above: the same press without a creature near leaves the label
// hidden.
TEST_F(RunFlowTest, HelpWithNoCreatureNearShowsNothing) {
  StartRun(GameType::kGameTypeNormal);
  scene.clickHandler->CallClicked();
  EXPECT_FALSE(scene.helpLabel->gameObject()->activeSelf());
}

// The message is shown for the first, third and fifth quarter second and hidden between them, and
// it stays hidden from 1.25 s on.
TEST_F(RunFlowTest, AchievementMessageBlinksThreeTimesAQuarterSecondApart) {
  StartRun(GameType::kGameTypeNormal);
  scene.controller->ShowBossAlert();
  EXPECT_EQ(scene.msgLabel->text, "You beat a Boss!!");
  EXPECT_EQ(Playing(scene.soundManager->bossClip), 1);
  // Sampled at the middle of each quarter second after the request.
  const bool expected[] = {true, false, true, false, true, false, false, false};
  double elapsed = 0.0;
  for (int i = 0; i < 8; ++i) {
    SCOPED_TRACE(i);
    // Sampling in the middle of a phase keeps an eighth of a second between the sample and a
    // switch, so rounding to whole frames cannot tip the result. For i = 2 the sample is at 0.625
    // s.
    double sampleAt = 0.25 * i + 0.125;
    // Steps just the part not yet covered: 0.125 s the first time, then 0.25 s.
    StepSeconds(sampleAt - elapsed);
    elapsed = sampleAt;
    EXPECT_EQ(scene.msgLabel->gameObject()->activeSelf(), expected[i]);
  }
  // The blink counter goes back to 0 once the message is done, ready for the next one.
  EXPECT_EQ(scene.controller->achLabelShowCount, 0);
}

// With the six bosses unlocked, the win check reaches the running controller through its shared
// instance and leaves a delayed call pending, so nothing shows at first.
TEST_F(RunFlowTest, GameWonAnnouncementsComeThroughTheSharedInstanceOneSecondLater) {
  StartRun(GameType::kGameTypeNormal);
  Controller::UnlockOrcaBoss();
  Controller::UnlockSeaGullBoss();
  Controller::UnlockStingRayBoss();
  Controller::UnlockDolphinBoss();
  Controller::UnlockSharkBoss();
  Controller::UnlockOctoBoss();
  Controller::IsGameWon();
  EXPECT_TRUE(scene.controller->IsInvoking("ShowAllBosses"));
  EXPECT_FALSE(scene.msgLabel->gameObject()->activeSelf());
  // Just over the one-second delay, and early enough to catch the message in its first shown
  // quarter second.
  StepSeconds(1.05);
  EXPECT_TRUE(scene.msgLabel->gameObject()->activeSelf());
  EXPECT_EQ(scene.msgLabel->text, "You Defeated all the Bosses!");
}

// Night is set first and day second, so both directions of the switch are seen whichever sky the
// scene began with.
TEST_F(RunFlowTest, SetSkySwapsTheSceneSky) {
  StartRun(GameType::kGameTypeNormal);
  scene.controller->SetSky(false);
  EXPECT_EQ(engine::RenderSettings::skybox(), scene.controller->nightSkybox);
  scene.controller->SetSky(true);
  EXPECT_EQ(engine::RenderSettings::skybox(), scene.controller->daySkybox);
}

}  // namespace
}  // namespace brine
