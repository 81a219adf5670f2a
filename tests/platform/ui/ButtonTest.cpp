/*
 * Drives buttons by direct calls, hand-made pointer events and scripted mouse or touch input, then
 * checks clicks, states, colours, scale and sound. The fixture makes a UI root before each test
 * body, and buttons are placed under it unless a test gives another parent. Fields such as colour,
 * duration and handlers are set before the first Step, because that step initialises the
 * components and fixes the resting colour. Later steps move time forward for transitions and let
 * queued input arrive. Log lines and recorded messages show what happened where a return value
 * cannot.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "UiTestScene.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/audio/ClipSynth.h"
#include "platform/audio/NullAudioDevice.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/input/InputSystem.h"
#include "platform/ui/Button.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/TweenColor.h"
#include "platform/ui/UIRoot.h"
#include "platform/ui/UISystem.h"
#include "support/EngineFixture.h"

namespace engine_test {
namespace {

using engine::Button;
using engine::ButtonState;
using engine::Color;
using engine::GameObject;
using engine::Sprite;
using engine::UISystem;
using engine::Vector2;

// A button that also tints a second widget, the way a game subclass would.
class TintingButton : public Button {
 public:
  // May stay empty: OnInit then still journals, but OnStateChanged returns before it tints or
  // journals anything.
  engine::Ref<engine::Widget> second;
  // White stands in until OnInit copies the second widget's own colour.
  Color secondNormal = Color::white;
  std::vector<std::string> journal;

 protected:
  void OnInit() override {
    Button::OnInit();
    // The resting colour is copied once, here, so both the widget and its colour must be set
    // before the first Step. A later change to the widget's colour would be overwritten on the
    // next return to normal.
    if (engine::Widget* target = second) secondNormal = target->color;
    journal.push_back("init");
  }
  void OnStateChanged(ButtonState state, bool instant) override {
    // The base call tints the button's own sprite; without it only the second widget would change
    // colour.
    Button::OnStateChanged(state, instant);
    engine::Widget* target = second;
    if (!target) return;
    // Every state but normal turns the second widget red, so hover and disabled look the same as
    // pressed.
    const Color goal = state == ButtonState::kNormal ? secondNormal : Color::red;
    engine::TweenColor* tween = engine::TweenColor::Begin(target, duration, goal);
    // Finish puts the goal colour on the widget before the hook returns, so a test can read it
    // without a Step.
    if (instant) tween->Finish();
    journal.push_back(instant ? "instant" : "animated");
  }
};

class ButtonTest : public EngineFixture {
 protected:
  ButtonTest() { root_ = MakeRoot(); }

  // A button with a sprite of size 100 x 40 centred at (x, y) in UI units.
  template <class T = Button>
  T* MakeButton(const std::string& name, Vector2 position, GameObject* parent = nullptr) {
    // A null parent means the fixture's root. The button goes on the sprite's own object, which is
    // why tests can fetch the Sprite from the button with GetComponent.
    auto* sprite = MakeWidget<Sprite>(name, parent ? parent : root_, position, {100, 40});
    return sprite->gameObject()->AddComponent<T>();
  }
  // The result is in screen coordinates, ready for pointer calls, unlike the UI units that
  // MakeButton takes.
  static Vector2 Centre(const Button* button) { return button->area()->screenRect().center(); }

  GameObject* root_ = nullptr;
};

TEST_F(ButtonTest, ClickRunsHandlersInOrderWithTheClickedButtonKnown) {
  Button* button = MakeButton("LevelButton_7", {0, 0});
  Button* other = MakeButton("Other", {300, 0});
  auto* recorder = GameObject::Create("Handler")->AddComponent<MessageRecorder>();
  std::vector<std::string> journal;
  button->AddOnClick([&] { journal.push_back("first:" + Button::current()->name()); });
  button->AddOnClick(recorder, "Clicked");
  // A click made from inside a handler must not lose the outer button.
  other->AddOnClick([&] { journal.push_back("nested:" + Button::current()->name()); });
  // The nested click runs in full between the outer button's handlers, so the current button must
  // change to the other one and back again before the "last" handler reads it.
  button->AddOnClick([&] { UISystem::Get().Click(other); });
  button->AddOnClick([&] { journal.push_back("last:" + Button::current()->name()); });
  // This registers the object where the earlier call gave the component. Both reach the same
  // recorder, hence the count of 2 below.
  button->AddOnClick(recorder->gameObject(), "Clicked");
  Step();

  ASSERT_TRUE(UISystem::Get().Tap(button));
  EXPECT_EQ(journal, (std::vector<std::string>{"first:LevelButton_7", "nested:Other",
                                               "last:LevelButton_7"}));
  EXPECT_EQ(recorder->count("Clicked"), 2);
  // The current button is known during handlers and must be cleared once the outermost click is
  // over.
  EXPECT_EQ(Button::current(), nullptr);
  // The nested click belongs to the other button and must not add to this count.
  EXPECT_EQ(button->clickCount(), 1);
}

TEST_F(ButtonTest, DisabledButtonIsNeitherTappedNorClicked) {
  Button* button = MakeButton("B", {0, 0});
  int clicks = 0;
  button->AddOnClick([&] { ++clicks; });
  Step();
  button->SetIsEnabled(false);
  // Both routes must refuse: Tap starts from the pointer, while Click names the button directly.
  EXPECT_FALSE(UISystem::Get().Tap(button));
  EXPECT_FALSE(UISystem::Get().Click(button));
  EXPECT_EQ(clicks, 0);
  EXPECT_EQ(button->state(), ButtonState::kDisabled);
  EXPECT_TRUE(engine::Log::CapturedContains("not clicked: it is disabled"));

  // No Step follows, so enabling must take effect at once.
  button->SetIsEnabled(true);
  EXPECT_TRUE(UISystem::Get().Tap(button));
  EXPECT_EQ(clicks, 1);
}

TEST_F(ButtonTest, HiddenButtonIsNotHitAndLetsTheOneBelowTakeThePress) {
  enum class Hide { kObject, kParent, kComponent, kWidget };
  for (Hide hide : {Hide::kObject, Hide::kParent, Hide::kComponent, Hide::kWidget}) {
    // A failure shows the enum's number: 0 object, 1 parent, 2 component, 3 widget.
    SCOPED_TRACE(static_cast<int>(hide));
    GameObject* popup = GameObject::Create("Popup");
    popup->transform()->SetParent(root_->transform(), false);
    Button* below = MakeButton("Below", {0, 0}, popup);
    Button* above = MakeButton("Above", {0, 0}, popup);
    // Both buttons share one position, so the greater depth is what puts this one on top.
    above->area()->depth = 10;
    int belowClicks = 0, aboveClicks = 0;
    below->AddOnClick([&] { ++belowClicks; });
    above->AddOnClick([&] { ++aboveClicks; });
    Step();
    const Vector2 point = Centre(above);
    // Proves the upper button really takes the point before it is hidden; otherwise the checks
    // below could pass for the wrong reason.
    ASSERT_EQ(UISystem::Get().HitTest(point), above->area());

    if (hide == Hide::kObject) above->gameObject()->SetActive(false);
    if (hide == Hide::kComponent) above->SetEnabled(false);
    if (hide == Hide::kWidget) above->area()->SetEnabled(false);
    if (hide == Hide::kParent) {
      // Moving the button under an inactive parent hides it with its parent.
      GameObject* hiddenParent = GameObject::Create("Hidden");
      hiddenParent->transform()->SetParent(popup->transform(), false);
      // The button is moved while its new parent is still active, so it is the later SetActive on
      // the parent that hides it.
      above->transform()->SetParent(hiddenParent->transform(), false);
      hiddenParent->SetActive(false);
    }
    // Down and up carry the same pointer id, which makes them one press.
    UISystem::Get().PointerDown(point, 5);
    UISystem::Get().PointerUp(point, 5);
    EXPECT_EQ(aboveClicks, 0);
    if (hide == Hide::kComponent) {
      // The widget still covers the one below; a disabled button swallows the tap.
      EXPECT_EQ(belowClicks, 0);
    } else {
      EXPECT_EQ(belowClicks, 1);
    }
    // Both buttons go with the popup. The Step lets the removal finish, so the next round's hit
    // test does not meet leftovers at the same point.
    engine::Object::Destroy(popup);
    Step();
  }
}

TEST_F(ButtonTest, ReleaseOffTheButtonDoesNotClickButComingBackDoes) {
  Button* button = MakeButton("B", {0, 0});
  int clicks = 0;
  button->AddOnClick([&] { ++clicks; });
  Step();
  const Vector2 on = Centre(button);
  // The button reaches 50 units either side of its centre, so 500 is well clear of it.
  const Vector2 off = on + Vector2(500, 0);
  UISystem& ui = UISystem::Get();

  ui.PointerDown(on, 1);
  EXPECT_EQ(button->state(), ButtonState::kPressed);
  ui.PointerMove(off, 1);
  // Leaving drops the pressed look but not the press itself: the second half comes back and clicks
  // without another PointerDown.
  EXPECT_EQ(button->state(), ButtonState::kNormal);
  ui.PointerUp(off, 1);
  EXPECT_EQ(clicks, 0);

  ui.PointerDown(on, 1);
  ui.PointerMove(off, 1);
  ui.PointerMove(on, 1);
  EXPECT_EQ(button->state(), ButtonState::kPressed);
  ui.PointerUp(on, 1);
  EXPECT_EQ(clicks, 1);
  // A finger leaves no hover behind.
  EXPECT_EQ(button->state(), ButtonState::kNormal);
}

TEST_F(ButtonTest, ButtonHiddenWhilePressedCannotClickOnRelease) {
  Button* button = MakeButton("B", {0, 0});
  int clicks = 0;
  button->AddOnClick([&] { ++clicks; });
  Step();
  const Vector2 on = Centre(button);
  UISystem::Get().PointerDown(on, 1);
  // Hidden and shown again with no Step between, so hiding must drop the press at once. By the
  // release the button is back under the pointer, and a remembered press would click.
  button->gameObject()->SetActive(false);
  button->gameObject()->SetActive(true);
  UISystem::Get().PointerUp(on, 1);
  EXPECT_EQ(clicks, 0);
  EXPECT_EQ(button->state(), ButtonState::kNormal);
}

TEST_F(ButtonTest, MouseHoverAndPressReachTheirColoursAfterTheTransition) {
  Button* button = MakeButton("B", {0, 0});
  auto* sprite = button->GetComponent<Sprite>();
  // Set before the first Step so that it becomes the resting colour, which the end of the test
  // expects back.
  sprite->color = Color::FromBytes(10, 20, 30);
  button->duration = 0.25f;
  int clicks = 0;
  button->AddOnClick([&] { ++clicks; });
  auto& input = engine().GetSystem<engine::InputSystem>().UseScriptedInput();
  Step();
  const Vector2 on = Centre(button);

  // The first argument counts frames from now, so 0 is delivered by the next Step.
  input.MoveMouse(0, on);
  Step();
  EXPECT_EQ(button->state(), ButtonState::kHover);
  // Paused games still animate their buttons: the transition runs in real time.
  engine::Time::SetTimeScale(0.0f);
  // Six steps are 0.1 s, or 60 steps a second. The colour must by then have left its start without
  // reaching the goal.
  Step(6);
  EXPECT_NE(sprite->color, button->hover) << "a transition of 0.25 s ended after 0.1 s";
  EXPECT_NE(sprite->color, Color::FromBytes(10, 20, 30));
  // 6 + 15 = 21 steps make 0.35 s, past the 0.25 s transition, so the colour must match exactly.
  Step(15);
  EXPECT_EQ(sprite->color, button->hover);

  input.PressMouse(0);
  Step(20);
  EXPECT_EQ(button->state(), ButtonState::kPressed);
  EXPECT_EQ(sprite->color, button->pressed);
  input.ReleaseMouse(0);
  Step();
  EXPECT_EQ(clicks, 1);
  // The mouse is still over the button after release, so it goes back to hover, where a finger
  // would leave it normal.
  EXPECT_EQ(button->state(), ButtonState::kHover);

  input.MoveMouse(0, on + Vector2(400, 0));
  Step(20);
  EXPECT_EQ(button->state(), ButtonState::kNormal);
  EXPECT_EQ(sprite->color, Color::FromBytes(10, 20, 30));
}

TEST_F(ButtonTest, PressedFaceShrinksAboutItsCentreWhileItsHitAreaStays) {
  Button* button = MakeButton("B", {100, 50});
  auto* icon = MakeWidget<Sprite>("Icon", button->gameObject(), {20, 0}, {20, 20});
  Step();
  // Both rects are taken at rest, since the checks compare the shrunken drawing with them.
  const engine::UIRect area = button->area()->screenRect();
  const engine::UIRect iconRest = icon->drawRect();
  const Vector2 on = Centre(button);
  // With input reading off, the steps below do not mix the input system's pointers with the press
  // made by hand.
  UISystem::Get().SetReadsInput(false);
  UISystem::Get().PointerDown(on, 1);
  // Eased: half-way after half of pressSeconds, of real time, so a paused game's buttons move too.
  engine::Time::SetTimeScale(0.0f);
  Step(2);
  const float halfWay = button->drawScale();
  // Two steps must land strictly between rest and the full press, which rules out both a jump and
  // no movement.
  EXPECT_LT(halfWay, 1.0f);
  EXPECT_GT(halfWay, button->pressedScale);
  Step(10);
  EXPECT_FLOAT_EQ(button->drawScale(), 0.96f);
  // At rest the face is 100 units wide; at 0.96 it is 96, so each side moves in by 2. The icon's
  // centre, 20 from the button's, moves to 19.2.
  const engine::UIRect face = button->area()->drawRect();
  EXPECT_FLOAT_EQ(face.width, area.width * 0.96f);
  EXPECT_FLOAT_EQ(face.center().x, area.center().x);
  EXPECT_FLOAT_EQ(face.center().y, area.center().y);
  // A child shrinks towards the button's centre, not its own, and its text with it.
  EXPECT_FLOAT_EQ(icon->drawRect().center().x,
                  area.center().x + (iconRest.center().x - area.center().x) * 0.96f);
  EXPECT_FLOAT_EQ(icon->pressScale(), 0.96f);
  // Hit testing still uses the full rect: a press on its very edge stays on the button.
  EXPECT_EQ(button->area()->screenRect().width, area.width);
  // Half a pixel inside the resting edge lies outside the shrunken face, so this hit succeeds only
  // if the full rect is tested.
  EXPECT_EQ(UISystem::Get().HitTest({area.x + 0.5f, on.y}), button->area());
  UISystem::Get().PointerUp(on, 1);
  // Time is still paused here, so growing back must run in real time too.
  Step(10);
  EXPECT_FLOAT_EQ(button->drawScale(), 1.0f);
  EXPECT_FLOAT_EQ(icon->drawRect().x, iconRest.x);
}

TEST_F(ButtonTest, SubclassHookRunsAfterTheBaseAndInstantChangesJumpToTheColour) {
  auto* button = MakeButton<TintingButton>("B", {0, 0});
  auto* icon = MakeWidget<Sprite>("Icon", button->gameObject(), {0, 0}, {10, 10});
  // Must come before the first Step, when OnInit copies it as the colour to return to.
  icon->color = Color::green;
  button->second = icon;
  Step();
  // Start applies the resting state instantly, after initialising once.
  EXPECT_EQ(button->journal, (std::vector<std::string>{"init", "instant"}));
  EXPECT_EQ(icon->color, Color::green);

  button->SetState(ButtonState::kPressed, false);
  // An animated change only starts the tween, so the colour has not moved before time passes.
  EXPECT_EQ(icon->color, Color::green);
  StepSeconds(0.5);
  EXPECT_EQ(icon->color, Color::red);
  EXPECT_EQ(button->GetComponent<Sprite>()->color, button->pressed);

  button->SetState(ButtonState::kNormal, true);
  // No Step since SetState: an instant change is complete when the call returns.
  EXPECT_EQ(icon->color, Color::green);
  EXPECT_EQ(button->journal.back(), "instant");
  EXPECT_EQ(std::count(button->journal.begin(), button->journal.end(), "init"), 1);
}

TEST_F(ButtonTest, HandlerWhoseTargetWasDestroyedIsSkippedWithALogLine) {
  Button* button = MakeButton("B", {0, 0});
  auto* recorder = GameObject::Create("Gone")->AddComponent<MessageRecorder>();
  int clicks = 0;
  button->AddOnClick(recorder, "Clicked");
  button->AddOnClick([&] { ++clicks; });
  // The handler stays in the button's list after its target is gone, so the click has to notice
  // this when it runs.
  engine::Object::Destroy(recorder->gameObject());
  Step();
  // A dead handler does not fail the click, and the handlers after it still run.
  EXPECT_TRUE(UISystem::Get().Click(button));
  EXPECT_EQ(clicks, 1);
  EXPECT_TRUE(engine::Log::CapturedContains("click handler 'Clicked' is gone"));
}

TEST_F(ButtonTest, TouchTapFromTheInputFacadeClicks) {
  Button* button = MakeButton("B", {-200, 100});
  int clicks = 0;
  button->AddOnClick([&] { ++clicks; });
  auto& input = engine().GetSystem<engine::InputSystem>().UseScriptedInput();
  Step();
  // Arguments are the frame, the finger id and the position. Finger 4 lands in the same frame and
  // lifts while finger 3 is still down, so the two must be tracked apart.
  input.TouchDown(0, 3, Centre(button));
  input.TouchUp(2, 3, Centre(button));
  // A second finger far from the button taps nothing.
  input.TouchDown(0, 4, {5, 5});
  input.TouchUp(1, 4, {5, 5});
  // Four steps cover frames 0 to 3, one more than the last lift in frame 2.
  Step(4);
  EXPECT_EQ(clicks, 1);
}

TEST_F(ButtonTest, EveryClickUnderARootWithAClickSoundPlaysItOnceFromTheStart) {
  auto* click = root_->AddComponent<engine::AudioSource>();
  click->clip = engine::ClipSynth::Click(1);
  // Playing on awake would raise the play count before the first click and break the zero check
  // below.
  click->playOnAwake = false;
  root_->GetComponent<engine::UIRoot>()->clickSound = click;
  GameObject* nested = GameObject::Create("Panel");
  nested->transform()->SetParent(root_->transform());
  // The panel puts the button two levels below the root, so the sound must be found through more
  // than the direct parent.
  Button* button = MakeButton("Deep", {0, 0}, nested);
  Button* disabled = MakeButton("Off", {300, 0});
  // A button under no root has no click sound to play.
  auto* loose = MakeWidget<Sprite>("Loose", GameObject::Create("NoRoot"), {-300, 200}, {100, 40})
                    ->gameObject()
                    ->AddComponent<Button>();
  Step();
  disabled->SetIsEnabled(false);
  // The cast is not checked at run time; it relies on the test engine running with the null
  // device, whose counters the test reads.
  auto& device =
      static_cast<engine::NullAudioDevice&>(engine().GetSystem<engine::AudioSystem>().device());

  EXPECT_FALSE(UISystem::Get().Click(disabled));
  EXPECT_TRUE(UISystem::Get().Click(loose));
  // The refused click and the click outside the root must both be silent.
  EXPECT_EQ(device.playCount(), 0);
  ASSERT_TRUE(UISystem::Get().Tap(button));
  EXPECT_EQ(device.playCount(), 1);
  EXPECT_TRUE(click->isPlaying());
  EXPECT_EQ(device.FindVoice(click->voice())->clip, click->clip);
  // A quick second click restarts the tick rather than stacking a second voice.
  Step();
  ASSERT_TRUE(button->Click());
  EXPECT_EQ(device.playCount(), 2);
  // Two plays but one voice: the second click reused the source while it was still sounding.
  EXPECT_EQ(device.activeVoiceCount(), 1);
  // One Step has passed since the first click, so a time of zero shows the clip began again.
  EXPECT_EQ(click->time(), 0.0f);
}

// Has no root of its own, because the scene below builds one while it loads.
class ButtonSceneTest : public EngineFixture {};

TEST_F(ButtonSceneTest, NormalColourIsTheOneTheSceneSetAfterAddingTheButton) {
  Button* button = nullptr;
  LoadScene("Menu", [&] {
    GameObject* root = MakeRoot();
    auto* sprite = MakeWidget<Sprite>("Play", root, {0, 0}, {100, 40});
    button = sprite->gameObject()->AddComponent<Button>();
    // A scene sets fields after adding components, as a scene file would.
    sprite->color = Color::blue;
    // With no duration, colour changes land at once and the checks below need no further Step.
    button->duration = 0.0f;
  });
  Step();
  // The blue was set after AddComponent, so the button must not take its default colour before the
  // scene is built.
  EXPECT_EQ(button->defaultColor(), Color::blue);
  button->SetState(ButtonState::kPressed, false);
  button->SetState(ButtonState::kNormal, false);
  EXPECT_EQ(button->GetComponent<Sprite>()->color, Color::blue);
  // Covered by a raycast target above it, a tap reaches the cover instead.
  auto* cover = MakeWidget<Sprite>("Cover", button->gameObject(), {0, 0}, {400, 400});
  // The cover is the button's own child, so being a raycast target and lying deeper are what let
  // it take the tap from its parent.
  cover->isRaycastTarget = true;
  cover->depth = 3;
  EXPECT_FALSE(UISystem::Get().Tap(button));
  EXPECT_TRUE(engine::Log::CapturedContains("did not click it"));
}

}  // namespace
}  // namespace engine_test
