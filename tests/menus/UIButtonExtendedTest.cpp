// The tinting button: the second widget starts from its own colour and follows the button's
// states with its own colours, at once or over the button's transition time.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "menus/UIButtonExtended.h"
#include "platform/core/GameObject.h"
#include "platform/math/Color.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/TweenColor.h"
#include "support/EngineFixture.h"

namespace brine {
namespace {

using engine::ButtonState;
using engine::Color;

// Compares channel by channel with a small tolerance, since the colours come from divisions and
// tweening. EXPECT is used so that one failure reports every channel that is off.
void ExpectColor(Color actual, Color expected) {
  EXPECT_NEAR(actual.r, expected.r, 1e-4f);
  EXPECT_NEAR(actual.g, expected.g, 1e-4f);
  EXPECT_NEAR(actual.b, expected.b, 1e-4f);
  EXPECT_NEAR(actual.a, expected.a, 1e-4f);
}

// Builds a button with its own sprite and a second sprite on a child, then steps one frame so the
// button has initialised before a test starts.
class UIButtonExtendedTest : public engine_test::EngineFixture {
 protected:
  void SetUp() override {
    LoadScene("Button", [this] {
      engine::GameObject* object = engine::GameObject::Create("Button");
      object->AddComponent<engine::Sprite>();
      button = object->AddComponent<UIButtonExtended>();
      engine::GameObject* icon = engine::GameObject::Create("Icon");
      icon->transform()->SetParent(object->transform(), false);
      target = icon->AddComponent<engine::Sprite>();
      // Must be set before the first frame, because the button takes its additional normal colour
      // from the target when it initialises.
      target->color = kIconColour;
      button->additionalTarget = target;
    });
    Step();
  }

  // Four different values, none of them the white default, so swapped channels or a colour that
  // was never read cannot go unnoticed.
  const Color kIconColour{0.2f, 0.4f, 0.6f, 0.8f};
  UIButtonExtended* button = nullptr;
  engine::Sprite* target = nullptr;
};

TEST_F(UIButtonExtendedTest, DefaultsAreTheToolkitStateColours) {
  // Built outside any scene and never initialised, so the normal colour is still the white default
  // and not one read from a target.
  UIButtonExtended fresh;
  ExpectColor(fresh.additionalHover, Color(225 / 255.0f, 200 / 255.0f, 150 / 255.0f, 1));
  ExpectColor(fresh.additionalPressed, Color(183 / 255.0f, 163 / 255.0f, 123 / 255.0f, 1));
  ExpectColor(fresh.additionalDisabled, Color(0.5f, 0.5f, 0.5f, 1));
  ExpectColor(fresh.additionalNormal, Color(1, 1, 1, 1));
}

TEST_F(UIButtonExtendedTest, NormalColourIsTheTargetsOwnAtInitialisation) {
  ExpectColor(button->additionalNormal, kIconColour);
  ExpectColor(target->color, kIconColour);
}

TEST_F(UIButtonExtendedTest, ImmediateChangeSetsTheStateColourAtOnceAndStopsTheTween) {
  struct Case {
    ButtonState state;
    Color expected;
  };
  // Normal comes last because the button starts in it; by then it is a real change, back from the
  // disabled colour to the icon's own.
  const std::vector<Case> cases = {
      {ButtonState::kHover, button->additionalHover},
      {ButtonState::kPressed, button->additionalPressed},
      {ButtonState::kDisabled, button->additionalDisabled},
      {ButtonState::kNormal, kIconColour},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.state));
    button->SetState(c.state, true);
    ExpectColor(target->color, c.expected);
    // The tween component exists even for an immediate change. It must be disabled, or it would go
    // on moving the colour in later frames.
    auto* tween = target->GetComponent<engine::TweenColor>();
    ASSERT_NE(tween, nullptr);
    EXPECT_FALSE(tween->enabled());
  }
}

TEST_F(UIButtonExtendedTest, AnimatedChangeReachesTheStateColourOverTheButtonsDuration) {
  button->duration = 0.5f;
  button->SetState(ButtonState::kPressed, false);
  StepSeconds(0.25);
  const Color halfway = target->color;
  // Red runs from 0.2 to 183/255, about 0.72. Halfway it must lie between roughly 0.25 and 0.67, a
  // range wide enough not to depend on the exact easing.
  EXPECT_GT(halfway.r, kIconColour.r + 0.05f);
  EXPECT_LT(halfway.r, button->additionalPressed.r - 0.05f);
  // Brings the total to 0.6 s, past the 0.5 s duration, so the final colour must be reached
  // exactly.
  StepSeconds(0.35);
  ExpectColor(target->color, button->additionalPressed);
}

// With no additional target, the state change still reaches the button's own sprite and the
// additional normal colour keeps its default.
TEST_F(UIButtonExtendedTest, WithoutTargetItIsAPlainButton) {
  engine::GameObject* object = engine::GameObject::Create("Plain");
  auto* own = object->AddComponent<engine::Sprite>();
  auto* plain = object->AddComponent<UIButtonExtended>();
  plain->SetState(ButtonState::kHover, true);
  ExpectColor(own->color, plain->hover);
  ExpectColor(plain->additionalNormal, Color(1, 1, 1, 1));
}

}  // namespace
}  // namespace brine
