// The looping background figure: the order of its animations, the waits from the scene's lengths
// or the clips' own, and bad scene values that stop the loop instead of spinning.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "menus/MainModel.h"
#include "platform/animation/Animation.h"
#include "platform/animation/AnimationClip.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "support/EngineFixture.h"

namespace brine {
namespace {

// Runs the figure through real frames and watches its index, the playing clip and the pending
// SwitchAnimation call.
class MainModelTest : public engine_test::EngineFixture {
 protected:
  // Clips "Swim" (1.5 s) and "Jump" (0.75 s) on the figure's model child.
  MainModel* MakeModel(std::vector<std::string> names, std::vector<float> lengths) {
    MainModel* made = nullptr;
    LoadScene("Menu", [&] {
      engine::GameObject* object = engine::GameObject::Create("Orca");
      engine::GameObject* body = engine::GameObject::Create("Model");
      body->transform()->SetParent(object->transform(), false);
      auto* animation = body->AddComponent<engine::Animation>();
      animation->playAutomatically = false;
      animation->AddClip(
          std::make_shared<engine::AnimationClip>("Swim", 1.5f, engine::WrapMode::kLoop));
      animation->AddClip(
          std::make_shared<engine::AnimationClip>("Jump", 0.75f, engine::WrapMode::kLoop));
      // The component sits on the parent while the animation is on the child, so anim has to be
      // found below the model's own object.
      made = object->AddComponent<MainModel>();
      made->animNames = std::move(names);
      made->animLengths = std::move(lengths);
    });
    // One frame lets the model start; the tests expect the first animation to be playing when they
    // get it.
    Step();
    return made;
  }

  // Steps in small frames and records the time of every change of index.
  std::vector<double> SwitchTimes(MainModel* model, double seconds) {
    std::vector<double> times;
    int last = model->index;
    // Times are counted in frames of 1/60 s, so 5 s are 300 steps. A switch is seen at the end of
    // its frame, which is why the tests compare with a tolerance of 0.04 s, a little over two
    // frames.
    const int frames = static_cast<int>(seconds * 60.0);
    for (int frame = 1; frame <= frames; ++frame) {
      Step();
      if (model->index != last) {
        times.push_back(frame / 60.0);
        last = model->index;
      }
    }
    return times;
  }
};

TEST_F(MainModelTest, OneNameReplaysForever) {
  MainModel* model = MakeModel({"Swim"}, {2.0f});
  EXPECT_EQ(model->index, 0);
  EXPECT_TRUE(model->anim->IsPlaying("Swim"));
  // Long enough for four waits of 2 s. With a single name the next index is again 0, and another
  // switch must still be pending at the end.
  StepSeconds(9.0);
  EXPECT_EQ(model->index, 0);
  EXPECT_TRUE(model->anim->IsPlaying("Swim"));
  EXPECT_TRUE(model->IsInvoking("SwitchAnimation"));
}

TEST_F(MainModelTest, FixedLengthThenClipLengthThenBackToTheFirst) {
  MainModel* model = MakeModel({"Swim", "Jump"}, {2.0f, MainModel::kClipLength});
  // Switches are due at 2.0, 2.75 and 4.75 s; the fourth, at 5.5 s, falls outside the 5 s, so
  // exactly three are recorded.
  const std::vector<double> times = SwitchTimes(model, 5.0);
  // Switch to Jump after 2 s, back to Swim 0.75 s later, to Jump again 2 s after that.
  ASSERT_EQ(times.size(), 3u);
  EXPECT_NEAR(times[0], 2.0, 0.04);
  EXPECT_NEAR(times[1] - times[0], 0.75, 0.04);
  EXPECT_NEAR(times[2] - times[1], 2.0, 0.04);
  EXPECT_EQ(model->index, 1);
  EXPECT_TRUE(model->anim->IsPlaying("Jump"));
}

TEST_F(MainModelTest, CrossFadesIntoTheNextAnimation) {
  MainModel* model = MakeModel({"Swim", "Jump"}, {1.0f, 1.0f});
  // Stops about 0.05 s after the switch at 1 s, in the middle of the fade, when both clips play
  // and Swim has already lost weight.
  StepSeconds(1.05);
  ASSERT_EQ(model->index, 1);
  EXPECT_TRUE(model->anim->IsPlaying("Swim"));
  EXPECT_LT(model->anim->GetState("Swim")->weight, 1.0f);
  // Now at 1.55 s the fade is over, and the switch back to Swim at 2 s has not come yet.
  StepSeconds(0.5);
  EXPECT_FALSE(model->anim->IsPlaying("Swim"));
  EXPECT_TRUE(model->anim->IsPlaying("Jump"));
}

TEST_F(MainModelTest, MissingLengthUsesTheClipsOwn) {
  // No lengths at all: Jump lasts its own 0.75 s, and Swim would then hold until 2.25 s, so one
  // switch fits into the second.
  MainModel* model = MakeModel({"Jump", "Swim"}, {});
  const std::vector<double> times = SwitchTimes(model, 1.0);
  ASSERT_EQ(times.size(), 1u);
  EXPECT_NEAR(times[0], 0.75, 0.04);
}

TEST_F(MainModelTest, BadSceneValuesStopTheLoopWithALogLine) {
  struct Case {
    std::vector<std::string> names;
    std::vector<float> lengths;
    const char* logged;
  };
  // The first row has nothing to play; the second names a clip that the figure does not have.
  const std::vector<Case> cases = {
      {{}, {}, "no animation names"},
      {{"Dive"}, {MainModel::kClipLength}, "unknown animation 'Dive'"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.logged);
    // Emptied for each case, so a line logged by an earlier one cannot satisfy the check.
    engine::Log::ClearCaptured();
    MainModel* model = MakeModel(c.names, c.lengths);
    EXPECT_TRUE(engine::Log::CapturedContains(c.logged));
    EXPECT_FALSE(model->IsInvoking("SwitchAnimation"));
    // Time passes after the failed start to show that no late switch moves the index.
    StepSeconds(1.0);
    EXPECT_EQ(model->index, 0);
  }
}

}  // namespace
}  // namespace brine
