/*
 * Queues key, mouse, touch and gamepad events by frame number, steps the engine, and compares what
 * a component read from the input facade during each Update. Script frame numbers match indices
 * into the recorded frames, so most expectations are arrays indexed by frame. Events are queued
 * before the Step that reaches their frame. Facade reads made after Step still show the state of
 * the last frame that ran.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/input/InputSystem.h"

namespace engine {
namespace {

// What game code sees through the facade, one record per Update.
struct Seen {
  bool escapeDown = false;
  bool escapeHeld = false;
  bool escapeUp = false;
  float mouseX = 0.0f;
  int touchCount = 0;
  Touch touch;
  Vector2 stick;
};

class InputRecorder : public Component {
 public:
  std::vector<Seen> frames;

 protected:
  void Update() override {
    Seen seen{Input::GetKeyDown(KeyCode::Escape),
              Input::GetKey(KeyCode::Escape),
              Input::GetKeyUp(KeyCode::Escape),
              Input::GetAxis("Mouse X"),
              Input::touchCount(),
              {},
              Input::gamepadLeftStick()};
    // Touch 0 is read only while the count is positive; in other frames the record keeps a default
    // Touch, so touchCount has to be checked first.
    if (seen.touchCount > 0) seen.touch = Input::GetTouch(0);
    frames.push_back(seen);
  }
};

class InputSystemTest : public ::testing::Test {
 protected:
  // Initialisers run in member declaration order, so engine_ must stay declared first: script_
  // refers to input obtained from it, and the recorder is created while it exists.
  InputSystemTest()
      : script_(engine_.GetSystem<InputSystem>().UseScriptedInput()),
        recorder_(GameObject::Create("Recorder")->AddComponent<InputRecorder>()) {}

  Engine engine_;
  ScriptedInput& script_;
  InputRecorder* recorder_;
};

TEST_F(InputSystemTest, KeyIsDownInExactlyOneFrameAndHeldUntilReleased) {
  script_.TapKey(1, KeyCode::Escape, 3);
  engine_.Step(6);
  ASSERT_EQ(recorder_->frames.size(), 6u);
  // The tap starts in frame 1 and lasts 3 frames, so held covers frames 1 to 3; the release shows
  // in frame 4, where held is already false.
  const bool down[] = {false, true, false, false, false, false};
  const bool held[] = {false, true, true, true, false, false};
  const bool up[] = {false, false, false, false, true, false};
  for (size_t i = 0; i < 6; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(recorder_->frames[i].escapeDown, down[i]);
    EXPECT_EQ(recorder_->frames[i].escapeHeld, held[i]);
    EXPECT_EQ(recorder_->frames[i].escapeUp, up[i]);
  }
}

// Pausing sets the time scale to 0; Escape must still reach the game.
TEST_F(InputSystemTest, KeysArriveWhileTimeIsStopped) {
  Time::SetTimeScale(0.0f);
  script_.PressKey(0, KeyCode::Escape);
  engine_.Step();
  ASSERT_EQ(recorder_->frames.size(), 1u);
  EXPECT_TRUE(recorder_->frames[0].escapeDown);
}

TEST_F(InputSystemTest, MouseXIsThisFramesHorizontalMovementTimesATenth) {
  script_.MoveMouse(0, {100, 100});
  script_.DragMouse(1, {100, 100}, {140, 90}, 2);
  engine_.Step(5);
  ASSERT_EQ(recorder_->frames.size(), 5u);
  // The first placement at x = 100 counts as no movement. The drag then goes 100, 120, 140 over
  // frames 2 and 3, and 20 * 0.1 gives 2.0 in each.
  const float expected[] = {0.0f, 0.0f, 2.0f, 2.0f, 0.0f};
  for (size_t i = 0; i < 5; ++i) EXPECT_FLOAT_EQ(recorder_->frames[i].mouseX, expected[i]) << i;
  EXPECT_FLOAT_EQ(Input::GetAxis("Mouse Y"), 0.0f);
  EXPECT_EQ(Input::mousePosition(), Vector3(140, 90, 0));
}

TEST_F(InputSystemTest, UnknownAxisReadsZeroAndIsReportedOnce) {
  Log::ClearCaptured();
  EXPECT_EQ(Input::GetAxis("Mouse Z"), 0.0f);
  EXPECT_EQ(Input::GetAxis("Mouse Z"), 0.0f);
  int reports = 0;
  for (const std::string& line : Log::Captured()) reports += line.find("Mouse Z") != line.npos;
  EXPECT_EQ(reports, 1);
}

TEST_F(InputSystemTest, TouchPhasesAndDeltasReachUpdate) {
  script_.DragTouch(0, 0, {10, 10}, {30, 10}, 2);
  engine_.Step(5);
  ASSERT_EQ(recorder_->frames.size(), 5u);
  // The touch begins in frame 0, moves 20 units in two steps of 10, ends in frame 3 while still
  // counted, and is gone in frame 4.
  const TouchPhase phases[] = {TouchPhase::Began, TouchPhase::Moved, TouchPhase::Moved,
                               TouchPhase::Ended};
  for (size_t i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    ASSERT_EQ(recorder_->frames[i].touchCount, 1);
    EXPECT_EQ(recorder_->frames[i].touch.phase, phases[i]);
  }
  EXPECT_EQ(recorder_->frames[1].touch.deltaPosition, Vector2(10, 0));
  EXPECT_EQ(recorder_->frames[4].touchCount, 0);
}

TEST_F(InputSystemTest, GamepadStickReadsThroughTheFacade) {
  script_.SetStick(0, {0.25f, -1.0f});
  script_.PressButton(0, GamepadButton::South);
  engine_.Step();
  EXPECT_EQ(recorder_->frames.back().stick, Vector2(0.25f, -1.0f));
  EXPECT_TRUE(Input::GetGamepadButtonDown(GamepadButton::South));
}

// Uses no fixture, so no engine is alive here and the facade has to answer with idle values by
// itself.
TEST(InputWithoutEngineTest, EverythingReadsIdle) {
  ASSERT_EQ(Engine::TryCurrent(), nullptr);
  EXPECT_FALSE(Input::GetKey(KeyCode::Escape));
  EXPECT_EQ(Input::touchCount(), 0);
  EXPECT_EQ(Input::GetAxis("Mouse X"), 0.0f);
  EXPECT_EQ(Input::gamepadLeftStick(), Vector2::zero);
}

}  // namespace
}  // namespace engine
