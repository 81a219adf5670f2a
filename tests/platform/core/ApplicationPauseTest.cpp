/*
 * Checks how a change of the paused state travels from Application to components. PauseListener
 * registers a handler by name and stores each flag it is sent, so a test steps frames around
 * SetPaused and compares the stored sequence with the expected one. The second test leaves one
 * engine paused and checks that its successor starts unpaused and announces nothing.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/core/Application.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "support/EngineFixture.h"

namespace engine_test {
namespace {

using engine::Application;
using engine::GameObject;

class PauseListener : public engine::Component {
 public:
  PauseListener() { RegisterMethod("OnApplicationPause", &PauseListener::OnApplicationPause); }
  void OnApplicationPause(bool paused) { heard.push_back(paused); }
  std::vector<bool> heard;
};

using ApplicationPauseTest = EngineFixture;

// Guards the background/foreground announcement the ads facade relies on to reload its ads: once
// per change, to active objects (children and the kept scene included), never to inactive ones.
TEST_F(ApplicationPauseTest, EachChangeIsAnnouncedOnceToActiveObjects) {
  auto* root = GameObject::Create("Root")->AddComponent<PauseListener>();
  GameObject* child = GameObject::Create("Child");
  child->transform()->SetParent(root->transform());
  auto* childListener = child->AddComponent<PauseListener>();
  auto* kept = GameObject::Create("Kept")->AddComponent<PauseListener>();
  engine::Object::DontDestroyOnLoad(kept->gameObject());
  auto* hidden = GameObject::Create("Hidden")->AddComponent<PauseListener>();
  // Deactivated before the first frame, so it is inactive at both changes and has to hear neither.
  hidden->gameObject()->SetActive(false);

  Step(2);
  Application::SetPaused(true);
  // Three frames pass while paused: an announcement made per frame instead of per change would add
  // more than one true.
  Step(3);
  Application::SetPaused(false);
  Step(1);

  const std::vector<bool> expected = {true, false};
  EXPECT_EQ(root->heard, expected);
  EXPECT_EQ(childListener->heard, expected);
  EXPECT_EQ(kept->heard, expected);
  EXPECT_TRUE(hidden->heard.empty());
}

TEST_F(ApplicationPauseTest, ANewEngineStartsInTheForeground) {
  Application::SetPaused(true);
  RestartEngine();
  EXPECT_FALSE(Application::isPaused());
  auto* listener = GameObject::Create("Listener")->AddComponent<PauseListener>();
  Step(2);
  EXPECT_TRUE(listener->heard.empty());
}

}  // namespace
}  // namespace engine_test
