/*
 * Checks that `--print-progress` reports a save correctly and changes nothing on disk. Tests build
 * a data folder in some state (played, absent, damaged, or left by a killed game), run the
 * executable on it as a child process and look for expected text in its output. FolderBytes
 * snapshots taken before and after the run must be equal, so the snapshot has to come after the
 * last write to the folder. One test instead calls ProgressReport::ReadFolder in this process
 * while the store is still open.
 */
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "BrineProcess.h"
#include "app/ProgressReport.h"
#include "gamedata/Constants.h"
#include "gamedata/Controller.h"
#include "platform/storage/PlayerPrefs.h"
#include "support/EngineFixture.h"
#include "support/KillProcess.h"

namespace {

namespace fs = std::filesystem;
using brine::Controller;
using brine_app_test::FolderBytes;
using brine_app_test::RunBrine;
using engine::PlayerPrefs;

// Gives each test a fresh temporary folder to use as data folder. The store behind PlayerPrefs is
// shared by the whole process, so a test that opens it must not leave it open for the next one.
class PrintProgressTest : public engine_test::EngineFixture {
 protected:
  void SetUp() override {
    // mkdtemp overwrites the XXXXXX in place, so it needs a mutable string, and folder is set from
    // pattern only after the call.
    std::string pattern = (fs::temp_directory_path() / "brine-print-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    folder = pattern;
  }
  void TearDown() override {
    // ReportReadsTheFileTheEngineStoreWrites ends with its store open; it is closed before its
    // files are removed.
    PlayerPrefs::Close();
    fs::remove_all(folder);
  }

  // A played save: upgraded stats, meat, kills of three kinds, two adventures done, one boss
  // and two family members, member 2 only under the key of an older save.
  void WriteKnownSave() {
    // The values are picked to be told apart in the output: the three upgrade prices 400, 100 and
    // 200 are expected as levels 3, 1 and 2, and the kills 7, 11 and 1 add up to the expected
    // total of 19.
    PlayerPrefs::Open(folder.string());
    PlayerPrefs::SetString(Controller::firstRunKey, Controller::firstRunMarker);
    PlayerPrefs::SetInt(Controller::strengthKey, 32);
    PlayerPrefs::SetInt(Controller::strengthUpgradePrice, 400);
    PlayerPrefs::SetInt(Controller::speedKey, 15);
    PlayerPrefs::SetInt(Controller::speedUpgradePrice, 100);
    PlayerPrefs::SetInt(Controller::staminaKey, 240);
    PlayerPrefs::SetInt(Controller::staminaUpgradePrice, 200);
    PlayerPrefs::SetInt(Controller::currencyKey, 1234);
    PlayerPrefs::SetInt(Controller::totalCurrencyKey, 5678);
    // Counter numbers: shark 5, clown fish 9, dolphin 2.
    PlayerPrefs::SetInt(Controller::KillCounterKey(5), 7);
    PlayerPrefs::SetInt(Controller::KillCounterKey(9), 11);
    PlayerPrefs::SetInt(Controller::KillCounterKey(2), 1);
    PlayerPrefs::SetInt(Controller::AdventureKey(1), 3);
    PlayerPrefs::SetInt(Controller::AdventureKey(2), 3);
    // What -1 means depends on the key: an unlocked adventure without stars here, a beaten boss or
    // a found family member below. Adventure 4 and family member 4 are left unwritten to cover the
    // locked and not found defaults.
    PlayerPrefs::SetInt(Controller::AdventureKey(3), -1);
    PlayerPrefs::SetInt(Controller::BossKey(Controller::sharkBossKey), -1);
    PlayerPrefs::SetInt(Controller::FamilyMemberKey(1), -1);
    PlayerPrefs::SetInt(Controller::FamilyMemberKey(3), 0);
    PlayerPrefs::SetInt(Controller::LegacyFamilyMemberKey(2), -1);
    // Closed before the caller takes its snapshot, so that no later write of this process can show
    // up as a change made by the report.
    PlayerPrefs::Close();
  }

  fs::path folder;
};

TEST_F(PrintProgressTest, KnownSaveIsPrintedAndItsFilesKeepEveryByte) {
  WriteKnownSave();
  const auto filesBefore = FolderBytes(folder);
  // Makes sure the snapshot holds the store; otherwise the comparison at the end would say nothing
  // about it.
  ASSERT_EQ(filesBefore.count(brine::ProgressReport::kStoreFileName), 1u);

  const auto result = RunBrine("--print-progress --data-dir " + folder.string());
  EXPECT_EQ(result.exitCode, 0);
  // The newline ending each text pins the end of the number: "kills Shark 7\n" does not match a
  // count of 70. Turtle has no counter in the save and must still be listed with 0.
  for (const char* line :
       {"strength 32 (level 3, next upgrade 400)\n", "speed 15 (level 1, next upgrade 100)\n",
        "stamina 240 (level 2, next upgrade 200)\n", "meat 1234\n", "total meat 5678\n",
        "total kills 19\n", "kills ClownFish 11\n", "kills Shark 7\n", "kills Dolphin 1\n",
        "kills Turtle 0\n", "adventure 1: 3 stars\n", "adventure 3: unlocked, 0 stars\n",
        "adventure 4: locked\n", "boss shark: beaten\n", "boss orca: not beaten\n",
        "family member 1: found\n", "family member 2: found\n", "family member 3: not found\n",
        "family member 4: not found\n"}) {
    EXPECT_NE(result.output.find(line), std::string::npos) << "missing: " << line << result.output;
  }
  // The older family key was read, not migrated: the store gained no key.
  EXPECT_EQ(FolderBytes(folder), filesBefore);
}

TEST_F(PrintProgressTest, MissingStorePrintsAFreshInstallAndCreatesNothing) {
  const fs::path absent = folder / "never-played";
  const auto result = RunBrine("--print-progress --data-dir " + absent.string());
  EXPECT_EQ(result.exitCode, 0);
  EXPECT_NE(result.output.find("fresh install"), std::string::npos) << result.output;
  // With no store both the value and the price read as 0, not as the starting values of a new
  // game, and the level printed for them is -2.
  EXPECT_NE(result.output.find("strength 0 (level -2, next upgrade 0)\n"), std::string::npos);
  EXPECT_NE(result.output.find("total kills 0\n"), std::string::npos);
  // The first adventure is open on any save, even none.
  EXPECT_NE(result.output.find("adventure 1: unlocked, 0 stars\n"), std::string::npos);
  EXPECT_NE(result.output.find("adventure 2: locked\n"), std::string::npos);
  // Naming a data folder that does not exist must not create it, neither the folder nor a store in
  // it.
  EXPECT_FALSE(fs::exists(absent));
  // An existing empty folder stays empty too.
  EXPECT_EQ(RunBrine("--print-progress --data-dir " + folder.string()).exitCode, 0);
  EXPECT_TRUE(FolderBytes(folder).empty());
}

TEST_F(PrintProgressTest, DamagedStoreIsReportedAndLeftWhereItIs) {
  {
    // The inner scope closes the stream, so all 4096 bytes are on disk before the snapshot reads
    // them.
    std::ofstream garbage(folder / brine::ProgressReport::kStoreFileName, std::ios::binary);
    garbage << std::string(4096, '\x5a');
  }
  const auto filesBefore = FolderBytes(folder);
  const auto result = RunBrine("--print-progress --data-dir " + folder.string());
  // A damaged store fails with 1, while a missing one counts as a fresh install and exits with 0.
  EXPECT_EQ(result.exitCode, 1);
  EXPECT_NE(result.output.find("damaged"), std::string::npos) << result.output;
  // The game sets a damaged store aside when it opens it; a report must not.
  EXPECT_EQ(FolderBytes(folder), filesBefore);
}

TEST_F(PrintProgressTest, ReportReadsTheFileTheEngineStoreWrites) {
  PlayerPrefs::Open(folder.string());
  // Ties the report's own file name to the one the engine uses. If they drifted apart, the report
  // would look for the wrong file and take a played save for a fresh install.
  EXPECT_EQ(fs::path(PlayerPrefs::FilePath()).filename(), brine::ProgressReport::kStoreFileName);
  PlayerPrefs::SetInt(Controller::currencyKey, 42);
  // A store still open in another process keeps its last writes in the WAL file.
  const auto report = brine::ProgressReport::ReadFolder(folder.string());
  // The source is checked besides the value, to show that 42 came from the store file.
  EXPECT_EQ(report.source, brine::ProgressReport::Source::kStoreFile);
  EXPECT_EQ(report.meat, 42);
}

// A save a game left when it was killed: the main file, a WAL holding the last writes and the
// shared-memory index.
void WriteKilledSave(const fs::path& where, int32_t meat) {
  // This process lets go of its own store first. The callback below never calls
  // PlayerPrefs::Close, because an orderly close would let SQLite fold the WAL into the main file
  // and delete it.
  PlayerPrefs::Close();
  ASSERT_TRUE(engine_test::RunAndKill([&] {
    PlayerPrefs::Open(where.string());
    PlayerPrefs::SetString(Controller::firstRunKey, Controller::firstRunMarker);
    PlayerPrefs::SetInt(Controller::currencyKey, meat);
  }));
  // Without a WAL left behind, the tests built on this save would pass without covering the killed
  // game at all.
  ASSERT_TRUE(fs::exists(where / (std::string(brine::ProgressReport::kStoreFileName) + "-wal")));
}

TEST_F(PrintProgressTest, SaveOfAKilledGameIsReadWithItsWalAndEveryFileKeepsEveryByte) {
  // The four cases combine index present or absent with folder writable or read-only. SQLite
  // normally reads a WAL through the shared-memory index and creates a missing one, which a
  // read-only folder does not allow.
  const struct {
    const char* name;
    bool hasShm;
    bool isReadOnly;
  } cases[] = {{"as the game left it", true, false},
               {"without a shared-memory index", false, false},
               {"in a read-only folder", true, true},
               {"in a read-only folder without a shared-memory index", false, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case has its own folder, so no files carry over. The names contain spaces, hence the
    // quotes around the path in the arguments.
    const fs::path where = folder / c.name;
    WriteKilledSave(where, 777);
    if (!c.hasShm)
      fs::remove(where / (std::string(brine::ProgressReport::kStoreFileName) + "-shm"));
    const auto filesBefore = FolderBytes(where);
    const std::string arguments = "--print-progress --data-dir '" + where.string() + "'";
    const auto result =
        c.isReadOnly ? brine_app_test::RunInReadOnlyFolder(where, arguments) : RunBrine(arguments);
    EXPECT_EQ(result.exitCode, 0) << result.output;
    // The meat was the last value written before the kill, so finding 777 shows that the WAL was
    // read along with the main file.
    EXPECT_NE(result.output.find("meat 777\n"), std::string::npos) << result.output;
    EXPECT_EQ(FolderBytes(where), filesBefore) << "not even the shared-memory index changed";
  }
}

TEST_F(PrintProgressTest, StoreEndedBeforeItsFirstValuesIsAFreshInstall) {
  // What a game leaves when it is killed after creating its store and before its table existed.
  fs::copy_file(std::string(BRINE_FIXTURES_DIR) + "/storage/empty-schema.sqlite3",
                folder / brine::ProgressReport::kStoreFileName);
  // Both passes share one folder and the order matters: the first sees the main file alone, the
  // second adds the WAL beside it.
  for (bool hasWal : {false, true}) {
    SCOPED_TRACE(hasWal ? "with an empty WAL" : "main file only");
    if (hasWal) {
      // The unnamed stream creates a file of zero bytes and closes it at the end of the statement.
      std::ofstream(folder / (std::string(brine::ProgressReport::kStoreFileName) + "-wal"));
    }
    const auto filesBefore = FolderBytes(folder);
    const auto result = RunBrine("--print-progress --data-dir " + folder.string());
    EXPECT_EQ(result.exitCode, 0) << result.output;
    EXPECT_NE(result.output.find("holds no progress yet (a fresh install"), std::string::npos)
        << result.output;
    EXPECT_EQ(result.output.find("damaged"), std::string::npos) << result.output;
    EXPECT_EQ(FolderBytes(folder), filesBefore);
  }
}

TEST_F(PrintProgressTest, EmptyMainFileBesideAWalIsReportedDamagedAndTheWalStays) {
  WriteKilledSave(folder, 777);
  // Cuts the main file to zero bytes while the WAL keeps its contents. Unlike the store without a
  // table above, this must be reported as damage and exit with 1, not pass as a fresh install.
  fs::resize_file(folder / brine::ProgressReport::kStoreFileName, 0);
  const auto filesBefore = FolderBytes(folder);
  const auto result = RunBrine("--print-progress --data-dir " + folder.string());
  EXPECT_EQ(result.exitCode, 1);
  EXPECT_NE(result.output.find("less than one page"), std::string::npos) << result.output;
  EXPECT_EQ(FolderBytes(folder), filesBefore) << "SQLite would have deleted the WAL";
}

}  // namespace
