// Keys and gamepad buttons reach the gameplay buttons' operations, and a run pauses itself when
// the application loses focus.
#include <gtest/gtest.h>

#include "camera/BrineCamera.h"
#include "gameplay/BrineSlider.h"
#include "gameplay/GameController.h"
#include "gamesupport/GameplaySceneFixture.h"
#include "platform/core/Application.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/input/ScriptedInput.h"
#include "platform/ui/Label.h"
#include "player/BrinePlayer.h"

namespace brine {
namespace {

using brine_test::GameplayScene;
using engine::GamepadButton;
using engine::KeyCode;
using CameraState = Constants::CameraState;
using GameState = Constants::GameState;
using PlayerState = Constants::PlayerState;

// Starts each test in a normal run that is already under way, with scripted input in place of real
// devices.
class DesktopControlsTest : public brine_test::GameplaySceneFixture {
 protected:
  void SetUp() override {
    GameplaySceneFixture::SetUp();
    LoadGameplay(Constants::GameType::kGameTypeNormal);
    ASSERT_TRUE(StepUntilStarted());
  }

  // Presses the key, or the button when key is None, for one frame and steps past it.
  void Press(KeyCode key, GamepadButton button) {
    // The key wins when both are given, so callers pass None to try the button. A button needs its
    // own release one frame later, and the two steps play both the press and the release.
    if (key != KeyCode::None) {
      input().TapKey(0, key);
    } else {
      input().PressButton(0, button);
      input().ReleaseButton(1, button);
    }
    Step(2);
  }

  bool PausePanelShown() const { return scene.pausePanel->activeSelf(); }
};

struct Device {
  const char* name;
  bool isKeyboard;
};
// Both devices go through the same run one after the other, so each pass has to put back the state
// it checks.
constexpr Device kDevices[] = {{"keyboard", true}, {"gamepad", false}};

TEST_F(DesktopControlsTest, BiteCallAndViewKeysActLikeTheirButtons) {
  GameplayScene::AddCreature(engine::Vector3(5.0f, 52.0f, 10.0f),
                             Constants::EnemyType::kEnemyShark);
  Step(2);
  for (const Device& device : kDevices) {
    SCOPED_TRACE(device.name);
    // Back to idle first, so that the attacking state can only come from this press and not from
    // the previous pass.
    scene.player->BecomeIdle(true);
    Press(device.isKeyboard ? KeyCode::Space : KeyCode::None, GamepadButton::South);
    EXPECT_EQ(scene.player->State(), PlayerState::kPlayerAttacking);
    StepSeconds(3.0);

    // Hidden beforehand, since a label still showing from the first pass would satisfy the check
    // without any press.
    scene.helpLabel->gameObject()->SetActive(false);
    Press(device.isKeyboard ? KeyCode::H : KeyCode::None, GamepadButton::West);
    EXPECT_TRUE(scene.helpLabel->gameObject()->activeSelf());
    // The save is fresh and holds no family members, so the call answers with this text.
    EXPECT_EQ(scene.helpLabel->text, "You don't have any Family yet");

    // The view is forced to the back because the key moves on from the current one; otherwise the
    // second pass would start from another view. The check reads the target, as the camera need
    // not have arrived yet.
    scene.camera->state = CameraState::kCameraBack;
    Press(device.isKeyboard ? KeyCode::C : KeyCode::None, GamepadButton::North);
    EXPECT_EQ(scene.camera->targetState, CameraState::kCameraTop);
  }
}

// One input does both jobs, so the same press is sent twice. The second must be handled although
// the time scale is 0, which means that input handling can't depend on scaled time.
TEST_F(DesktopControlsTest, PauseKeyPausesAndResumes) {
  for (const Device& device : kDevices) {
    SCOPED_TRACE(device.name);
    const KeyCode key = device.isKeyboard ? KeyCode::P : KeyCode::None;
    Press(key, GamepadButton::Start);
    EXPECT_EQ(scene.controller->state, GameState::kGameStatePaused);
    EXPECT_TRUE(PausePanelShown());
    EXPECT_EQ(engine::Time::timeScale(), 0.0f);
    Press(key, GamepadButton::Start);
    EXPECT_EQ(scene.controller->state, GameState::kGameStateStarted);
    EXPECT_FALSE(PausePanelShown());
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);
  }
}

TEST_F(DesktopControlsTest, PauseKeyLeavesAnEndedRunEnded) {
  // Far more damage than the stamina can absorb ends the run, though not at once: the three
  // seconds let it reach the ended state.
  scene.controller->ApplyPlayerDamage(100000);
  StepSeconds(3.0);
  ASSERT_EQ(scene.controller->state, GameState::kGameStateEnded);
  // Only P is sent here, because the button is ignored when a key is given. Pausing now would
  // overwrite the ended state and open the panel over a finished run.
  Press(KeyCode::P, GamepadButton::Start);
  EXPECT_EQ(scene.controller->state, GameState::kGameStateEnded);
  EXPECT_FALSE(PausePanelShown());
}

TEST_F(DesktopControlsTest, LosingFocusPausesTheRunAndRegainingItLeavesThePausePanel) {
  // Marking the application paused is how the test imitates the loss of focus.
  engine::Application::SetPaused(true);
  Step(2);
  EXPECT_EQ(scene.controller->state, GameState::kGameStatePaused);
  EXPECT_TRUE(PausePanelShown());
  // Nothing drains while the player is away.
  const float stamina = scene.staminaSlider->changingVal;
  StepSeconds(5.0);
  // Exact equality is meant: even one frame's drain in those five seconds would fail.
  EXPECT_EQ(scene.staminaSlider->changingVal, stamina);
  engine::Application::SetPaused(false);
  Step(2);
  // Regaining focus doesn't resume the run, which stays paused until a separate resume such as the
  // pause key.
  EXPECT_EQ(scene.controller->state, GameState::kGameStatePaused);
  EXPECT_TRUE(PausePanelShown());
}

}  // namespace
}  // namespace brine
