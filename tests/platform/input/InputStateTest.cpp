/*
 * Checks how raw input events become the state a game reads in a frame. ApplyFrame takes all
 * events of one frame at once: presses, releases and movements last for that frame, while held
 * keys and touches carry over to the next. An empty list therefore matters as much as a full one,
 * since it is what ends a press or a finished touch. ScriptedInput is the source for the later
 * tests: each Poll hands out the events due in one frame.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/core/Log.h"
#include "platform/input/InputState.h"
#include "platform/input/ScriptedInput.h"

namespace engine {
namespace {

using Events = std::vector<InputEvent>;

TEST(InputStateTest, KeyIsDownOnlyInItsFrameAndHeldUntilReleased) {
  struct Frame {
    Events events;
    // The expected answers after the frame's events were applied; down and up are true only in the
    // frame of the change.
    bool held, down, up;
  };
  const std::vector<Frame> frames = {
      {{InputEvent::KeyDown(KeyCode::W)}, true, true, false},  {{}, true, false, false},
      {{InputEvent::KeyDown(KeyCode::W)}, true, false, false},  // auto-repeat is no new press
      {{InputEvent::KeyUp(KeyCode::W)}, false, false, true},   {{}, false, false, false},
  };
  InputState state;
  for (size_t i = 0; i < frames.size(); ++i) {
    SCOPED_TRACE(i);
    state.ApplyFrame(frames[i].events);
    EXPECT_EQ(state.GetKey(KeyCode::W), frames[i].held);
    EXPECT_EQ(state.GetKeyDown(KeyCode::W), frames[i].down);
    EXPECT_EQ(state.GetKeyUp(KeyCode::W), frames[i].up);
    EXPECT_FALSE(state.GetKey(KeyCode::S));
  }
}

TEST(InputStateTest, KeyPressedAndReleasedWithinOneFrameIsNotLost) {
  InputState state;
  // The key ends the frame released, yet both changes must be seen, or a quick press at a low
  // frame rate would be lost.
  state.ApplyFrame({InputEvent::KeyDown(KeyCode::Escape), InputEvent::KeyUp(KeyCode::Escape)});
  EXPECT_TRUE(state.GetKeyDown(KeyCode::Escape));
  EXPECT_TRUE(state.GetKeyUp(KeyCode::Escape));
  EXPECT_FALSE(state.GetKey(KeyCode::Escape));
  state.ApplyFrame({});
  EXPECT_FALSE(state.GetKeyDown(KeyCode::Escape));
}

TEST(InputStateTest, TouchPhasesAndDeltasFollowTheFinger) {
  struct Frame {
    Events events;
    TouchPhase phase;
    // The position is the last one of the frame, and the delta is measured from where the previous
    // frame ended: moves to (12, 10) and (15, 12) from (10, 10) give one delta of (5, 2).
    Vector2 position, delta;
  };
  // The last two rows are the edge cases: a move to the same place counts as no movement, and
  // lifting the finger elsewhere still moves it, here by (5, 0).
  const std::vector<Frame> frames = {
      {{InputEvent::TouchDown(3, {10, 10})}, TouchPhase::Began, {10, 10}, {0, 0}},
      {{InputEvent::TouchMove(3, {12, 10}), InputEvent::TouchMove(3, {15, 12})},
       TouchPhase::Moved,
       {15, 12},
       {5, 2}},
      {{}, TouchPhase::Stationary, {15, 12}, {0, 0}},
      {{InputEvent::TouchMove(3, {15, 12})}, TouchPhase::Stationary, {15, 12}, {0, 0}},
      {{InputEvent::TouchUp(3, {20, 12})}, TouchPhase::Ended, {20, 12}, {5, 0}},
  };
  InputState state;
  for (size_t i = 0; i < frames.size(); ++i) {
    SCOPED_TRACE(i);
    state.ApplyFrame(frames[i].events);
    // An ended touch is still listed in its last frame, so that its phase can be read; it is gone
    // one frame later.
    ASSERT_EQ(state.touchCount(), 1);
    const Touch touch = state.GetTouch(0);
    EXPECT_EQ(touch.fingerId, 3);
    EXPECT_EQ(touch.phase, frames[i].phase);
    EXPECT_EQ(touch.position, frames[i].position);
    EXPECT_EQ(touch.deltaPosition, frames[i].delta);
  }
  state.ApplyFrame({});
  EXPECT_EQ(state.touchCount(), 0);
}

TEST(InputStateTest, TapWithinOneFrameShowsBeganThenEnded) {
  InputState state;
  state.ApplyFrame({InputEvent::TouchDown(0, {5, 5}), InputEvent::TouchUp(0, {5, 5})});
  ASSERT_EQ(state.touchCount(), 1);
  EXPECT_EQ(state.GetTouch(0).phase, TouchPhase::Began);
  // A touch shows one phase a frame, so the end of the tap is held back and appears now, although
  // this frame brings no events.
  state.ApplyFrame({});
  ASSERT_EQ(state.touchCount(), 1);
  EXPECT_EQ(state.GetTouch(0).phase, TouchPhase::Ended);
  state.ApplyFrame({});
  EXPECT_EQ(state.touchCount(), 0);
}

TEST(InputStateTest, FingersKeepTheirOrderAndEndIndependently) {
  InputState state;
  state.ApplyFrame({InputEvent::TouchDown(1, {0, 0})});
  // Touches are listed in the order they came down, not by finger number: finger 1 keeps index 0
  // when finger 0 arrives.
  state.ApplyFrame({InputEvent::TouchDown(0, {50, 50}), InputEvent::TouchMove(1, {0, 4})});
  ASSERT_EQ(state.touchCount(), 2);
  EXPECT_EQ(state.GetTouch(0).fingerId, 1);
  EXPECT_EQ(state.GetTouch(0).phase, TouchPhase::Moved);
  EXPECT_EQ(state.GetTouch(1).fingerId, 0);
  EXPECT_EQ(state.GetTouch(1).phase, TouchPhase::Began);

  state.ApplyFrame({InputEvent::TouchCancel(1)});
  ASSERT_EQ(state.touchCount(), 2);
  EXPECT_EQ(state.GetTouch(0).phase, TouchPhase::Canceled);
  EXPECT_EQ(state.GetTouch(1).phase, TouchPhase::Stationary);
  // The cancelled touch drops out and finger 0 moves from index 1 to 0. An index is therefore good
  // for one frame only; fingerId is what follows a finger.
  state.ApplyFrame({});
  ASSERT_EQ(state.touchCount(), 1);
  EXPECT_EQ(state.GetTouch(0).fingerId, 0);
}

TEST(InputStateTest, LosingFocusLetsGoOfEverything) {
  InputState state;
  state.ApplyFrame({InputEvent::KeyDown(KeyCode::A), InputEvent::MouseButtonDown(0),
                    InputEvent::GamepadStick(0, {0.5f, 0.5f}),
                    InputEvent::GamepadButtonDown(GamepadButton::South),
                    InputEvent::TouchDown(0, {1, 1})});
  // Keys and buttons report an ordinary release and the stick returns to the centre, but the touch
  // is cancelled and not ended, so it cannot pass for a tap.
  state.ApplyFrame({InputEvent::ReleaseAll()});
  EXPECT_FALSE(state.GetKey(KeyCode::A));
  EXPECT_TRUE(state.GetKeyUp(KeyCode::A));
  EXPECT_TRUE(state.GetMouseButtonUp(0));
  EXPECT_TRUE(state.GetGamepadButtonUp(GamepadButton::South));
  EXPECT_EQ(state.gamepadStick(0), Vector2::zero);
  ASSERT_EQ(state.touchCount(), 1);
  EXPECT_EQ(state.GetTouch(0).phase, TouchPhase::Canceled);
}

TEST(InputStateTest, MouseDeltaIsThisFramesMovementOnly) {
  InputState state;
  // The pointer's first sighting is no movement from the origin.
  state.ApplyFrame({InputEvent::MouseMove({100, 100})});
  EXPECT_EQ(state.mouseDelta(), Vector2::zero);
  // Both moves add up to one delta, from (100, 100) to (110, 95).
  state.ApplyFrame({InputEvent::MouseMove({104, 90}), InputEvent::MouseMove({110, 95})});
  EXPECT_EQ(state.mousePosition(), Vector2(110, 95));
  EXPECT_EQ(state.mouseDelta(), Vector2(10, -5));
  state.ApplyFrame({});
  EXPECT_EQ(state.mouseDelta(), Vector2::zero);
}

TEST(InputStateTest, OutOfRangeQueriesAreIdleAndDoNotCrash) {
  InputState state;
  // Covers a mouse button and a stick that do not exist, and a finger that moves and lifts without
  // having come down. The last event is a valid stick pushed too far: each axis is clamped, so (3,
  // -2) reads as (1, -1).
  state.ApplyFrame({InputEvent::MouseButtonDown(9), InputEvent::GamepadStick(7, {1, 1}),
                    InputEvent::TouchMove(4, {1, 1}), InputEvent::TouchUp(4, {1, 1}),
                    InputEvent::GamepadStick(0, {3.0f, -2.0f})});
  // A value outside the known keys; neither pressing it nor asking for it may reach past the
  // stored keys.
  const auto noKey = static_cast<KeyCode>(200);
  state.ApplyFrame({InputEvent::KeyDown(noKey)});
  EXPECT_FALSE(state.GetKey(noKey));
  EXPECT_FALSE(state.GetGamepadButton(static_cast<GamepadButton>(99)));
  EXPECT_FALSE(state.GetMouseButton(9));
  EXPECT_FALSE(state.GetMouseButton(-1));
  EXPECT_EQ(state.gamepadStick(7), Vector2::zero);
  EXPECT_EQ(state.gamepadStick(0), Vector2(1.0f, -1.0f));
  EXPECT_EQ(state.touchCount(), 0);
  // Emptied first, so that the line found below must come from this GetTouch. With no touch to
  // return, it gives a cancelled one, which game code will not take for a press.
  Log::ClearCaptured();
  EXPECT_EQ(state.GetTouch(0).phase, TouchPhase::Canceled);
  EXPECT_TRUE(Log::CapturedContains("GetTouch(0) out of range"));
}

TEST(ScriptedInputTest, DragMovesInEqualStepsAndEndsAfterIt) {
  ScriptedInput script;
  script.DragTouch(1, 0, {0, 0}, {30, 60}, 3);
  InputState state;
  std::vector<TouchPhase> phases;
  std::vector<Vector2> deltas;
  // Seven frames outlast the drag, so the loop also sees that nothing follows the end of the
  // touch.
  for (int frame = 0; frame < 7; ++frame) {
    Events events;
    script.Poll(events);
    state.ApplyFrame(events);
    if (state.touchCount() == 1) {
      phases.push_back(state.GetTouch(0).phase);
      deltas.push_back(state.GetTouch(0).deltaPosition);
    }
  }
  const std::vector<TouchPhase> expected = {TouchPhase::Began, TouchPhase::Moved, TouchPhase::Moved,
                                            TouchPhase::Moved, TouchPhase::Ended};
  EXPECT_EQ(phases, expected);
  ASSERT_EQ(deltas.size(), 5u);
  // The way of (30, 60) in 3 steps makes (10, 20) a frame. The finger is then lifted where it
  // stands, so the last delta is zero.
  for (size_t i = 1; i <= 3; ++i) EXPECT_EQ(deltas[i], Vector2(10, 20)) << i;
  EXPECT_EQ(deltas[4], Vector2::zero);
  EXPECT_FALSE(script.hasPending());
}

TEST(ScriptedInputTest, FramesCountFromTheNextPollAtTheTimeOfTheCall) {
  ScriptedInput script;
  Events events;
  script.Poll(events);
  script.Poll(events);
  // Frame 0 is the next poll, not the script's first: two polls have already gone by.
  script.TapKey(0, KeyCode::Space);
  script.Poll(events);
  // A tap is spread over two frames. This poll brings the press alone, and the release follows in
  // the next.
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0].type, InputEvent::Type::kKeyDown);
  Log::ClearCaptured();
  // A negative frame lies in the past and can no longer be played. It is dropped with a log line,
  // and the next poll holds only the tap's release.
  script.PressKey(-1, KeyCode::Space);
  EXPECT_TRUE(Log::CapturedContains("dropped"));
  events.clear();
  script.Poll(events);
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0].type, InputEvent::Type::kKeyUp);
}

}  // namespace
}  // namespace engine
