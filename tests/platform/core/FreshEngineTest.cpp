// Two engines one after the other in one process: everything the first changed through the
// static facades is gone in the second, without a single reset call.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/core/Application.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Time.h"
#include "platform/image/Resources.h"
#include "platform/net/Reachability.h"
#include "platform/services/AdSdkA.h"
#include "platform/services/AdSdkB.h"
#include "platform/services/Services.h"
#include "platform/storage/PlayerPrefs.h"

namespace engine {
namespace {

// Returns an empty string if mkdtemp fails, which the test asserts against before it starts an
// engine.
std::string MakeFolder() {
  std::string pattern = (std::filesystem::temp_directory_path() / "brine-fresh-XXXXXX").string();
  return mkdtemp(pattern.data()) != nullptr ? pattern : std::string();
}

// What a first engine changes, and what a fresh one must show instead.
struct Observed {
  // The starting values up to showSeconds differ from what a fresh engine must show, so a field
  // that Observe left unfilled would fail its check instead of passing by chance. The last two
  // fields are compared between the two engines.
  int frameCount = -1;
  float timeScale = -1.0f;
  bool hasScene = true;
  std::string activeScene = "?";
  RuntimePlatform platform = RuntimePlatform::kIPhone;
  bool isQuitRequested = true;
  bool isPaused = true;
  bool hasStoredKey = true;
  std::string backendUrl = "?";
  bool isReachable = false;
  bool hasResource = true;
  bool isAdSdkInitialized = true;
  float showSeconds = -1.0f;
  int firstObjectId = -1;
  float firstDraw = -1.0f;
};

// Observing also changes the engine: it sets the data path, creates an object and draws a random
// number. It therefore has to come first in each engine, or the object ids and draws of the two
// could not be compared.
Observed Observe(const std::string& dataFolder) {
  Observed seen;
  seen.frameCount = Time::frameCount();
  seen.timeScale = Time::timeScale();
  seen.hasScene = SceneManager::HasScene("First");
  seen.activeScene = SceneManager::GetActiveSceneName();
  seen.platform = Application::platform();
  seen.isQuitRequested = Application::isQuitRequested();
  seen.isPaused = Application::isPaused();
  // Set ahead of the key lookup. The engines get different folders, so finding the key in the
  // second would point to a store carried over from the first.
  Application::SetPersistentDataPath(dataFolder);
  seen.hasStoredKey = PlayerPrefs::HasKey("meat");
  seen.backendUrl = Services::backendUrl();
  seen.isReachable = Reachability::isReachable();
  seen.hasResource = Resources::LoadText("Notes").has_value();
  seen.isAdSdkInitialized = AdSdkA::isInitialized();
  seen.showSeconds = AdSdkB::defaultShowSeconds();
  seen.firstObjectId = GameObject::Create("Probe")->instanceId();
  seen.firstDraw = Random::value();
  return seen;
}

TEST(FreshEngineTest, ASecondEngineStartsAsAFreshProcessWithoutAnyReset) {
  Log::SetEchoToStderr(false);
  const std::string first = MakeFolder();
  const std::string second = MakeFolder();
  ASSERT_FALSE(first.empty());
  ASSERT_FALSE(second.empty());
  Observed fresh;
  {
    // The enclosing block ends this engine before the next one is constructed, so the two never
    // exist together.
    Engine engine;
    fresh = Observe(first);
    // Everything a run could leave behind.
    Time::SetTimeScale(0.5f);
    SceneManager::RegisterScene("First", [] { GameObject::Create("Thing"); });
    ASSERT_TRUE(engine.LoadSceneNow("First"));
    engine.Step(5);
    Application::SetPlatform(RuntimePlatform::kAndroid);
    Application::Quit();
    Application::SetPaused(true);
    PlayerPrefs::Open(first);
    PlayerPrefs::SetInt("meat", 42);
    Services::SetBackendUrl("http://127.0.0.1:9");
    Reachability::Force(NetworkReachability::kNotReachable);
    Resources::RegisterText("Notes", "kept?");
    AdSdkA::Initialize("1234567", false);
    AdSdkB::SetDefaultShowSeconds(0.1f);
    Random::InitState(99);
    // Reseeding and drawing once moves the generator away from its starting state, so a generator
    // that survived would give a different firstDraw.
    Random::value();
    // Uses up object ids, so that a counter that outlived the engine would show in firstObjectId.
    for (int i = 0; i < 20; ++i) GameObject::Create("More");
    // Only the five stepped frames count; loading the scene at once added none.
    EXPECT_EQ(Time::frameCount(), 5);
    // Confirms that the key was really stored, without which its absence in the second engine
    // would prove nothing.
    EXPECT_TRUE(PlayerPrefs::HasKey("meat"));
  }
  Engine next;
  const Observed again = Observe(second);
  EXPECT_EQ(again.frameCount, 0);
  EXPECT_EQ(again.timeScale, 1.0f);
  EXPECT_FALSE(again.hasScene);
  EXPECT_EQ(again.activeScene, "");
  EXPECT_EQ(again.platform, RuntimePlatform::kDesktop);
  EXPECT_FALSE(again.isQuitRequested);
  EXPECT_FALSE(again.isPaused);
  EXPECT_FALSE(again.hasStoredKey) << "the first engine's store is still open";
  EXPECT_EQ(again.backendUrl, "");
  EXPECT_TRUE(again.isReachable);
  EXPECT_FALSE(again.hasResource);
  EXPECT_FALSE(again.isAdSdkInitialized);
  EXPECT_EQ(again.showSeconds, 5.0f);
  // The same as in the first engine before it changed anything: a fresh start, not a reset to
  // some other state.
  EXPECT_EQ(again.firstObjectId, fresh.firstObjectId);
  EXPECT_EQ(again.firstDraw, fresh.firstDraw);
  EXPECT_EQ(fresh.frameCount, 0);
  EXPECT_FALSE(fresh.hasStoredKey);
  // The store is closed before the folders are removed, so that it is not left open on a deleted
  // folder.
  PlayerPrefs::Close();
  std::error_code ignored;
  std::filesystem::remove_all(first, ignored);
  std::filesystem::remove_all(second, ignored);
  // Turns the echo back on for tests that run later in the same process.
  Log::SetEchoToStderr(true);
}

}  // namespace
}  // namespace engine
