/*
 * Plays mouse, touch, key and gamepad input into an on-screen joystick and checks the messages it
 * sends to a receiver object. Input is queued for frames counted from now, Step runs those frames,
 * and a recorder keeps each message with its axis and value. A hold gives one Start, a Move for
 * each further frame and one End with a zero axis. The value is the axis multiplied by the stick's
 * speed, here 2 across and 3 up.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "UiTestScene.h"
#include "platform/core/SceneManager.h"
#include "platform/input/InputSystem.h"
#include "platform/ui/Joystick.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/UISystem.h"
#include "support/EngineFixture.h"

namespace engine_test {
namespace {

using engine::GameObject;
using engine::Joystick;
using engine::KeyCode;
using engine::Vector2;

using Names = std::vector<std::string>;

class JoystickTest : public EngineFixture {
 protected:
  // The reference member has to be bound here, before the body runs.
  JoystickTest() : input_(engine().GetSystem<engine::InputSystem>().UseScriptedInput()) {
    GameObject* root = MakeRoot();
    // 200 x 200 UI units at scale 1: a radius of 100 pixels, centred at (140, 160) on screen.
    stick_ = MakeWidget<Joystick>("Stick", root, {-500, -200}, {200, 200});
    stick_->joystickName = "MoveJoystick";
    stick_->speed = {2, 3};
    receiver_ = GameObject::Create("GameController")->AddComponent<MessageRecorder>();
    // The stick is given the object, not the recorder component on it.
    stick_->receiver = receiver_->gameObject();
    centre_ = stick_->screenRect().center();
  }

  engine::ScriptedInput& input_;
  Joystick* stick_ = nullptr;
  MessageRecorder* receiver_ = nullptr;
  Vector2 centre_;
};

TEST_F(JoystickTest, ScriptedMouseDragReportsStartMovesAndEnd) {
  ASSERT_EQ(centre_, Vector2(140, 160));
  // 150 pixels in 5 frames is 30 a frame. Over a radius of 100 that gives 0.3, 0.6 and 0.9, then
  // 1.2 and 1.5, both cut to 1.
  input_.DragMouse(0, centre_, centre_ + Vector2(0, 150), 5);
  Step(8);
  EXPECT_EQ(receiver_->names(), (Names{"Start", "Move", "Move", "Move", "Move", "Move", "End"}));
  const std::vector<float> expectedY = {0.0f, 0.3f, 0.6f, 0.9f, 1.0f, 1.0f, 0.0f};
  for (size_t i = 0; i < expectedY.size(); ++i) {
    SCOPED_TRACE(i);
    const engine::MovingJoystick& move = receiver_->entries[i].move;
    EXPECT_EQ(move.joystickName, "MoveJoystick");
    EXPECT_NEAR(move.joystickAxis.x, 0.0f, 1e-5f);
    EXPECT_NEAR(move.joystickAxis.y, expectedY[i], 1e-5f);
    // Up and down the speed is 3, so an axis of 0.3 gives a value of 0.9.
    EXPECT_NEAR(move.joystickValue.y, expectedY[i] * 3.0f, 1e-5f);
  }
  EXPECT_FALSE(stick_->isHeld());
}

TEST_F(JoystickTest, TouchDragIsClampedToTheUnitCircle) {
  // The end point is 3 radii out on both axes; cut to length 1 it keeps its direction, giving
  // about 0.707 each.
  input_.DragTouch(0, 2, centre_ + Vector2(10, 0), centre_ + Vector2(300, 300), 2);
  // Down, halfway, at the end; lifted in the fourth frame.
  Step(3);
  EXPECT_TRUE(stick_->isHeld());
  EXPECT_EQ(engine::UISystem::Get().CapturedBy(2), stick_->gameObject());
  const Vector2 axis = receiver_->entries.back().move.joystickAxis;
  EXPECT_NEAR(axis.x, 0.70710678f, 1e-5f);
  EXPECT_NEAR(axis.y, 0.70710678f, 1e-5f);
  EXPECT_EQ(receiver_->entries.back().move.joystickValue, Vector2::Scale(axis, {2, 3}));
  // Dragged far past the rim, the knob still lies wholly inside the base, touching its rim.
  const float knobRadius = stick_->knobRadius * stick_->baseRadius();
  EXPECT_NEAR(stick_->knobOffset().magnitude() + knobRadius, stick_->baseRadius(), 1e-3f);
  Step();
  EXPECT_EQ(receiver_->names().back(), "End");
  EXPECT_EQ(receiver_->count("Start"), 1);
}

TEST_F(JoystickTest, DragStartingOffTheStickDoesNotTakeIt) {
  // The finger ends at the stick's centre, yet nothing is sent: the press must begin on the stick
  // to take it.
  input_.DragTouch(0, 1, {900, 500}, centre_, 3);
  Step(6);
  EXPECT_TRUE(receiver_->entries.empty());
}

TEST_F(JoystickTest, KeysGiveUnitDeflectionsNormalisedOnDiagonals) {
  struct Case {
    std::vector<KeyCode> keys;
    Vector2 axis;
  };
  const float d = 0.70710678f;
  const std::vector<Case> cases = {
      {{KeyCode::W}, {0, 1}},
      {{KeyCode::S}, {0, -1}},
      {{KeyCode::A}, {-1, 0}},
      {{KeyCode::RightArrow}, {1, 0}},
      {{KeyCode::UpArrow, KeyCode::LeftArrow}, {-d, d}},
      {{KeyCode::D, KeyCode::S}, {d, -d}},
      // Opposite keys cancel, but the stick is still held.
      {{KeyCode::W, KeyCode::S}, {0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(receiver_->entries.size());
    // The receiver is shared by all cases, so old messages must go before the next exact
    // comparison.
    receiver_->entries.clear();
    for (KeyCode key : c.keys) input_.PressKey(0, key);
    // Released in frame 3: frame 0 gives Start, 1 and 2 give Moves and 3 gives End. The fifth step
    // leaves the stick idle for the next case.
    for (KeyCode key : c.keys) input_.ReleaseKey(3, key);
    Step(5);
    ASSERT_EQ(receiver_->names(), (Names{"Start", "Move", "Move", "End"}));
    for (int i = 0; i < 3; ++i) {
      EXPECT_NEAR(receiver_->entries[i].move.joystickAxis.x, c.axis.x, 1e-5f);
      EXPECT_NEAR(receiver_->entries[i].move.joystickAxis.y, c.axis.y, 1e-5f);
    }
    EXPECT_EQ(receiver_->entries[3].move.joystickAxis, Vector2::zero);
  }
}

TEST_F(JoystickTest, GamepadStickTakesTheJoystickOnlyBeyondItsDeadZone) {
  // A tilt of 0.1 is inside the gamepad's dead zone, so not even a Start may be sent.
  input_.SetStick(0, {0.1f, 0.0f});
  Step(2);
  EXPECT_TRUE(receiver_->entries.empty());
  input_.SetStick(0, {0.0f, 0.5f});
  input_.SetStick(2, {0.0f, 0.0f});
  Step(3);
  EXPECT_EQ(receiver_->names(), (Names{"Start", "Move", "End"}));
  // 0.5 times the upward speed of 3.
  EXPECT_NEAR(receiver_->entries[0].move.joystickValue.y, 1.5f, 1e-5f);
}

TEST_F(JoystickTest, HidingAHeldStickEndsTheMoveOnce) {
  input_.PressKey(0, KeyCode::W);
  Step(2);
  // The key is never released, so the End must come from hiding. The steps after it check that it
  // is not sent twice.
  stick_->gameObject()->SetActive(false);
  Step(3);
  EXPECT_EQ(receiver_->names(), (Names{"Start", "Move", "End"}));
  // A stick without a receiver still works and sends nothing.
  stick_->receiver = nullptr;
  stick_->gameObject()->SetActive(true);
  Step(2);
  // W is still down, so the shown stick is taken again, while the count stays at the earlier 3.
  EXPECT_TRUE(stick_->isHeld());
  EXPECT_EQ(receiver_->entries.size(), 3u);
}

TEST_F(JoystickTest, DeflectionInsideTheDeadZoneReadsZero) {
  stick_->deadZone = 0.2f;
  // 15 pixels is 0.15, under the dead zone of 0.2, and reads zero. 50 pixels reads a plain 0.5;
  // stretching the range beyond the dead zone would give 0.375.
  input_.DragMouse(0, centre_ + Vector2(15, 0), centre_ + Vector2(50, 0), 1);
  Step(3);
  ASSERT_EQ(receiver_->names(), (Names{"Start", "Move", "End"}));
  EXPECT_EQ(receiver_->entries[0].move.joystickAxis, Vector2::zero);
  EXPECT_NEAR(receiver_->entries[1].move.joystickAxis.x, 0.5f, 1e-5f);
}

}  // namespace
}  // namespace engine_test

namespace engine_test {
namespace {

// Leaves out the other fixture's stick, so the scene's two joysticks are the ones that leaving it
// must clean up.
class JoystickSceneTest : public EngineFixture {};

TEST_F(JoystickSceneTest, LeavingTheSceneWhileHeldEndsOnlyForSurvivingReceivers) {
  auto& input = engine().GetSystem<engine::InputSystem>().UseScriptedInput();
  MessageRecorder* kept = nullptr;
  MessageRecorder* dying = nullptr;
  LoadScene("Game", [&] {
    GameObject* root = MakeRoot();
    auto* first = MakeWidget<Joystick>("Kept", root, {0, 0}, {100, 100});
    auto* second = MakeWidget<Joystick>("Dying", root, {0, 0}, {100, 100});
    GameObject* keeper = GameObject::Create("Keeper");
    // The keeper outlives the scene, so it can still be told that the hold ended.
    engine::Object::DontDestroyOnLoad(keeper);
    kept = keeper->AddComponent<MessageRecorder>();
    dying = GameObject::Create("SceneReceiver")->AddComponent<MessageRecorder>();
    first->receiver = keeper;
    second->receiver = dying->gameObject();
  });
  // The raw pointer must not be followed once the scene is gone; the Ref can still be asked
  // whether its object lives.
  engine::Ref<MessageRecorder> dyingRef = dying;
  // One key holds both joysticks, and it stays down while the scene changes.
  input.PressKey(0, KeyCode::W);
  Step(2);
  ASSERT_EQ(dying->names(), (Names{"Start", "Move"}));
  engine::SceneManager::RegisterScene("Menu", [] {});
  ASSERT_TRUE(engine().LoadSceneNow("Menu"));
  Step(2);
  EXPECT_FALSE(dyingRef);
  EXPECT_EQ(kept->names(), (Names{"Start", "Move", "End"}));
  // The empty new scene adds no widgets, so a count above zero would mean old ones are still
  // registered.
  EXPECT_EQ(engine::UISystem::Get().widgets().size(), 0u);
}

}  // namespace
}  // namespace engine_test
