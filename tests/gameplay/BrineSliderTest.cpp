// The stamina bar as a countdown gauge: draining, clamped damage, a single empty event, the
// handler list, and the fixed display.
#include <gtest/gtest.h>

#include <vector>

#include "gameplay/BrineSlider.h"
#include "platform/core/GameObject.h"
#include "platform/ui/ProgressBar.h"
#include "support/EngineFixture.h"

namespace brine {
namespace {

// Puts a bar and a slider on one object in a loaded scene and counts how often the slider reports
// empty.
class BrineSliderTest : public engine_test::EngineFixture {
 protected:
  void SetUp() override {
    LoadScene("Bar", [this] {
      engine::GameObject* object = engine::GameObject::Create("Bar");
      bar = object->AddComponent<engine::ProgressBar>();
      slider = object->AddComponent<BrineSlider>();
    });
    // Subscribed only after the load, because the scene callback is what sets the slider pointer.
    slider->SliderEmpty.Add([this] { ++emptied; });
  }

  // One engine frame of exactly dt seconds, so UpdateSlider sees that frame time.
  void UpdateWithFrame(double dt) {
    // The frame only sets the frame time; the drain comes from the explicit call after it. Were
    // the slider drained by the frame as well, the first test would lose 1.0 from 120 instead of
    // 0.5.
    engine().RunFrame(dt);
    slider->UpdateSlider();
  }

  engine::ProgressBar* bar = nullptr;
  BrineSlider* slider = nullptr;
  int emptied = 0;
};

TEST_F(BrineSliderTest, DrainsByTheFrameTimeAndShowsTheFraction) {
  slider->Init(120.0f);
  UpdateWithFrame(0.25);
  UpdateWithFrame(0.25);
  EXPECT_FLOAT_EQ(slider->changingVal, 119.5f);
  EXPECT_FLOAT_EQ(bar->value(), 119.5f / 120.0f);
  EXPECT_EQ(emptied, 0);
}

TEST_F(BrineSliderTest, DamageBeyondTheValueLeavesZeroAndTheNextUpdateEmptiesOnce) {
  slider->Init(120.0f);
  slider->changingVal = 30.0f;
  // Damage of 50 on 30 stops at 0, not -20, and raises nothing. The event belongs to UpdateSlider
  // alone.
  slider->UpdateSliderValue(50.0f);
  EXPECT_FLOAT_EQ(slider->changingVal, 0.0f);
  EXPECT_EQ(emptied, 0);
  UpdateWithFrame(0.1);
  // The countdown itself isn't clamped: 0 less 0.1 is about -0.1, while the bar shows 0.
  EXPECT_LT(slider->changingVal, 0.0f);
  EXPECT_FLOAT_EQ(bar->value(), 0.0f);
  EXPECT_EQ(emptied, 1);
  // Clearing this flag is what keeps later updates from draining further or raising the event
  // again.
  EXPECT_FALSE(slider->canUpdateSlider);
  float after = slider->changingVal;
  UpdateWithFrame(0.1);
  UpdateWithFrame(0.1);
  EXPECT_FLOAT_EQ(slider->changingVal, after);
  EXPECT_EQ(emptied, 1);
}

TEST_F(BrineSliderTest, IdleBeforeInitAndANewInitRestartsFromFull) {
  UpdateWithFrame(0.5);
  EXPECT_EQ(emptied, 0);
  slider->Init(1.0f);
  UpdateWithFrame(0.3);
  UpdateWithFrame(0.3);
  UpdateWithFrame(0.3);
  // The value runs 0.7, 0.4, 0.1, -0.2, so only this fourth update crosses zero.
  UpdateWithFrame(0.3);
  EXPECT_EQ(emptied, 1);
  // Init must set the flag again as well as the value, or a gauge that has once emptied would stay
  // frozen.
  slider->Init(10.0f);
  EXPECT_FLOAT_EQ(slider->changingVal, 10.0f);
  EXPECT_TRUE(slider->canUpdateSlider);
}

TEST_F(BrineSliderTest, HandlersRunInSubscriptionOrderAndUnsubscribedOnesAreSkipped) {
  std::vector<int> calls;
  auto first = slider->SliderEmpty.Add([&] { calls.push_back(1); });
  slider->SliderEmpty.Add([&] { calls.push_back(2); });
  slider->SliderEmpty.Raise();
  EXPECT_EQ(calls, (std::vector<int>{1, 2}));
  slider->SliderEmpty.Remove(first);
  calls.clear();
  slider->SliderEmpty.Raise();
  EXPECT_EQ(calls, (std::vector<int>{2}));
}

TEST_F(BrineSliderTest, HandlerRemovingALaterOneDuringTheRaiseStopsItBeingCalled) {
  std::vector<int> calls;
  // Declared ahead of the first handler, which captures it by reference and so sees the id
  // assigned further down.
  BrineSliderEvent::SubscriptionId second = 0;
  slider->SliderEmpty.Add([&] {
    calls.push_back(1);
    slider->SliderEmpty.Remove(second);
  });
  second = slider->SliderEmpty.Add([&] { calls.push_back(2); });
  slider->SliderEmpty.Raise();
  // A raise that walked a copy of the list taken beforehand would still call the removed handler.
  EXPECT_EQ(calls, (std::vector<int>{1}));
}

TEST_F(BrineSliderTest, SetValueShowsAFixedFractionWithoutTouchingTheCountdown) {
  slider->Init(120.0f);
  slider->SetValue(3, 10);
  EXPECT_FLOAT_EQ(bar->value(), 0.3f);
  // The fixed display writes to the bar only, so a running countdown keeps its value and its
  // maximum.
  EXPECT_FLOAT_EQ(slider->changingVal, 120.0f);
  EXPECT_FLOAT_EQ(slider->maxValue, 120.0f);
  // A zero maximum would divide by zero.
  slider->SetValue(3, 0);
  EXPECT_FLOAT_EQ(bar->value(), 0.0f);
}

}  // namespace
}  // namespace brine
