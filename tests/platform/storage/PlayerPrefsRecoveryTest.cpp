// Crash and damage: the store's promises that only a real killed process or a real damaged file
// can show.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "TempFolder.h"
#include "platform/core/Log.h"
#include "platform/storage/PlayerPrefs.h"
#include "support/EngineFixture.h"
#include "support/KillProcess.h"

namespace engine {
namespace {

constexpr int kValueCount = 200;

std::string Key(int i) { return "key" + std::to_string(i); }

using engine_test::RunAndKill;

std::vector<char> ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<char>(std::istreambuf_iterator<char>(in), {});
}

void WriteBytes(const std::string& path, const std::vector<char>& bytes, std::streamoff at = 0) {
  std::fstream out(path, std::ios::binary | std::ios::in | std::ios::out);
  if (!out) out.open(path, std::ios::binary | std::ios::out);
  out.seekp(at);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

bool EndsWith(const std::string& text, const std::string& end) {
  return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

// Set-aside store files in folder, without their WAL, journal and shared-memory companions.
std::vector<std::string> AsideFiles(const std::string& folder) {
  std::vector<std::string> found;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    std::string name = entry.path().filename().string();
    if (name.rfind("prefs.sqlite3.damaged-", 0) != 0) continue;
    if (EndsWith(name, "-wal") || EndsWith(name, "-shm") || EndsWith(name, "-journal")) continue;
    found.push_back(entry.path().string());
  }
  return found;
}

// While it lives, the store's files cannot grow past their sizes now: every write beyond their
// ends fails as it does on a full disk.
class FullDisk {
 public:
  explicit FullDisk(const std::string& folder) {
    std::uintmax_t largest = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
      if (entry.is_regular_file()) largest = std::max(largest, entry.file_size());
    }
    getrlimit(RLIMIT_FSIZE, &before_);
    rlimit full = before_;
    full.rlim_cur = largest;
    previousHandler_ = std::signal(SIGXFSZ, SIG_IGN);
    isFull_ = setrlimit(RLIMIT_FSIZE, &full) == 0;
  }
  ~FullDisk() {
    setrlimit(RLIMIT_FSIZE, &before_);
    std::signal(SIGXFSZ, previousHandler_);
  }
  FullDisk(const FullDisk&) = delete;
  FullDisk& operator=(const FullDisk&) = delete;

  bool isFull() const { return isFull_; }

 private:
  rlimit before_{};
  void (*previousHandler_)(int) = nullptr;
  bool isFull_ = false;
};

// The store belongs to the fixture's engine, which starts with none open: an open connection
// must never cross a fork.
class PlayerPrefsRecoveryTest : public engine_test::EngineFixture {
 protected:
  void SetUp() override { ASSERT_FALSE(folder.path().empty()); }
  void TearDown() override { PlayerPrefs::Close(); }

