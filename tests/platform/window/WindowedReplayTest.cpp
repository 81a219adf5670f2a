// A session played in a real (offscreen) window, through SDL's event queue, with uneven frame
// times, a trip to the background and a window whose shape is not the headless default, replays
// headless to the same world.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <string>

#include "WindowTestSupport.h"
#include "platform/core/Application.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/input/Input.h"
#include "platform/input/InputSystem.h"
#include "platform/rendering/Camera.h"
#include "platform/replay/ReplayFile.h"
#include "platform/replay/ReplayPlayer.h"
#include "platform/replay/ReplayRecorder.h"
#include "platform/window/SdlEventPusher.h"
#include "platform/window/WindowedRunner.h"
#include "support/EngineFixture.h"

namespace {

namespace fs = std::filesystem;

// Swims while W is held and the game is in the foreground, faster through a wider camera: the
// world depends on the window's input, its focus and its shape.
class Swimmer : public engine::Component {
 public:
  engine::Camera* camera = nullptr;

 protected:
  void Update() override {
    if (engine::Application::isPaused() || !engine::Input::GetKey(engine::KeyCode::W)) return;
    engine::Vector3 p = transform()->position();
    p.z += camera->aspect * engine::Time::deltaTime();
    transform()->SetPosition(p);
  }
};

class WindowedReplayTest : public engine_test::EngineFixture {
 protected:
  WindowedReplayTest() : EngineFixture(engine::EngineOptions{.isHeadless = false}) {}

  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "brine-window-replay-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    folder = pattern;
  }
  void TearDown() override { fs::remove_all(folder); }

  engine::GameObject* BuildScene() {
    engine::GameObject* swimmer = nullptr;
    LoadScene("Sea", [&swimmer] {
      engine::GameObject* eye = engine::GameObject::Create("Camera");
      engine::Camera* camera = eye->AddComponent<engine::Camera>();
      swimmer = engine::GameObject::Create("Swimmer");
      swimmer->AddComponent<Swimmer>()->camera = camera;
    });
    return swimmer;
  }

  fs::path folder;
};

TEST_F(WindowedReplayTest, AWindowedSessionReplaysHeadlessToTheSameWorld) {
  auto window = engine_test::MakeOffscreenWindow(320, 240);
  ASSERT_NE(window, nullptr) << "offscreen window unavailable";
  const std::string path = (folder / "window.rec").string();
  engine::GameObject* swimmer = BuildScene();
  engine::Vector3 recorded;
  {
    engine::WindowedRunner runner(*window, engine(), false);
    auto& input = engine().GetSystem<engine::InputSystem>();
    engine::ReplayFile::Header header;
    header.buildVersion = "test";
    header.isVariableFrameTime = true;
    header.windowWidth = window->width();
    header.windowHeight = window->height();
    auto recorder = std::make_unique<engine::ReplayRecorder>(input.TakeSource(), path, header);
    engine::ReplayRecorder* raw = recorder.get();
    input.SetSource(std::move(recorder));
    for (int frame = 1; frame <= 150; ++frame) {
      if (frame == 10) engine::SdlEventPusher::PushKey(engine::KeyCode::W, true);
      if (frame == 60) engine::SdlEventPusher::PushFocusLost();
      // Back in front; the key is pressed again after the focus loss let it go.
      if (frame == 80) {
        engine::Application::SetPaused(false);
        engine::SdlEventPusher::PushKey(engine::KeyCode::W, true);
      }
      if (frame == 120) engine::SdlEventPusher::PushKey(engine::KeyCode::W, false);
      runner.RunOneFrame(1.0 / 50.0 + 0.003 * (frame % 7));
    }
    raw->Finish();
    recorded = swimmer->transform()->position();
    // The window's source goes before the window.
    input.SetSource(nullptr);
  }
  ASSERT_GT(recorded.z, 1.0f) << "the window's key never reached the game";

  engine::ReplayFile file;
  std::string error;
  ASSERT_TRUE(engine::ReplayFile::Read(path, "test", &file, &error)) << error;
  EXPECT_FALSE(file.pauses.empty()) << "the trip to the background is recorded";
  RestartEngine(engine::EngineOptions{.isHeadless = true});
  swimmer = BuildScene();
  auto& input = engine().GetSystem<engine::InputSystem>();
  input.SetSource(std::make_unique<engine::ReplayPlayer>(file, true));
  auto& player = static_cast<engine::ReplayPlayer&>(*input.source());
  for (int frame = 1; frame <= file.FrameCount(); ++frame) {
    engine().RunFrame(player.FrameSeconds(frame));
  }
  const engine::ReplayPlayer::Result result = player.Finish();
  EXPECT_TRUE(result.isMatch()) << "first differing frame " << result.firstDifferingFrame;
  EXPECT_TRUE(result.hasFinalHash);
  EXPECT_EQ(swimmer->transform()->position().z, recorded.z);
}

}  // namespace
