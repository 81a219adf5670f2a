// Read-only opening: a reader must leave every byte of a save as it found it, whatever state the
// save is in, and must not turn into a writer by accident.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <string>

#include "TempFolder.h"
#include "platform/core/Log.h"
#include "platform/storage/PlayerPrefs.h"
#include "support/EngineFixture.h"
#include "support/KillProcess.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

// Every file of folder by name with its size and a hash of its bytes (short enough to print
// when a comparison fails).
std::map<std::string, std::string> FolderBytes(const std::string& folder) {
  std::map<std::string, std::string> files;
  std::error_code error;
  for (const auto& entry : fs::directory_iterator(folder, error)) {
    std::ifstream in(entry.path(), std::ios::binary);
    const std::string bytes(std::istreambuf_iterator<char>(in), {});
    files[entry.path().filename().string()] = std::to_string(bytes.size()) + " bytes, hash " +
                                              std::to_string(std::hash<std::string>{}(bytes));
  }
  return files;
}

// The store belongs to the fixture's engine.
class PlayerPrefsReadOnlyTest : public engine_test::EngineFixture {
 protected:
  void SetUp() override { ASSERT_FALSE(folder.path().empty()); }
  void TearDown() override { PlayerPrefs::Close(); }

  void WriteSave(const std::string& where) {
    PlayerPrefs::Open(where);
    PlayerPrefs::SetInt("meat", 1234);
    PlayerPrefs::SetString("name", "orca");
    PlayerPrefs::Close();
  }

  // Every kind of write, each of which must be refused with its own log line.
  static void TryEveryWrite() {
    struct Write {
      const char* name;
      void (*run)();
    };
    const Write writes[] = {
        {"SetInt", [] { PlayerPrefs::SetInt("meat", 1); }},
        {"SetString", [] { PlayerPrefs::SetString("name", "shark"); }},
        {"DeleteKey", [] { PlayerPrefs::DeleteKey("meat"); }},
        {"DeleteAll", [] { PlayerPrefs::DeleteAll(); }},
        {"Transaction", [] { PlayerPrefs::Transaction([] { PlayerPrefs::SetInt("new", 5); }); }},
    };
    for (const Write& write : writes) {
      SCOPED_TRACE(write.name);
      Log::ClearCaptured();
      write.run();
      EXPECT_TRUE(Log::CapturedContains("refused: the store is read-only"));
    }
  }

  TempFolder folder;
};

TEST_F(PlayerPrefsReadOnlyTest, ClosedSaveIsReadAndEveryWriteIsRefusedLeavingItByteIdentical) {
  // Characters that mean something in a file URI must reach the file system as they are.
  const std::string where = folder / "save ?#%41 here";
  WriteSave(where);
  const auto before = FolderBytes(where);
  ASSERT_EQ(before.count(PlayerPrefs::kFileName), 1u);

  ASSERT_TRUE(PlayerPrefs::OpenReadOnly(where));
  EXPECT_TRUE(PlayerPrefs::isReadOnly());
  EXPECT_FALSE(PlayerPrefs::isInMemory());
  EXPECT_EQ(PlayerPrefs::FilePath(), where + "/" + PlayerPrefs::kFileName);
  EXPECT_EQ(PlayerPrefs::GetInt("meat"), 1234);
  TryEveryWrite();
  EXPECT_EQ(PlayerPrefs::GetInt("meat"), 1234);
  EXPECT_EQ(PlayerPrefs::GetString("name"), "orca");
  EXPECT_FALSE(PlayerPrefs::HasKey("new"));
  PlayerPrefs::Close();
  EXPECT_FALSE(PlayerPrefs::isReadOnly());
  EXPECT_EQ(FolderBytes(where), before);
}

TEST_F(PlayerPrefsReadOnlyTest, WritesPendingInTheWalOfAKilledGameAreReadAndEveryByteStays) {
  // With its shared-memory index as the killed game left it, and without one (a copied save):
  // reading in place would rewrite the one and create the other.
  for (bool hasShm : {true, false}) {
    SCOPED_TRACE(hasShm ? "with -shm" : "without -shm");
    TempFolder trial;
    ASSERT_TRUE(engine_test::RunAndKill([&] {
      PlayerPrefs::Open(trial.path());
      PlayerPrefs::SetInt("meat", 77);
    }));
    if (!hasShm) fs::remove(trial / (std::string(PlayerPrefs::kFileName) + "-shm"));
    const auto before = FolderBytes(trial.path());
    ASSERT_EQ(before.count(std::string(PlayerPrefs::kFileName) + "-wal"), 1u);

    ASSERT_TRUE(PlayerPrefs::OpenReadOnly(trial.path()));
    EXPECT_EQ(PlayerPrefs::GetInt("meat"), 77);
    EXPECT_EQ(PlayerPrefs::FilePath(), trial / PlayerPrefs::kFileName);
    TryEveryWrite();
    PlayerPrefs::Close();
    // A writer closing would have folded the WAL into the file and deleted it.
    EXPECT_EQ(FolderBytes(trial.path()), before);
  }
}

