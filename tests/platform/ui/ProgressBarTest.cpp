/*
 * Checks that a progress bar clamps its value, resizes its foreground sprite to match and reports
 * real changes only. The fixture builds a bar with a fill sprite attached, and the tests drive it
 * through SetValue() and read back the value, the fill's size and the recorded notifications.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "UiTestScene.h"
#include "platform/ui/ProgressBar.h"
#include "platform/ui/Sprite.h"
#include "support/EngineFixture.h"

namespace engine_test {
namespace {

using engine::ProgressBar;
using engine::Sprite;

// Counts the change hook, as a gauge subclass would.
class CountingBar : public ProgressBar {
 public:
  int hookCalls = 0;

 protected:
  void OnValueChanged(float /*value*/) override { ++hookCalls; }
};

class ProgressBarTest : public EngineFixture {
 protected:
  ProgressBarTest() {
    engine::GameObject* root = MakeRoot();
    bar_ = MakeWidget<CountingBar>("Bar", root, {0, 0}, {300, 20});
    fill_ = MakeWidget<Sprite>("Fill", bar_->gameObject(), {0, 0}, {280, 16});
    fill_->anchor = engine::UIAnchor::kLeft;
    // Anchor and pivot both sit on the left edge, so a change of width moves only the right end.
    fill_->pivot = {0, 0.5f};
    bar_->foreground = fill_;
  }

  CountingBar* bar_ = nullptr;
  Sprite* fill_ = nullptr;
};

TEST_F(ProgressBarTest, ValueIsClampedIntoUnitRangeAndTheForegroundFollowsIt) {
  struct Case {
    float given;
    float expected;
  };
  // The order matters: the fill drops to 0 and must then return to 280, so the full width cannot
  // be derived from the current one.
  const std::vector<Case> cases = {
      {0.3f, 0.3f},
      {119.5f / 120.0f, 119.5f / 120.0f},
      {-0.01f, 0.0f},
      {1.5f, 1.0f},
      {-std::numeric_limits<float>::infinity(), 0.0f},
      {std::numeric_limits<float>::infinity(), 1.0f},
      {std::nanf(""), 0.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.given);
    bar_->SetValue(c.given);
    EXPECT_FLOAT_EQ(bar_->value(), c.expected);
    EXPECT_FLOAT_EQ(fill_->size.x, 280.0f * c.expected);
  }
  // The foreground shrinks towards the bar's left edge.
  bar_->SetValue(0.5f);
  EXPECT_FLOAT_EQ(fill_->layoutRect().x, -150.0f);
  EXPECT_FLOAT_EQ(fill_->layoutRect().width, 140.0f);
}

// Of four calls, 0.5 and 2.0 (clamped to 1) change the value. The registered callback and the
// virtual hook must each see exactly those two.
TEST_F(ProgressBarTest, ChangeHooksRunOnlyWhenTheClampedValueChanges) {
  std::vector<float> heard;
  bar_->AddOnChange([&](float value) { heard.push_back(value); });
  bar_->SetValue(0.5f);
  bar_->SetValue(0.5f);
  bar_->SetValue(2.0f);
  // Already full after clamping: no change to report.
  bar_->SetValue(3.0f);
  EXPECT_EQ(heard, (std::vector<float>{0.5f, 1.0f}));
  EXPECT_EQ(bar_->hookCalls, 2);
}

}  // namespace
}  // namespace engine_test
