/*
 * Checks where widgets land, how panel fades reach them and in what order they are drawn. The
 * geometry tests build a small tree under a UI root, then compare layoutRect(), in design units
 * about the root's centre, or screenRect(), measured from the screen's bottom left, with figures
 * worked out by hand. A rectangle is given by its lower left corner, with y upwards. UISystem is
 * shared through Get(), so a screen size set for one case stays until the next call replaces it.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "UiTestScene.h"
#include "platform/core/Log.h"
#include "platform/ui/Label.h"
#include "platform/ui/Panel.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/UISystem.h"
#include "support/EngineFixture.h"

namespace engine_test {
namespace {

using engine::GameObject;
using engine::Panel;
using engine::Sprite;
using engine::UIAnchor;
using engine::UIRect;
using engine::UISystem;
using engine::Vector2;

class LayoutTest : public EngineFixture {};

// Failures are reported from inside this helper, so callers that loop add a SCOPED_TRACE to tell
// which case was running.
void ExpectRect(const UIRect& actual, const UIRect& expected) {
  EXPECT_FLOAT_EQ(actual.x, expected.x);
  EXPECT_FLOAT_EQ(actual.y, expected.y);
  EXPECT_FLOAT_EQ(actual.width, expected.width);
  EXPECT_FLOAT_EQ(actual.height, expected.height);
}

// An anchor picks a point on the parent, which spans (-150, -100) to (250, 100); the offset is
// added and the child's centre goes there. For kTopLeft that is (-150, 100), so a 20 x 10 child
// starts at (-160, 95).
TEST_F(LayoutTest, AnchorsPlaceAChildOnItsParentsRectangle) {
  GameObject* root = MakeRoot();
  // The parent sits off centre so an anchor that ignored it would show.
  auto* parent = MakeWidget<Panel>("Parent", root, {50, 0}, {400, 200});
  struct Case {
    UIAnchor anchor;
    Vector2 offset;
    UIRect expected;
  };
  const std::vector<Case> cases = {
      {UIAnchor::kNone, {0, 0}, {40, -5, 20, 10}},
      {UIAnchor::kCenter, {5, 5}, {45, 0, 20, 10}},
      {UIAnchor::kTopLeft, {0, 0}, {-160, 95, 20, 10}},
      {UIAnchor::kTop, {0, -10}, {40, 85, 20, 10}},
      {UIAnchor::kTopRight, {0, 0}, {240, 95, 20, 10}},
      {UIAnchor::kLeft, {10, 0}, {-150, -5, 20, 10}},
      {UIAnchor::kRight, {0, 0}, {240, -5, 20, 10}},
      {UIAnchor::kBottomLeft, {0, 0}, {-160, -105, 20, 10}},
      {UIAnchor::kBottom, {0, 0}, {40, -105, 20, 10}},
      {UIAnchor::kBottomRight, {0, 0}, {240, -105, 20, 10}},
      // Stretch: the size is a margin added to the parent's size.
      {UIAnchor::kStretch, {0, 0}, {-130, -90, 360, 180}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.anchor));
    auto* child = MakeWidget<Sprite>("Child", parent->gameObject(), c.offset, {20, 10});
    child->anchor = c.anchor;
    // 400 - 40 by 200 - 20 gives 360 x 180 centred on (50, 0), hence the corner (-130, -90).
    if (c.anchor == UIAnchor::kStretch) child->size = {-40, -20};
    ExpectRect(child->layoutRect(), c.expected);
    engine::Object::Destroy(child->gameObject());
    Step();
  }
}

// The scale is the smaller of width / 1280 and height / 720: at 1920 x 720 it is min(1.5, 1) = 1.
// The sprite's offset is half its size, so its lower left corner falls on the screen's centre in
// each row.
TEST_F(LayoutTest, DesignResolutionFitsInsideAnyScreenAroundItsCentre) {
  GameObject* root = MakeRoot(1280, 720);
  auto* sprite = MakeWidget<Sprite>("S", root, {100, 50}, {200, 100});
  struct Case {
    Vector2 screen;
    UIRect expected;
  };
  const std::vector<Case> cases = {
      {{1280, 720}, {640, 360, 200, 100}},
      // Twice the design size: everything doubles.
      {{2560, 1440}, {1280, 720, 400, 200}},
      // Wider than the design: scaled by height, centred horizontally.
      {{1920, 720}, {960, 360, 200, 100}},
      // Taller: scaled by width (0.5), centred vertically.
      {{640, 720}, {320, 360, 100, 50}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.screen.x) + "x" + std::to_string(c.screen.y));
    UISystem::Get().SetScreenSize(c.screen);
    ExpectRect(sprite->screenRect(), c.expected);
  }
}

// Children of the root anchor to the window's real edges, not to those of the fitted design area.
// At 2560 x 1080 the scale is min(2, 1.5) = 1.5 and the design covers only 1920 across, yet the
// corner sprite ends at 2560 - 15 = 2545.
TEST_F(LayoutTest, EdgeAnchorsHugTheWindowWhateverItsShape) {
  GameObject* root = MakeRoot(1280, 720);
  // 40 x 20 units, 10 units in from the top right corner; a band across the whole bottom edge.
  auto* corner = MakeWidget<Sprite>("Corner", root, {-10, -10}, {40, 20});
  corner->anchor = UIAnchor::kTopRight;
  // With the pivot on the sprite's own top right corner, the offset is the gap itself. The left
  // edge is then 10 + 40 = 50 units in and the bottom 10 + 20 = 30 down, the figures used below.
  corner->pivot = {1.0f, 1.0f};
  auto* band = MakeWidget<Sprite>("Band", root, {0, 5}, {-20, 30});
  band->anchor = UIAnchor::kCustom;
  band->anchorMin = {0.0f, 0.0f};
  // The anchors differ in x only, so the width of -20 is an inset from the window's width while 30
  // stays a plain height.
  band->anchorMax = {1.0f, 0.0f};
  band->pivot = {0.5f, 0.0f};
  struct Case {
    Vector2 screen;
    float scale;
  };
  // Portrait, small, 4K and ultra-wide: the scale is the design's fit, the edges the window's.
  const std::vector<Case> cases = {
      {{720, 1280}, 0.5625f}, {{640, 360}, 0.5f}, {{3840, 2160}, 3.0f}, {{2560, 1080}, 1.5f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.screen.x) + "x" + std::to_string(c.screen.y));
    UISystem::Get().SetScreenSize(c.screen);
    const float s = c.scale;
    ExpectRect(corner->screenRect(), {c.screen.x - 50 * s, c.screen.y - 30 * s, 40 * s, 20 * s});
    // Spans the width less its 20-unit inset, centred; 5 units up from the bottom edge.
    const UIRect rect = band->screenRect();
    EXPECT_NEAR(rect.x, 10 * s, 1e-3);
    EXPECT_NEAR(rect.width, c.screen.x - 20 * s, 1e-2);
    EXPECT_NEAR(rect.y, 5 * s, 1e-3);
    EXPECT_NEAR(rect.height, 30 * s, 1e-3);
  }
}

// On each axis the anchors mark out a span of the parent, the child's size is added to it, and the
// result is centred on the span plus the offset. The left half is 200 x 200 around (-100, 0),
// giving 220 x 210 from (-210, -105). Where min and max agree, the span is zero and the size
// stands as given.
TEST_F(LayoutTest, CustomAnchorsStretchOneAxisAndPinTheOther) {
  GameObject* root = MakeRoot();
  auto* parent = MakeWidget<Panel>("Parent", root, {0, 0}, {400, 200});
  struct Case {
    const char* name;
    Vector2 anchorMin;
    Vector2 anchorMax;
    Vector2 offset;
    UIRect expected;
  };
  // Child size 20 x 10, pivot at its centre; the parent spans (-200, -100) to (200, 100).
  const std::vector<Case> cases = {
      {"left half, full height", {0, 0}, {0.5f, 1}, {0, 0}, {-210, -105, 220, 210}},
      {"right edge line", {1, 0.5f}, {1, 0.5f}, {-10, 0}, {180, -5, 20, 10}},
      {"top strip shifted", {0, 1}, {1, 1}, {5, 0}, {-205, 95, 420, 10}},
      {"equal to a named stretch", {0, 0}, {1, 1}, {0, 0}, {-210, -105, 420, 210}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto* child = MakeWidget<Sprite>("Child", parent->gameObject(), c.offset, {20, 10});
    child->anchor = UIAnchor::kCustom;
    child->anchorMin = c.anchorMin;
    child->anchorMax = c.anchorMax;
    ExpectRect(child->layoutRect(), c.expected);
    engine::Object::Destroy(child->gameObject());
    Step();
  }
}

TEST_F(LayoutTest, ZeroScreenSizeIsRefusedAndTheOldOneKept) {
  UISystem::Get().SetScreenSize({0, 720});
  // The size in force when the test starts must survive the refused call.
  EXPECT_EQ(UISystem::Get().screenSize(), Vector2(1280, 720));
  EXPECT_TRUE(engine::Log::CapturedContains("ignored screen size"));
}

TEST_F(LayoutTest, PlainParentsAndScalesCarryTheirChildren) {
  GameObject* root = MakeRoot();
  // A sliding menu panel is often a plain object: its children must slide with it.
  GameObject* slide = GameObject::Create("Slide");
  slide->transform()->SetParent(root->transform(), false);
  slide->transform()->SetLocalPosition({-1280, 0, 0});
  slide->transform()->SetLocalScale({2, 2, 1});
  auto* button = MakeWidget<Sprite>("Button", slide, {10, 0}, {50, 20});
  // The parent's scale applies to offset and size alike: the centre is -1280 + 10 * 2 = -1260 and
  // the width 100, so the left edge is -1310.
  ExpectRect(button->layoutRect(), {-1310, -20, 100, 40});
  auto* corner = MakeWidget<Sprite>("Corner", slide, {0, 0}, {10, 10});
  corner->anchor = UIAnchor::kTopRight;
  // A plain object has no rectangle, so the anchor uses the root's 1280 x 720 one, moved along
  // with the slide but not scaled by it. The sprite itself doubles to 20 x 20, hence the 10 taken
  // off.
  ExpectRect(corner->layoutRect(), {-1280 + 640 - 10, 360 - 10, 20, 20});
}

TEST_F(LayoutTest, PanelAlphaMultipliesEveryWidgetBelowIt) {
  GameObject* root = MakeRoot();
  auto* outer = MakeWidget<Panel>("Outer", root, {0, 0}, {0, 0});
  auto* inner = MakeWidget<Panel>("Inner", outer->gameObject(), {0, 0}, {0, 0});
  auto* label = MakeWidget<engine::Label>("Label", inner->gameObject(), {0, 0}, {10, 10});
  label->color = engine::Color(1, 0, 0, 0.8f);
  outer->alpha = 0.5f;
  inner->alpha = 0.5f;
  // Both panels multiply in, not just the direct parent: 0.8 * 0.5 * 0.5 = 0.2.
  EXPECT_FLOAT_EQ(label->finalColor().a, 0.2f);
  EXPECT_FLOAT_EQ(label->finalColor().r, 1.0f);
  // The label's own colour is untouched by the fade.
  EXPECT_FLOAT_EQ(label->color.a, 0.8f);
  outer->alpha = 0.0f;
  // A fully faded widget is left out of drawing but still counts as shown, so the two queries are
  // not interchangeable.
  EXPECT_FALSE(label->isDrawn());
  EXPECT_TRUE(label->isShown());
}

TEST_F(LayoutTest, DrawListIsBackToFrontAndOmitsHiddenWidgets) {
  GameObject* root = MakeRoot();
  auto* front = MakeWidget<Sprite>("Front", root, {0, 0}, {10, 10});
  auto* back = MakeWidget<Sprite>("Back", root, {0, 0}, {10, 10});
  auto* hidden = MakeWidget<Sprite>("Hidden", root, {0, 0}, {10, 10});
  auto* offObject = MakeWidget<Sprite>("Off", root, {0, 0}, {10, 10});
  front->depth = 5;
  back->depth = -1;
  // One switch turns off the component, the other the whole object; either keeps the widget out of
  // the list.
  hidden->SetEnabled(false);
  offObject->gameObject()->SetActive(false);
  std::vector<std::string> names;
  for (engine::Widget* widget : UISystem::Get().DrawList()) names.push_back(widget->name());
  EXPECT_EQ(names, (std::vector<std::string>{"Back", "Front"}));
  // Shown again, it takes its first place among equal depths.
  offObject->gameObject()->SetActive(true);
  offObject->depth = 5;
  names.clear();
  for (engine::Widget* widget : UISystem::Get().DrawList()) names.push_back(widget->name());
  EXPECT_EQ(names, (std::vector<std::string>{"Back", "Front", "Off"}));
  // A child draws above its parent and below the parent's later siblings, whatever its depth;
  // the topmost for a tap is the last drawn.
  auto* child = MakeWidget<Sprite>("Child", back->gameObject(), {0, 0}, {10, 10});
  // Compared across the whole tree, -100 would put Child before Back; depth ranks siblings only.
  child->depth = -100;
  child->isRaycastTarget = true;
  auto* panel = MakeWidget<Panel>("Panel", root, {0, 0}, {10, 10});
  panel->depth = 7;
  auto* caption = MakeWidget<Sprite>("Caption", panel->gameObject(), {0, 0}, {10, 10});
  caption->depth = -5;
  caption->isRaycastTarget = true;
  names.clear();
  for (engine::Widget* widget : UISystem::Get().DrawList()) names.push_back(widget->name());
  EXPECT_EQ(names, (std::vector<std::string>{"Back", "Child", "Front", "Off", "Panel", "Caption"}));
  EXPECT_EQ(UISystem::Get().HitTest(caption->screenRect().center()), caption);
}

TEST_F(LayoutTest, SpriteFillAmountIsClampedIntoUnitRange) {
  GameObject* root = MakeRoot();
  auto* sprite = MakeWidget<Sprite>("S", root, {0, 0}, {10, 10});
  // NaN fails both comparisons of an ordinary clamp and would pass through, so it needs a row of
  // its own.
  const std::vector<std::pair<float, float>> cases = {
      {0.25f, 0.25f}, {-1.0f, 0.0f}, {7.0f, 1.0f}, {std::nanf(""), 0.0f}};
  for (const auto& [given, expected] : cases) {
    SCOPED_TRACE(given);
    sprite->SetFillAmount(given);
    EXPECT_FLOAT_EQ(sprite->fillAmount(), expected);
  }
}

}  // namespace
}  // namespace engine_test