  TempFolder folder;
};

TEST_F(PlayerPrefsRecoveryTest, EveryReturnedWriteSurvivesSigkill) {
  for (bool isPowerLossDurable : {false, true}) {
    SCOPED_TRACE(isPowerLossDurable ? "synchronous FULL" : "synchronous NORMAL");
    TempFolder trial;
    PlayerPrefs::SetPowerLossDurable(isPowerLossDurable);
    ASSERT_TRUE(RunAndKill([&] {
      PlayerPrefs::Open(trial.path());
      for (int i = 0; i < kValueCount; ++i) {
        PlayerPrefs::SetInt(Key(i), i * 7 - 3);
        PlayerPrefs::SetString("s" + Key(i), "value " + std::to_string(i));
      }
    }));
    PlayerPrefs::Open(trial.path());
    for (int i = 0; i < kValueCount; ++i) {
      ASSERT_EQ(PlayerPrefs::GetInt(Key(i), INT32_MIN), i * 7 - 3) << Key(i);
      ASSERT_EQ(PlayerPrefs::GetString("s" + Key(i)), "value " + std::to_string(i)) << Key(i);
    }
    EXPECT_TRUE(PlayerPrefs::CheckIntegrity());
    EXPECT_FALSE(Log::CapturedContains("damaged"));
    PlayerPrefs::Close();
  }
  PlayerPrefs::SetPowerLossDurable(false);
}

TEST_F(PlayerPrefsRecoveryTest, KillInsideTransactionLandsNoneOfItsWrites) {
  ASSERT_TRUE(RunAndKill([&] {
    PlayerPrefs::Open(folder.path());
    PlayerPrefs::SetInt("committed", 1);
    PlayerPrefs::Transaction([] {
      for (int i = 0; i < kValueCount; ++i) PlayerPrefs::SetInt(Key(i), i);
      raise(SIGKILL);
    });
  }));
  PlayerPrefs::Open(folder.path());
  EXPECT_EQ(PlayerPrefs::GetInt("committed"), 1);
  for (int i = 0; i < kValueCount; ++i) ASSERT_FALSE(PlayerPrefs::HasKey(Key(i))) << Key(i);
  EXPECT_TRUE(PlayerPrefs::CheckIntegrity());
}

TEST_F(PlayerPrefsRecoveryTest, KillRightAfterTransactionKeepsAllOfIt) {
  ASSERT_TRUE(RunAndKill([&] {
    PlayerPrefs::Open(folder.path());
    PlayerPrefs::Transaction([] {
      for (int i = 0; i < kValueCount; ++i) PlayerPrefs::SetInt(Key(i), i);
      PlayerPrefs::SetString("marker", "first run done");
    });
  }));
  PlayerPrefs::Open(folder.path());
  EXPECT_EQ(PlayerPrefs::GetString("marker"), "first run done");
  for (int i = 0; i < kValueCount; ++i) ASSERT_EQ(PlayerPrefs::GetInt(Key(i), -1), i) << Key(i);
}

TEST_F(PlayerPrefsRecoveryTest, GarbageFileIsSetAsideUnchangedAndStoreStartsEmpty) {
  std::string path = folder / "prefs.sqlite3";
  std::vector<char> garbage;
  for (int i = 0; i < 5000; ++i) garbage.push_back(static_cast<char>((i * 37 + 11) % 251));
  WriteBytes(path, garbage);
  std::vector<char> walBytes(100, 'w');
  WriteBytes(path + "-wal", walBytes);

  PlayerPrefs::Open(folder.path());

  EXPECT_TRUE(Log::CapturedContains(path)) << "the log names the damaged file";
  EXPECT_FALSE(PlayerPrefs::isInMemory());
  std::vector<std::string> aside = AsideFiles(folder.path());
  ASSERT_EQ(aside.size(), 1u);
  std::string asideMain = aside[0];
  // The WAL belongs to the damaged file: it moves along under the matching name.
  EXPECT_FALSE(std::filesystem::exists(path + "-wal") &&
               std::filesystem::file_size(path + "-wal") == walBytes.size());
  EXPECT_EQ(ReadBytes(asideMain), garbage);
  EXPECT_EQ(ReadBytes(asideMain + "-wal"), walBytes);

  EXPECT_FALSE(PlayerPrefs::HasKey("anything"));
  PlayerPrefs::SetInt("fresh", 4);
  PlayerPrefs::Close();
  PlayerPrefs::Open(folder.path());
  EXPECT_EQ(PlayerPrefs::GetInt("fresh"), 4);
  EXPECT_EQ(ReadBytes(asideMain), garbage) << "the set-aside copy is never touched again";
}

TEST_F(PlayerPrefsRecoveryTest, DamagedPagesBehindAValidHeaderAreSetAside) {
  PlayerPrefs::Open(folder.path());
  for (int i = 0; i < kValueCount; ++i) PlayerPrefs::SetString(Key(i), std::string(100, 'x'));
  // The last connection closing folds the WAL into the main file.
  PlayerPrefs::Close();
  std::string path = folder / "prefs.sqlite3";
  ASSERT_GT(std::filesystem::file_size(path), 3 * 4096u);
  WriteBytes(path, std::vector<char>(4096, '\x5a'), 4096);
  std::vector<char> damaged = ReadBytes(path);

  PlayerPrefs::Open(folder.path());

  EXPECT_TRUE(Log::CapturedContains(path));
  std::vector<std::string> aside = AsideFiles(folder.path());
  ASSERT_EQ(aside.size(), 1u);
  EXPECT_EQ(ReadBytes(aside[0]), damaged);
  EXPECT_FALSE(PlayerPrefs::HasKey(Key(0)));
  PlayerPrefs::SetInt("fresh", 1);
  EXPECT_TRUE(PlayerPrefs::CheckIntegrity());
}

TEST_F(PlayerPrefsRecoveryTest, RepeatedDamageNeverOverwritesAnEarlierAsideCopy) {
  std::string path = folder / "prefs.sqlite3";
  for (char fill : {'a', 'b', 'c'}) {
    WriteBytes(path, std::vector<char>(2048, fill));
    PlayerPrefs::Open(folder.path());
    PlayerPrefs::Close();
    // Overwrite the fresh store with the next damaged content.
    std::filesystem::remove(path);
    std::filesystem::remove(path + "-wal");
    std::filesystem::remove(path + "-shm");
  }
  std::vector<std::string> aside = AsideFiles(folder.path());
  ASSERT_EQ(aside.size(), 3u);
  std::vector<char> firsts;
  for (const std::string& file : aside) firsts.push_back(ReadBytes(file).at(0));
  std::sort(firsts.begin(), firsts.end());
  EXPECT_EQ(firsts, (std::vector<char>{'a', 'b', 'c'}));
}

// SQLite deletes the WAL of a zero-page main file as soon as anything opens it, even a
// read-only check, and rolls a journal back into whatever main file is there; the writes they
// hold would be gone without a word.
TEST_F(PlayerPrefsRecoveryTest, MainFileShorterThanAPageBesideAWalOrJournalIsSetAsideUnopened) {
  const struct {
    const char* name;
    size_t mainBytes;
    const char* companion;
  } cases[] = {{"empty file beside a WAL", 0, "-wal"},
               {"partial page beside a WAL", 100, "-wal"},
               {"empty file beside a journal", 0, "-journal"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TempFolder trial;
    const std::string path = trial / "prefs.sqlite3";
    ASSERT_TRUE(RunAndKill([&] {
      PlayerPrefs::Open(trial.path());
      PlayerPrefs::SetInt("meat", 777);
    }));
    ASSERT_TRUE(std::filesystem::exists(path + "-wal"));
    std::vector<char> main = ReadBytes(path);
    main.resize(c.mainBytes);
    std::filesystem::resize_file(path, c.mainBytes);
    if (std::string(c.companion) == "-journal") {
      std::filesystem::rename(path + "-wal", path + "-journal");
    }
    const std::vector<char> companion = ReadBytes(path + c.companion);
    ASSERT_FALSE(companion.empty());
    Log::ClearCaptured();

    PlayerPrefs::Open(trial.path());

    EXPECT_TRUE(Log::CapturedContains("less than one page")) << "the log says why";
    const std::vector<std::string> warnings = PlayerPrefs::Warnings();
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find("set aside"), std::string::npos) << warnings[0];
    std::vector<std::string> aside = AsideFiles(trial.path());
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_EQ(ReadBytes(aside[0]), main);
    EXPECT_EQ(ReadBytes(aside[0] + c.companion), companion) << "the companion moved along whole";
    EXPECT_FALSE(PlayerPrefs::HasKey("meat"));
    EXPECT_FALSE(PlayerPrefs::hasLostWrites());
    PlayerPrefs::SetInt("fresh", 1);
    PlayerPrefs::Close();
  }
}

TEST_F(PlayerPrefsRecoveryTest, AnUnusableFolderIsAWarningAndEveryWriteCountsAsLost) {
  const std::string file = folder / "not-a-folder";
  WriteBytes(file, std::vector<char>(3, 'x'));
  PlayerPrefs::Open(file + "/save");
  EXPECT_TRUE(PlayerPrefs::isInMemory());
  EXPECT_TRUE(PlayerPrefs::hasLostWrites());
  const std::vector<std::string> warnings = PlayerPrefs::Warnings();
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_NE(warnings[0].find("memory only"), std::string::npos) << warnings[0];
  // Nothing stored there is said to have been saved.
  bool isCounted = false;
  EXPECT_TRUE(PlayerPrefs::Transaction([] { PlayerPrefs::SetInt("meat", 5); }));
  PlayerPrefs::AfterCommit([&isCounted] { isCounted = true; });
  EXPECT_FALSE(isCounted);
  PlayerPrefs::Open(folder.path());
  EXPECT_TRUE(PlayerPrefs::Warnings().empty()) << "a store opened again starts afresh";
  EXPECT_FALSE(PlayerPrefs::hasLostWrites());
}

// The disk fills up in the middle of a run's save. The transaction fails and says so, none of
// it lands, what was stored before reads back whole, and once there is room again the store
// saves as before.
TEST_F(PlayerPrefsRecoveryTest, AFullDiskFailsTheTransactionAndKeepsWhatWasStored) {
  PlayerPrefs::Open(folder.path());
  ASSERT_TRUE(PlayerPrefs::Transaction([] {
    for (int i = 0; i < kValueCount; ++i) PlayerPrefs::SetInt(Key(i), i * 3);
  }));
  bool isCommitted = true;
  bool isCounted = false;
  {
    FullDisk full(folder.path());
    ASSERT_TRUE(full.isFull());
    isCommitted = PlayerPrefs::Transaction([&] {
      for (int i = 0; i < kValueCount; ++i) {
        PlayerPrefs::SetInt(Key(i), -1);
        PlayerPrefs::SetString("big" + Key(i), std::string(4096, 'x'));
      }
      PlayerPrefs::AfterCommit([&isCounted] { isCounted = true; });
    });
  }
  EXPECT_FALSE(isCommitted);
  EXPECT_FALSE(isCounted);
  EXPECT_TRUE(PlayerPrefs::hasLostWrites());
  ASSERT_FALSE(PlayerPrefs::Warnings().empty());
  EXPECT_NE(PlayerPrefs::Warnings()[0].find("may not be saved"), std::string::npos)
      << PlayerPrefs::Warnings()[0];
  PlayerPrefs::Close();
  PlayerPrefs::Open(folder.path());
  for (int i = 0; i < kValueCount; ++i) {
    ASSERT_EQ(PlayerPrefs::GetInt(Key(i), INT32_MIN), i * 3) << Key(i);
    ASSERT_FALSE(PlayerPrefs::HasKey("big" + Key(i))) << Key(i);
  }
  EXPECT_TRUE(PlayerPrefs::CheckIntegrity());
  EXPECT_TRUE(PlayerPrefs::Transaction([] { PlayerPrefs::SetInt("after", 1); }));
  PlayerPrefs::Close();
  PlayerPrefs::Open(folder.path());
  EXPECT_EQ(PlayerPrefs::GetInt("after"), 1);
}

// A game started on a full disk cannot even make the store's shared-memory index. That says
// nothing against the save: it stays where it is, byte for byte, the game keeps its progress in
// memory and says so, and the next start with room again reads the save as it was.
TEST_F(PlayerPrefsRecoveryTest, AGameStartedOnAFullDiskLeavesTheSaveWhereItIs) {
  PlayerPrefs::Open(folder.path());
  PlayerPrefs::SetInt("meat", 777);
  PlayerPrefs::Close();
  const std::vector<char> saved = ReadBytes(folder / "prefs.sqlite3");
  {
    FullDisk full(folder.path());
    ASSERT_TRUE(full.isFull());
    PlayerPrefs::Open(folder.path());
    EXPECT_TRUE(PlayerPrefs::isInMemory());
    EXPECT_TRUE(PlayerPrefs::hasLostWrites());
    const std::vector<std::string> warnings = PlayerPrefs::Warnings();
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find("memory only"), std::string::npos) << warnings[0];
    PlayerPrefs::Close();
  }
  EXPECT_TRUE(AsideFiles(folder.path()).empty()) << "a sound save was set aside as damaged";
  EXPECT_EQ(ReadBytes(folder / "prefs.sqlite3"), saved);
  PlayerPrefs::Open(folder.path());
  EXPECT_EQ(PlayerPrefs::GetInt("meat"), 777);
}

