/*
 * Checks how saved preference text travels from a file in the persistent data folder to a
 * component method that is found by object name and method name. Each test gets its own temporary
 * folder, set as the data path before the bridge runs. The receiver stores each delivery, so the
 * tests can tell an empty delivery from none at all.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/core/Application.h"
#include "platform/core/Component.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/legacy/IOSPrefsBridge.h"
#include "support/EngineFixture.h"

namespace engine {
namespace {

class DeliveryReceiver : public Component {
 public:
  // The registered string is the name the bridge delivers to; renaming it alone would cut the
  // receiver off.
  DeliveryReceiver() { RegisterMethod("FetchediOSPrefs", &DeliveryReceiver::Receive); }
  void Receive(const std::string& text) { received.push_back(text); }
  std::vector<std::string> received;
};

class IOSPrefsBridgeTest : public engine_test::EngineFixture {
 protected:
  void SetUp() override {
    // mkdtemp overwrites the X characters in place, so it needs a writable buffer, and folder is
    // copied only afterwards.
    std::string pattern = (std::filesystem::temp_directory_path() / "brine-ios-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    folder = pattern;
    Application::SetPersistentDataPath(folder);
  }
  void TearDown() override {
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
  }
  std::string folder;
};

TEST_F(IOSPrefsBridgeTest, SendsFileTextOnceToObjectNamedBrinePlayerPrefs) {
  auto* receiver = GameObject::Create("BrinePlayerPrefs")->AddComponent<DeliveryReceiver>();
  struct Case {
    const char* name;
    bool writeFile;
    std::string content;
    std::string delivered;
  };
  const Case cases[] = {
      {"missing file", false, "", ""},
      {"keys and values", true, "a~b^1~2", "a~b^1~2"},
      {"trailing line break", true, "a^1\r\n", "a^1"},
      {"empty file", true, "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::filesystem::remove(folder + "/legacy_ios_prefs.txt");
    // The temporary stream is destroyed at the end of this statement, which flushes and closes the
    // file before FetchAll reads it.
    if (c.writeFile) std::ofstream(folder + "/legacy_ios_prefs.txt") << c.content;
    receiver->received.clear();
    IOSPrefsBridge::FetchAll();
    // Comparing with a one-element list also checks the count: a missing or empty file still
    // causes exactly one delivery, of empty text.
    EXPECT_EQ(receiver->received, std::vector<std::string>{c.delivered});
  }
  EXPECT_TRUE(Log::Captured().empty());
}

TEST_F(IOSPrefsBridgeTest, UnreadableFileDeliversEmptyTextAndLogs) {
  auto* receiver = GameObject::Create("BrinePlayerPrefs")->AddComponent<DeliveryReceiver>();
  // A directory with the file's name exists but cannot be read as text, which sets this case apart
  // from a missing file: it must be logged.
  std::filesystem::create_directories(folder + "/legacy_ios_prefs.txt");
  IOSPrefsBridge::FetchAll();
  EXPECT_EQ(receiver->received, std::vector<std::string>{""});
  EXPECT_TRUE(Log::CapturedContains("not read"));
}

TEST_F(IOSPrefsBridgeTest, NoReceiverIsLoggedNotFatal) {
  IOSPrefsBridge::FetchAll();
  EXPECT_TRUE(Log::CapturedContains("no object named BrinePlayerPrefs"));
}

}  // namespace
}  // namespace engine
