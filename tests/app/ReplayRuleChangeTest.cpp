// The fixtures as regression tests of the rules: with one rule changed (every creature swims a
// tenth faster, as an edit of the gameplay scene's values would make it), the replay of a
// recorded battle no longer matches, and it names the first frame whose state hash differs: the
// first one kept after a creature first swam at its speed (a creature only does so running,
// towards the orca or away from it).
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "app/CommandLine.h"
#include "app/ReplaySession.h"
#include "enemies/Enemy.h"
#include "gamedata/Constants.h"
#include "platform/core/Component.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/replay/ReplayFile.h"
#include "scenes/GamePlaySceneBuilder.h"

namespace {

using brine::Constants;

// Notes the first frame at whose end a creature is running. It sits on an object of the scene
// and changes nothing: the state hash sees objects, not their components.
class RunningWatcher : public engine::Component {
 public:
  explicit RunningWatcher(int* firstRunningFrame) : firstRunningFrame_(firstRunningFrame) {}

 protected:
  void LateUpdate() override {
    if (*firstRunningFrame_ != 0) return;
    for (engine::GameObject* root : engine::Engine::Current().activeScene().GetRootGameObjects()) {
      for (brine::Enemy* enemy : root->GetComponentsInChildren<brine::Enemy>()) {
        if (enemy->state == Constants::EnemyState::kEnemyRunning) {
          *firstRunningFrame_ = engine::Time::frameCount();
          return;
        }
      }
    }
  }

 private:
  int* firstRunningFrame_;
};

TEST(ReplayRuleChangeTest, FasterCreaturesMakeTheBattleFixtureDifferFromTheFirstHashAfterOneRan) {
  const std::string fixture =
      (std::filesystem::path(BRINE_FIXTURES_DIR) / "replays" / "battle.rec").string();
  engine::ReplayFile file;
  std::string error;
  ASSERT_TRUE(engine::ReplayFile::Read(fixture, "", &file, &error)) << error;

  brine::CommandLineOptions options;
  options.replayPath = fixture;
  options.isHeadless = true;
  int builtFrame = 0;
  int changed = 0;
  int firstRunningFrame = 0;
  testing::internal::CaptureStdout();
  const int status = brine::ReplaySession::Play(options, [&](const std::string& scene) {
    if (scene != brine::GamePlaySceneBuilder::kSceneName || builtFrame != 0) return;
    builtFrame = engine::Time::frameCount();
    const auto roots = engine::Engine::Current().activeScene().GetRootGameObjects();
    for (engine::GameObject* root : roots) {
      for (brine::Enemy* enemy : root->GetComponentsInChildren<brine::Enemy>(true)) {
        enemy->speed = enemy->speed * 11 / 10;
        ++changed;
      }
    }
    roots.front()->AddComponent<RunningWatcher>(&firstRunningFrame);
  });
  std::fflush(stdout);
  const std::string output = testing::internal::GetCapturedStdout();

  ASSERT_GT(changed, 0) << "the gameplay scene holds no creature";
  ASSERT_GT(builtFrame, 0);
  EXPECT_EQ(status, 1) << output;
  ASSERT_GT(firstRunningFrame, builtFrame) << "no creature of the battle ever ran";
  // Running at the end of a frame, it swims at its speed from the fixed steps of the next.
  const auto firstAfter = file.hashes.upper_bound(firstRunningFrame);
  ASSERT_NE(firstAfter, file.hashes.end());
  EXPECT_NE(output.find("DIFFERS from the recording, first at frame " +
                        std::to_string(firstAfter->first) + "\n"),
            std::string::npos)
      << "the battle began at frame " << builtFrame << ", a creature first ran at frame "
      << firstRunningFrame << "\n"
      << output;
}

}  // namespace