// Another game holding the write lock past the busy timeout: the transaction cannot start, and
// its writes must not land one by one outside it.
TEST_F(PlayerPrefsRecoveryTest, TransactionThatCannotStartWritesNothingAndSaysSo) {
  int ready[2];
  ASSERT_EQ(pipe(ready), 0);
  const pid_t other = fork();
  if (other == 0) {
    close(ready[0]);
    PlayerPrefs::Open(folder.path());
    PlayerPrefs::Transaction([&] {
      PlayerPrefs::SetInt("other", 1);
      const char byte = 1;
      if (write(ready[1], &byte, 1) != 1) _exit(4);
      // Past the other side's busy timeout (2 s), but within the wait of its next write: a write
      // made on its own after the failed start would land.
      usleep(3200 * 1000);
    });
    _exit(0);
  }
  close(ready[1]);
  char byte = 0;
  ASSERT_EQ(read(ready[0], &byte, 1), 1);
  close(ready[0]);
  PlayerPrefs::Open(folder.path());
  bool isCounted = false;
  const bool isCommitted = PlayerPrefs::Transaction([&] {
    PlayerPrefs::SetInt("meat", 900);
    PlayerPrefs::SetInt("strength", 26);
    PlayerPrefs::AfterCommit([&isCounted] { isCounted = true; });
  });
  EXPECT_FALSE(isCommitted);
  EXPECT_FALSE(isCounted);
  EXPECT_TRUE(PlayerPrefs::hasLostWrites());
  EXPECT_EQ(PlayerPrefs::Warnings().size(), 1u);
  int status = 0;
  ASSERT_EQ(waitpid(other, &status, 0), other);
  EXPECT_FALSE(PlayerPrefs::HasKey("meat"));
  EXPECT_FALSE(PlayerPrefs::HasKey("strength"));
  EXPECT_EQ(PlayerPrefs::GetInt("other"), 1);
}

}  // namespace
}  // namespace engine