TEST_F(PlayerPrefsReadOnlyTest, StoreEndedBeforeItsTableExistedReadsAsEmpty) {
  for (bool hasWal : {false, true}) {
    SCOPED_TRACE(hasWal ? "with an empty WAL" : "main file only");
    TempFolder trial;
    fs::copy_file(std::string(BRINE_FIXTURES_DIR) + "/storage/empty-schema.sqlite3",
                  trial / PlayerPrefs::kFileName);
    if (hasWal) std::ofstream(trial / (std::string(PlayerPrefs::kFileName) + "-wal"));
    const auto before = FolderBytes(trial.path());
    std::string why;
    EXPECT_TRUE(PlayerPrefs::OpenReadOnly(trial.path(), &why)) << why;
    EXPECT_FALSE(PlayerPrefs::HasKey("meat"));
    EXPECT_TRUE(PlayerPrefs::isReadOnly());
    PlayerPrefs::Close();
    EXPECT_EQ(FolderBytes(trial.path()), before);
  }
}

TEST_F(PlayerPrefsReadOnlyTest, DamagedSaveIsReportedNotSetAsideAndTheStoreStaysReadOnly) {
  {
    std::ofstream garbage(folder / PlayerPrefs::kFileName, std::ios::binary);
    garbage << std::string(4096, '\x5a');
  }
  const auto before = FolderBytes(folder.path());
  Log::ClearCaptured();
  std::string why;
  EXPECT_FALSE(PlayerPrefs::OpenReadOnly(folder.path(), &why));
  EXPECT_NE(why.find("damaged"), std::string::npos) << why;
  EXPECT_TRUE(Log::CapturedContains("damaged"));
  EXPECT_TRUE(PlayerPrefs::isReadOnly());
  EXPECT_EQ(PlayerPrefs::GetInt("meat", -1), -1);
  TryEveryWrite();
  PlayerPrefs::Close();
  EXPECT_EQ(FolderBytes(folder.path()), before);
}

// Found by fuzzing the save: SQLite takes a file shorter than its header for an empty database
// and deletes the WAL beside it while opening, so a reader could remove a WAL that may hold
// every write of a store cut short; a torn WAL header beside a good file must not cost it either.
TEST_F(PlayerPrefsReadOnlyTest, WalBesideAFileCutShortOrBesideAGoodFileIsLeftAsFound) {
  const struct {
    const char* name;
    // Bytes of the store file kept (npos: the whole file).
    std::size_t storeBytes;
    // Empty: the WAL a killed game left.
    std::string wal;
  } cases[] = {{"good store, torn WAL header", std::string::npos, std::string(32, '\x10')},
               {"good store, WAL shorter than its header", std::string::npos, "\x10\x10#"},
               {"one byte of store, short WAL", 1, "\x10\x10#"},
               {"store cut to nothing, WAL of a killed game", 0, ""}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TempFolder trial;
    const fs::path store = trial / PlayerPrefs::kFileName;
    const fs::path wal = store.string() + "-wal";
    WriteSave(trial.path());
    if (c.wal.empty()) {
      ASSERT_TRUE(engine_test::RunAndKill([&] {
        PlayerPrefs::Open(trial.path());
        PlayerPrefs::SetInt("meat", 77);
      }));
      ASSERT_TRUE(fs::exists(wal));
    } else {
      std::ofstream(wal, std::ios::binary) << c.wal;
    }
    if (c.storeBytes != std::string::npos) fs::resize_file(store, c.storeBytes);
    const auto before = FolderBytes(trial.path());
    const bool isWhole = c.storeBytes == std::string::npos;
    EXPECT_EQ(PlayerPrefs::OpenReadOnly(trial.path()), isWhole);
    if (isWhole) {
      EXPECT_EQ(PlayerPrefs::GetInt("meat"), 1234);
    }
    PlayerPrefs::Close();
    EXPECT_EQ(FolderBytes(trial.path()), before);
  }
}

TEST_F(PlayerPrefsReadOnlyTest, MissingSaveCreatesNeitherFolderNorFileAndOpensNoOtherStore) {
  const std::string absent = folder / "never-played";
  std::string why;
  EXPECT_FALSE(PlayerPrefs::OpenReadOnly(absent, &why));
  EXPECT_NE(why.find("no store file"), std::string::npos) << why;
  TryEveryWrite();
  EXPECT_FALSE(PlayerPrefs::HasKey("meat"));
  // A failed read-only open must not fall back to the player's default store.
  EXPECT_EQ(PlayerPrefs::FilePath(), "");
  EXPECT_FALSE(fs::exists(absent));

  // A later ordinary Open writes again.
  PlayerPrefs::Open(folder.path());
  PlayerPrefs::SetInt("meat", 3);
  EXPECT_EQ(PlayerPrefs::GetInt("meat"), 3);
}

}  // namespace
}  // namespace engine
