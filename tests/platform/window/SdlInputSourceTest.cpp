/*
 * Feeds made-up key, mouse, finger, focus, controller and close events into SDL's queue and checks
 * what the engine's input and application state say after the next frame. The fixture opens a
 * 320x240 offscreen window and puts an SDL input source over it, so a test pushes events, calls
 * Step() and then queries. Positions are expected in window pixels counted from the bottom left.
 * The window tests at the end use no fixture: they edit the process's SDL and display variables
 * and set the offscreen drivers again afterwards, since the environment is shared by whatever runs
 * next.
 */
#include <gtest/gtest.h>

#include <memory>

#include "WindowTestSupport.h"
#include "platform/core/Application.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/input/Input.h"
#include "platform/input/InputSystem.h"
#include "platform/window/SdlEventPusher.h"
#include "platform/window/SdlInputSource.h"
#include "platform/window/SdlKeyMap.h"
#include "platform/window/Window.h"
#include "support/EngineFixture.h"

namespace {

using engine::Input;
using engine::KeyCode;
using engine::SdlEventPusher;
using engine::TouchPhase;
using engine::Vector2;
using Finger = engine::SdlEventPusher::FingerAction;

// Owns the window and lends it to the input source by reference, which fixes the order: window
// first in SetUp, source first out in TearDown.
class SdlInputSourceTest : public engine_test::EngineFixture {
 protected:
  void SetUp() override {
    window_ = engine_test::MakeOffscreenWindow(320, 240);
    ASSERT_NE(window_, nullptr) << "offscreen window unavailable";
    engine().GetSystem<engine::InputSystem>().SetSource(
        std::make_unique<engine::SdlInputSource>(*window_));
    // Events SDL queued while the window opened belong to no test.
    Step();
  }
  void TearDown() override {
    // The source polls the window: it goes before the window does.
    engine().GetSystem<engine::InputSystem>().SetSource(nullptr);
  }

