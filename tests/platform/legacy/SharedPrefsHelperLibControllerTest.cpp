/*
 * Runs the preference reader on XML fixtures and on files made in a temporary folder, and records
 * what it hands to its callback. A test chooses the file path first, then fetches; the answer is
 * checked straight after the call, so the callback must have run by the time the fetch returns.
 * Bad, missing and empty files must still produce one answer, and the log tells the bad ones from
 * the missing one.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "platform/core/Application.h"
#include "platform/core/Log.h"
#include "platform/legacy/SharedPrefsHelperLibController.h"
#include "support/EngineFixture.h"

namespace engine {
namespace {

const std::string kFixtures = std::string(BRINE_FIXTURES_DIR) + "/legacy/";

// Keys and values arrive as two parallel lists, paired by index. The call counter separates an
// answer with no entries from no answer at all.
struct RecordingCallback : SharedPrefsHelperCallback {
  void onFetchedKeys(const std::vector<std::string>& keys,
                     const std::vector<std::string>& values) override {
    ++calls;
    receivedKeys = keys;
    receivedValues = values;
  }
  int calls = 0;
  std::vector<std::string> receivedKeys;
  std::vector<std::string> receivedValues;
};

class SharedPrefsHelperLibControllerTest : public engine_test::EngineFixture {
 protected:
  void SetUp() override {
    std::string pattern = (std::filesystem::temp_directory_path() / "brine-legacy-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    folder = pattern;
    Application::SetPersistentDataPath(folder);
  }
  void TearDown() override {
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
  }
  // The path is static state that outlasts this call, so it is set before each fetch. Sharing
  // ownership of the callback lets the test inspect it after the fetch.
  std::shared_ptr<RecordingCallback> Fetch(const std::string& path) {
    SharedPrefsHelperLibController::SetPreferencesFilePath(path);
    auto callback = std::make_shared<RecordingCallback>();
    SharedPrefsHelperLibController::FetchAllKeys(callback);
    return callback;
  }
  std::string folder;
};

TEST_F(SharedPrefsHelperLibControllerTest, ReadsEveryValueKindAsTextInFileOrder) {
  auto callback = Fetch(kFixtures + "all_kinds.xml");
  ASSERT_EQ(callback->calls, 1);
  // Percent sequences stay as they are in the delivered text, while markup characters arrive as
  // plain characters. Numbers and flags arrive as text too, so 9000000000 does not have to fit a
  // 32-bit integer.
  EXPECT_EQ(callback->receivedKeys,
            (std::vector<std::string>{"St%3Bsadlwpadoasp", "plainInt", "aLong", "aFloat", "aFlag",
                                      "escaped & text", "empty"}));
  EXPECT_EQ(callback->receivedValues, (std::vector<std::string>{"i%24240", "-12", "9000000000",
                                                                "0.5", "true", "a <b> \"c\"", ""}));
  EXPECT_TRUE(Log::Captured().empty());
}

TEST_F(SharedPrefsHelperLibControllerTest, BadFilesAnswerOnceWithNothingAndSaySo) {
  std::filesystem::create_directories(folder + "/a_directory.xml");
  std::ofstream(folder + "/zero_bytes.xml").close();
  // The explicit length of 7 is needed because the data starts with a zero byte; without it the
  // string would end there and the file would be empty.
  std::ofstream(folder + "/binary.xml", std::ios::binary) << std::string("\x00\xff\xfe<map", 7);
  struct Case {
    std::string path;
    const char* logged;
  };
  const Case cases[] = {
      {kFixtures + "malformed.xml", "malformed.xml"},
      {kFixtures + "wrong_root.xml", "expected <map>"},
      {folder + "/a_directory.xml", "not a regular file"},
      {folder + "/zero_bytes.xml", "zero_bytes.xml"},
      {folder + "/binary.xml", "binary.xml"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    // Clearing per case keeps a message from an earlier file from satisfying this one's check.
    Log::ClearCaptured();
    auto callback = Fetch(c.path);
    EXPECT_EQ(callback->calls, 1);
    EXPECT_TRUE(callback->receivedKeys.empty());
    EXPECT_TRUE(callback->receivedValues.empty());
    EXPECT_TRUE(Log::CapturedContains(c.logged));
  }
}

TEST_F(SharedPrefsHelperLibControllerTest, MissingFileIsAFreshInstallAndNotLogged) {
  auto callback = Fetch(folder + "/none.xml");
  EXPECT_EQ(callback->calls, 1);
  EXPECT_TRUE(callback->receivedKeys.empty());
  EXPECT_TRUE(Log::Captured().empty());

  auto empty = Fetch(kFixtures + "empty_map.xml");
  EXPECT_EQ(empty->calls, 1);
  EXPECT_TRUE(empty->receivedKeys.empty());
}

TEST_F(SharedPrefsHelperLibControllerTest, DefaultFileLivesInDataFolder) {
  SharedPrefsHelperLibController::SetPreferencesFilePath("");
  std::string expected = folder + "/shared_prefs/legacy.xml";
  EXPECT_EQ(SharedPrefsHelperLibController::PreferencesFilePath(), expected);
  // copy_file does not create parent folders, so this has to come first.
  std::filesystem::create_directories(folder + "/shared_prefs");
  std::filesystem::copy_file(kFixtures + "all_kinds.xml", expected);
  auto callback = std::make_shared<RecordingCallback>();
  SharedPrefsHelperLibController::FetchAllKeys(callback);
  // The fixture holds seven entries, so this count shows that the default path was really read.
  EXPECT_EQ(callback->receivedKeys.size(), 7u);
}

}  // namespace
}  // namespace engine
