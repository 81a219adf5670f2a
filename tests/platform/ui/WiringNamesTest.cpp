// The UI's ways of calling a method by name check the name against the target's registry when
// they are wired, so a misspelt name fails where it is written, not on a click or a tween's end
// that may never come in a test.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "UiTestScene.h"
#include "platform/core/Log.h"
#include "platform/ui/Button.h"
#include "platform/ui/Joystick.h"
#include "platform/ui/Tween.h"
#include "support/AssertCatcher.h"
#include "support/EngineFixture.h"

namespace engine_test {
namespace {

using engine::GameObject;

class WiringNamesTest : public EngineFixture {};

TEST_F(WiringNamesTest, AMisspeltNameIsCaughtWhereItIsWiredAndTheRightOnePasses) {
  struct Case {
    const char* what;
    std::function<void(MessageRecorder*, const std::string&)> wire;
    const char* rightName;
    const char* error;
  };
  const Case cases[] = {
      {"click handler on a component",
       [](MessageRecorder* target, const std::string& name) {
         GameObject::Create("Button")->AddComponent<engine::Button>()->AddOnClick(target, name);
       },
       "Clicked", "is not a method of 'Handler'"},
      {"tween completion",
       [](MessageRecorder* target, const std::string& name) {
         engine::Tween::MoveTo(GameObject::Create("Panel"), {1.0f, 0.0f, 0.0f}, 0.5f,
                               engine::EaseType::kLinear, target->gameObject(), name);
       },
       "MovementComplete", "registered no method"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto* target = GameObject::Create("Handler")->AddComponent<MessageRecorder>();
    AssertCatcher caught;
    engine::Log::ClearCaptured();
    c.wire(target, c.rightName);
    EXPECT_EQ(caught.failures(), 0);
    c.wire(target, std::string(c.rightName) + "d");
    EXPECT_EQ(caught.failures(), 1);
    EXPECT_TRUE(engine::Log::CapturedContains(c.error));
  }
}

// A receiver that hears only some of the stick's messages.
class HalfListener : public engine::Component {
 public:
  HalfListener() { RegisterMethod(engine::Joystick::kMoveMessage, &HalfListener::Move); }
  void Move(const engine::MovingJoystick&) {}
};

TEST_F(WiringNamesTest, AJoystickReceiverMustHearAllThreeMessagesWhenTheSceneIsBuilt) {
  AssertCatcher caught;
  LoadScene("Stick", [] {
    GameObject* root = MakeRoot();
    auto* stick = MakeWidget<engine::Joystick>("Joystick", root, {}, {200.0f, 200.0f});
    stick->receiver = GameObject::Create("GameController");
    stick->receiver->AddComponent<HalfListener>();
    // Without a receiver nothing is sent, and nothing is required.
    MakeWidget<engine::Joystick>("Spare", root, {}, {200.0f, 200.0f});
  });
  EXPECT_EQ(caught.failures(), 1);
  EXPECT_TRUE(engine::Log::CapturedContains(
      "'UIRoot/Joystick': engine::Joystick.receiver (hearing On_JoystickMoveStart) is not set"));
  EXPECT_TRUE(engine::Log::CapturedContains("receiver (hearing On_JoystickMoveEnd)"));
  EXPECT_FALSE(engine::Log::CapturedContains("receiver (hearing On_JoystickMove)"));
  EXPECT_FALSE(engine::Log::CapturedContains("Spare"));
}

}  // namespace
}  // namespace engine_test