  std::unique_ptr<engine::Window> window_;
};

TEST_F(SdlInputSourceTest, KeyIsDownForOneFrameThenHeldUntilReleased) {
  ASSERT_TRUE(SdlEventPusher::PushKey(KeyCode::W, true));
  Step();
  EXPECT_TRUE(Input::GetKeyDown(KeyCode::W));
  EXPECT_TRUE(Input::GetKey(KeyCode::W));

  // Key repeats of the held key must not read as new presses.
  SdlEventPusher::PushKey(KeyCode::W, true, true);
  Step();
  EXPECT_FALSE(Input::GetKeyDown(KeyCode::W));
  EXPECT_TRUE(Input::GetKey(KeyCode::W));

  SdlEventPusher::PushKey(KeyCode::W, false);
  // The release shows as an edge in this frame, and the held state is already off in the same
  // frame.
  Step();
  EXPECT_TRUE(Input::GetKeyUp(KeyCode::W));
  EXPECT_FALSE(Input::GetKey(KeyCode::W));
}

TEST_F(SdlInputSourceTest, EveryNamedKeySurvivesTheTripThroughSdl) {
  // Starts at 1, so the key code with value 0 is left out of the round trip.
  for (int index = 1; index < engine::kKeyCodeCount; ++index) {
    auto key = static_cast<KeyCode>(index);
    SCOPED_TRACE(index);
    EXPECT_EQ(engine::SdlKeyMap::FromSdlKey(engine::SdlKeyMap::ToSdlKey(key)), key);
  }
  SdlEventPusher::PushKey(KeyCode::Alpha7, true);
  SdlEventPusher::PushKey(KeyCode::Escape, true);
  Step();
  EXPECT_TRUE(Input::GetKeyDown(KeyCode::Alpha7));
  EXPECT_TRUE(Input::GetKeyDown(KeyCode::Escape));
  // The neighbouring digit was never pushed, which catches a mapping that is off by one.
  EXPECT_FALSE(Input::GetKeyDown(KeyCode::Alpha8));
}

TEST_F(SdlInputSourceTest, MouseIsFlippedToBottomLeftOriginAndButtonsMap) {
  // SDL's top-left pixel row is the engine's top row, height - 1.
  SdlEventPusher::PushMouseMotion(10, 0);
  Step();
  EXPECT_EQ(Input::mousePosition(), engine::Vector3(10.0f, 239.0f, 0.0f));

  SdlEventPusher::PushMouseButton(1, true, 50, 200);
  Step();
  // The button event carries its own position, so the pointer moves without a motion event: 239 -
  // 200 = 39.
  EXPECT_EQ(Input::mousePosition(), engine::Vector3(50.0f, 39.0f, 0.0f));
  EXPECT_TRUE(Input::GetMouseButtonDown(1));
  EXPECT_FALSE(Input::GetMouseButton(0));
  SdlEventPusher::PushMouseButton(1, false, 50, 200);
  Step();
  EXPECT_TRUE(Input::GetMouseButtonUp(1));
}

TEST_F(SdlInputSourceTest, MouseEventsMadeUpFromTouchesAreNotASecondPointer) {
  SdlEventPusher::PushFinger(Finger::kDown, 77, 0.5f, 0.5f);
  // The last argument marks the event as made from a touch. Its pixel, (160, 120), is where the
  // finger at (0.5, 0.5) lies in a 320x240 window.
  SdlEventPusher::PushMouseButton(0, true, 160, 120, true);
  Step();
  EXPECT_EQ(Input::touchCount(), 1);
  EXPECT_FALSE(Input::GetMouseButtonDown(0));
}

TEST_F(SdlInputSourceTest, FingersGoThroughTheTouchPhasesInWindowPixels) {
  // SDL finger ids are large; the engine reports the lowest free small id.
  SdlEventPusher::PushFinger(Finger::kDown, 900001, 0.25f, 0.25f);
  Step();
  ASSERT_EQ(Input::touchCount(), 1);
  engine::Touch touch = Input::GetTouch(0);
  EXPECT_EQ(touch.fingerId, 0);
  EXPECT_EQ(touch.phase, TouchPhase::Began);
  // SDL gives fingers as fractions from the top left: x is 0.25 * 320 = 80 and y is 240 - 0.25 *
  // 240 = 180. Unlike the mouse rows there is no extra minus one.
  EXPECT_EQ(touch.position, Vector2(80.0f, 180.0f));

  // A frame without events for the finger turns Began into Stationary.
  Step();
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Stationary);

  SdlEventPusher::PushFinger(Finger::kMove, 900001, 0.5f, 0.25f);
  SdlEventPusher::PushFinger(Finger::kDown, 900002, 0.9f, 0.9f);
  Step();
  ASSERT_EQ(Input::touchCount(), 2);
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Moved);
  // From x = 80 to 0.5 * 320 = 160, with the height unchanged.
  EXPECT_EQ(Input::GetTouch(0).deltaPosition, Vector2(80.0f, 0.0f));
  EXPECT_EQ(Input::GetTouch(1).fingerId, 1);

  SdlEventPusher::PushFinger(Finger::kUp, 900001, 0.5f, 0.25f);
  Step();
  // A lifted finger stays in the list for one frame as Ended and is dropped on the following step.
  // The other finger then moves to index 0 but keeps its id of 1.
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
  Step();
  ASSERT_EQ(Input::touchCount(), 1);
  EXPECT_EQ(Input::GetTouch(0).fingerId, 1);

  // The lifted finger's id is free again.
  SdlEventPusher::PushFinger(Finger::kDown, 900003, 0.1f, 0.1f);
  Step();
  ASSERT_EQ(Input::touchCount(), 2);
  // Index and id are separate: the new finger comes second in the list yet takes the freed id 0.
  EXPECT_EQ(Input::GetTouch(1).fingerId, 0);
}

