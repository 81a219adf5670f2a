/*
 * Runs `--reset-progress` as a child process on a temporary data folder and checks what was moved,
 * what stayed and what the player was told. The fixture fills the folder with a store, an older
 * save and a cache file; Reset feeds the answer through a file, and ResetFolder finds where the
 * save went. TreeBytes shows that a refused reset changed no file. A refusal exits with 1, while a
 * finished reset and a folder with nothing to reset both exit with 0.
 */
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>

#include "BrineProcess.h"
#include "gamedata/Controller.h"
#include "platform/storage/PlayerPrefs.h"
#include "support/EngineFixture.h"

namespace {

namespace fs = std::filesystem;
using brine::Controller;
using brine_app_test::RunBrine;
using engine::PlayerPrefs;

// Every file under folder with its bytes.
std::map<std::string, std::string> TreeBytes(const fs::path& folder) {
  std::map<std::string, std::string> files;
  for (const auto& entry : fs::recursive_directory_iterator(folder)) {
    // Only regular files are recorded, so an empty folder leaves no trace in the map; the tests
    // look for a reset folder separately through ResetFolder.
    if (!entry.is_regular_file()) continue;
    std::ifstream in(entry.path(), std::ios::binary);
    files[fs::relative(entry.path(), folder).string()] =
        std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  return files;
}

// `brine --reset-progress` run as a player would: on a real save, answering on standard input.
class ProgressResetTest : public engine_test::EngineFixture {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "brine-reset-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    folder = pattern;
    PlayerPrefs::Open(folder.string());
    PlayerPrefs::SetInt(Controller::currencyKey, 777);
    // The child process is to move this file, so it must not be open here any more.
    PlayerPrefs::Close();
    fs::create_directories(folder / "shared_prefs");
    std::ofstream(folder / "shared_prefs" / "legacy.xml") << "<map/>";
    // Stands for the caches: a reset must leave it in place, and it alone does not count as a
    // save.
    std::ofstream(folder / "MoreGames.plist") << "cache";
  }
  void TearDown() override {
    PlayerPrefs::Close();
    fs::remove_all(folder);
  }

  // Runs the reset with input as the answer line; an empty input is a bare Enter. The answer file
  // lies beside the data folder, not in it, so it cannot disturb the TreeBytes comparisons.
  brine_app_test::ProcessResult Reset(const std::string& input, const std::string& extra = "") {
    const std::string answer = folder.string() + ".answer";
    std::ofstream(answer) << input << "\n";
    auto result =
        RunBrine("--reset-progress --data-dir " + folder.string() + " " + extra + " < " + answer);
    fs::remove(answer);
    return result;
  }

  // Returns the first entry whose name starts with "reset-", or an empty path if there is none.
  // Directory order is unspecified, so the result is only definite while at most one such folder
  // exists.
  fs::path ResetFolder() const {
    for (const auto& entry : fs::directory_iterator(folder)) {
      if (entry.path().filename().string().rfind("reset-", 0) == 0) return entry.path();
    }
    return {};
  }

  fs::path folder;
};

TEST_F(ProgressResetTest, AnythingButYesKeepsTheSaveUntouched) {
  const auto before = TreeBytes(folder);
  // "yess" and "Y es" are near misses: a check of the first letter or of a prefix would wrongly
  // accept them.
  for (const char* answer : {"", "n", "no", "yess", "Y es"}) {
    SCOPED_TRACE(answer);
    const auto result = Reset(answer);
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_NE(result.output.find("[y/N]"), std::string::npos) << result.output;
    EXPECT_NE(result.output.find("progress kept"), std::string::npos) << result.output;
    EXPECT_EQ(TreeBytes(folder), before);
    EXPECT_TRUE(ResetFolder().empty());
  }
}

// The old save is moved, not deleted: moving it back brings the progress back. Caches stay.
TEST_F(ProgressResetTest, YesMovesTheSaveAsideWhereItCanBeRestored) {
  for (const char* how : {"answer", "--yes"}) {
    SCOPED_TRACE(how);
    const bool isFlag = std::string(how) == "--yes";
    // The flag case sends an empty answer, which on its own would refuse the reset, so only --yes
    // can make it go through.
    const auto result = isFlag ? Reset("", "--yes") : Reset("y");
    ASSERT_EQ(result.exitCode, 0) << result.output;
    const fs::path aside = ResetFolder();
    ASSERT_FALSE(aside.empty());
    EXPECT_NE(result.output.find(aside.string()), std::string::npos) << result.output;
    EXPECT_FALSE(fs::exists(folder / PlayerPrefs::kFileName));
    EXPECT_FALSE(fs::exists(folder / "shared_prefs"));
    EXPECT_TRUE(fs::exists(folder / "MoreGames.plist"));
    EXPECT_TRUE(fs::exists(aside / "shared_prefs" / "legacy.xml"));
    // Opening the moved folder as a data folder shows that the save is still usable there, not
    // merely present.
    PlayerPrefs::Open(aside.string());
    EXPECT_EQ(PlayerPrefs::GetInt(Controller::currencyKey), 777);
    // The store must be closed before its files are renamed below.
    PlayerPrefs::Close();
    // Put it back for the next case.
    for (const auto& entry : fs::directory_iterator(aside)) {
      fs::rename(entry.path(), folder / entry.path().filename());
    }
    // fs::remove deletes a folder only when it is empty and throws otherwise. With it gone, the
    // next case's ResetFolder cannot find this one's folder.
    fs::remove(aside);
  }
}

// The data folder is found the same way as for play: --data-dir, else BRINE_DATA_DIR.
TEST_F(ProgressResetTest, BrineDataDirNamesTheFolderUnlessDataDirIsGiven) {
  const fs::path other = folder.string() + "-other";
  fs::create_directories(other);
  setenv("BRINE_DATA_DIR", folder.c_str(), 1);
  // The variable names the folder with the save and the option an empty one. "Nothing to reset"
  // for the empty one, with the store still in place, shows which of the two was used.
  const auto named = RunBrine("--reset-progress --yes --data-dir " + other.string());
  EXPECT_EQ(named.exitCode, 0) << named.output;
  EXPECT_NE(named.output.find(other.string() + "; nothing to reset"), std::string::npos)
      << named.output;
  EXPECT_TRUE(fs::exists(folder / PlayerPrefs::kFileName)) << "--data-dir wins";

  setenv("BRINE_DATA_DIR", folder.c_str(), 1);
  const auto fromEnvironment = RunBrine("--reset-progress --yes");
  // The environment belongs to the whole test process and is inherited by its children, so the
  // variable is cleared before other tests start the game.
  unsetenv("BRINE_DATA_DIR");
  fs::remove_all(other);
  EXPECT_EQ(fromEnvironment.exitCode, 0) << fromEnvironment.output;
  EXPECT_FALSE(fs::exists(folder / PlayerPrefs::kFileName));
  EXPECT_FALSE(ResetFolder().empty());
}

TEST_F(ProgressResetTest, NoSaveMeansNothingToDo) {
  // Both the store and the older save have to go, since the reset moves either of them. The cache
  // file stays behind.
  fs::remove(folder / PlayerPrefs::kFileName);
  fs::remove_all(folder / "shared_prefs");
  const auto result = Reset("y");
  EXPECT_EQ(result.exitCode, 0);
  EXPECT_NE(result.output.find("nothing to reset"), std::string::npos) << result.output;
  EXPECT_TRUE(ResetFolder().empty());
}

}  // namespace