TEST_F(SdlInputSourceTest, LosingFocusLetsGoOfHeldKeysAndTouches) {
  SdlEventPusher::PushKey(KeyCode::Space, true);
  SdlEventPusher::PushFinger(Finger::kDown, 5, 0.5f, 0.5f);
  Step();
  SdlEventPusher::PushFocusLost();
  Step();
  EXPECT_FALSE(Input::GetKey(KeyCode::Space));
  // The touch is still listed in this frame, so the game can see that it was canceled and not
  // lifted.
  ASSERT_EQ(Input::touchCount(), 1);
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Canceled);
  // The game hears it as going to the background.
  EXPECT_TRUE(engine::Application::isPaused());
}

TEST_F(SdlInputSourceTest, F11AndAltEnterSwitchFullscreenAndEnterAloneDoesNot) {
  // Press and release land in the same frame, so the switch must act on the press itself and not
  // on a key still held when the frame ends.
  auto tap = [this](KeyCode key) {
    SdlEventPusher::PushKey(key, true);
    SdlEventPusher::PushKey(key, false);
    Step();
  };
  ASSERT_FALSE(window_->isFullscreen());
  tap(KeyCode::F11);
  EXPECT_TRUE(window_->isFullscreen());
  tap(KeyCode::F11);
  EXPECT_FALSE(window_->isFullscreen());

  tap(KeyCode::Return);
  EXPECT_FALSE(window_->isFullscreen());
  // No step follows, so Alt and the Enter after it are handled in the same frame, in queue order.
  SdlEventPusher::PushKey(KeyCode::LeftAlt, true);
  tap(KeyCode::Return);
  EXPECT_TRUE(window_->isFullscreen());
  // Alt still held: the next Enter goes back.
  tap(KeyCode::Return);
  EXPECT_FALSE(window_->isFullscreen());
  SdlEventPusher::PushKey(KeyCode::LeftAlt, false);
  tap(KeyCode::Return);
  EXPECT_FALSE(window_->isFullscreen());
}

TEST_F(SdlInputSourceTest, ControllerButtonsAndWindowCloseReachTheGame) {
  SdlEventPusher::PushControllerButton(engine::GamepadButton::South, true);
  Step();
  EXPECT_TRUE(Input::GetGamepadButtonDown(engine::GamepadButton::South));

  EXPECT_FALSE(engine::Application::isQuitRequested());
  SdlEventPusher::PushWindowClose();
  Step();
  EXPECT_TRUE(engine::Application::isQuitRequested());
}

TEST(WindowTest, NoGlCapableVideoDriverFailsCleanlyWithALogLine) {
  engine::Log::SetEchoToStderr(false);
  engine::Log::ClearCaptured();
  // The dummy driver opens no GL window, so creation must fail even though offscreen is allowed.
  setenv("SDL_VIDEODRIVER", "dummy", 1);
  engine::WindowOptions options;
  options.isOffscreenAllowed = true;
  EXPECT_EQ(engine::Window::Create(options), nullptr);
  EXPECT_TRUE(engine::Log::CapturedContains("Window: no"));
  engine_test::UseOffscreenDrivers();
}

TEST(WindowTest, NoDisplayMeansNoWindowUnlessOffscreenIsAllowed) {
  engine::Log::SetEchoToStderr(false);
  engine::Log::ClearCaptured();
  // With no driver named and both display variables gone, the default options must be refused,
  // while the same environment with offscreen allowed must give a window.
  unsetenv("SDL_VIDEODRIVER");
  unsetenv("DISPLAY");
  unsetenv("WAYLAND_DISPLAY");
  EXPECT_FALSE(engine::Window::IsDisplayAvailable());
  EXPECT_EQ(engine::Window::Create({}), nullptr);
  EXPECT_TRUE(engine::Log::CapturedContains("Window: no display"));

  engine::WindowOptions offscreen;
  offscreen.isOffscreenAllowed = true;
  offscreen.isVsync = false;
  std::unique_ptr<engine::Window> window = engine::Window::Create(offscreen);
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(window->driverName(), "offscreen");
  // The options above set no width, so this is their default.
  EXPECT_EQ(window->width(), 1280);
  window.reset();
  engine_test::UseOffscreenDrivers();
}

}  // namespace
