/*
 * Exercises the key-value store's everyday contract through its static calls: exact values and
 * defaults, typing, deletion, nested and failing transactions, lazy opening and the in-memory
 * fallback. A test begins with the store open on its own temporary folder and ends with it closed.
 * Because the store is reached through static calls, tests switch folders by closing and opening
 * it, not by making a second object. Where a result must have reached the disk, the test closes
 * and reopens the store before reading.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

#include "TempFolder.h"
#include "platform/core/Application.h"
#include "platform/core/Log.h"
#include "platform/storage/PlayerPrefs.h"
#include "support/EngineFixture.h"

namespace engine {
namespace {

// The store belongs to the fixture's engine.
class PlayerPrefsTest : public engine_test::EngineFixture {
 protected:
  // A fatal failure here makes GoogleTest skip the test body, so no test runs against an empty
  // folder path.
  void SetUp() override {
    ASSERT_FALSE(folder.path().empty());
    PlayerPrefs::Open(folder.path());
  }
  void TearDown() override { PlayerPrefs::Close(); }
  // Closing first ends the current connection, so later reads show what was stored in the folder,
  // not what the old connection still held.
  void Reopen() {
    PlayerPrefs::Close();
    PlayerPrefs::Open(folder.path());
  }

  // Built before SetUp and destroyed after TearDown, so it outlives the store opened in it.
  TempFolder folder;
};

TEST_F(PlayerPrefsTest, ValuesComeBackExactlyAfterReopen) {
  struct IntCase {
    std::string key;
    int32_t value;
  };
  const std::vector<IntCase> ints = {
      {"zero", 0}, {"negative", -1}, {"min", INT32_MIN}, {"max", INT32_MAX}, {"", 42}};
  struct StringCase {
    std::string key;
    std::string value;
  };
  // Strings with an embedded NUL are given an explicit length; built from the bare literal, "a\0b"
  // would end after "a".
  const std::vector<StringCase> strings = {
      {"empty", ""},
      {"utf8", "Orca \xc3\xa9\xe2\x9c\x93"},
      {"nul", std::string("a\0b", 3)},
      // Keys are outside input: a key that reads as SQL must be data, nothing else.
      {"'; DROP TABLE kv; --", "still here"},
      {std::string("k\0ey", 4), "nul in key"},
  };
  for (const auto& c : ints) PlayerPrefs::SetInt(c.key, c.value);
  for (const auto& c : strings) PlayerPrefs::SetString(c.key, c.value);
  Reopen();
  for (const auto& c : ints) {
    SCOPED_TRACE(c.key);
    EXPECT_TRUE(PlayerPrefs::HasKey(c.key));
    // The default 7 is none of the stored values, so a lost key cannot pass for a stored 0.
    EXPECT_EQ(PlayerPrefs::GetInt(c.key, 7), c.value);
  }
  for (const auto& c : strings) {
    SCOPED_TRACE(c.key);
    EXPECT_EQ(PlayerPrefs::GetString(c.key, "default"), c.value);
  }
  // If keys were cut at the NUL, both calls would read the same entry and return equal text; "k"
  // itself was never written.
  EXPECT_NE(PlayerPrefs::GetString(std::string("k\0ey", 4)), PlayerPrefs::GetString("k"));
  EXPECT_TRUE(PlayerPrefs::CheckIntegrity());
}

TEST_F(PlayerPrefsTest, UnwrittenKeyReadsAsDefault) {
  EXPECT_FALSE(PlayerPrefs::HasKey("missing"));
  EXPECT_EQ(PlayerPrefs::GetInt("missing"), 0);
  EXPECT_EQ(PlayerPrefs::GetInt("missing", -5), -5);
  EXPECT_EQ(PlayerPrefs::GetString("missing"), "");
  EXPECT_EQ(PlayerPrefs::GetString("missing", "fallback"), "fallback");
}

TEST_F(PlayerPrefsTest, KeyHoldsOneTypedValueAndReadingTheOtherTypeGivesDefault) {
  PlayerPrefs::SetString("shared", "123");
  EXPECT_TRUE(PlayerPrefs::HasKey("shared"));
  // "123" would parse as a number, yet the read gives -1: types are matched, not converted.
  EXPECT_EQ(PlayerPrefs::GetInt("shared", -1), -1);
  PlayerPrefs::SetInt("shared", 9);
  EXPECT_EQ(PlayerPrefs::GetInt("shared"), 9);
  EXPECT_EQ(PlayerPrefs::GetString("shared", "none"), "none");
}

TEST_F(PlayerPrefsTest, DeleteKeyRemovesOnlyThatKeyAndDeleteAllEmptiesTheStore) {
  PlayerPrefs::SetInt("a", 1);
  PlayerPrefs::SetString("b", "two");
  PlayerPrefs::DeleteKey("a");
  PlayerPrefs::DeleteKey("never written");
  EXPECT_FALSE(PlayerPrefs::HasKey("a"));
  EXPECT_EQ(PlayerPrefs::GetString("b"), "two");
  PlayerPrefs::DeleteAll();
  Reopen();
  EXPECT_FALSE(PlayerPrefs::HasKey("b"));
  PlayerPrefs::SetInt("after", 3);
  EXPECT_EQ(PlayerPrefs::GetInt("after"), 3);
}

TEST_F(PlayerPrefsTest, ThrowingTransactionLeavesNoneOfItsWrites) {
  PlayerPrefs::SetInt("before", 1);
  EXPECT_THROW(PlayerPrefs::Transaction([] {
                 // Overwrites a committed value as well as adding a key, so the rollback must
                 // restore the 1 and not merely drop new rows.
                 PlayerPrefs::SetInt("before", 2);
                 PlayerPrefs::SetString("marker", "done");
                 throw std::runtime_error("interrupted");
               }),
               std::runtime_error);
  Reopen();
  EXPECT_EQ(PlayerPrefs::GetInt("before"), 1);
  EXPECT_FALSE(PlayerPrefs::HasKey("marker"));
  // The store must not be left inside a dangling transaction.
  PlayerPrefs::SetInt("later", 5);
  Reopen();
  EXPECT_EQ(PlayerPrefs::GetInt("later"), 5);
}

TEST_F(PlayerPrefsTest, NestedTransactionJoinsTheOuterOne) {
  PlayerPrefs::Transaction([] {
    PlayerPrefs::SetInt("outer", 1);
    PlayerPrefs::Transaction([] { PlayerPrefs::SetInt("inner", 2); });
    EXPECT_EQ(PlayerPrefs::GetInt("inner"), 2);
    // Caught inside the outer callback, so the outer transaction never sees the exception and
    // still commits; only the inner write of 3 is undone.
    try {
      PlayerPrefs::Transaction([] {
        PlayerPrefs::SetInt("failed inner", 3);
        throw std::runtime_error("inner fails");
      });
    } catch (const std::runtime_error&) {
    }
    PlayerPrefs::SetInt("outer after", 4);
  });
  Reopen();
  EXPECT_EQ(PlayerPrefs::GetInt("outer"), 1);
  EXPECT_EQ(PlayerPrefs::GetInt("inner"), 2);
  EXPECT_FALSE(PlayerPrefs::HasKey("failed inner"));
  EXPECT_EQ(PlayerPrefs::GetInt("outer after"), 4);
}

TEST_F(PlayerPrefsTest, OuterFailureUndoesCommittedInnerTransaction) {
  EXPECT_THROW(PlayerPrefs::Transaction([] {
                 // The inner call returns normally, but its write becomes final only when the
                 // outermost transaction commits.
                 PlayerPrefs::Transaction([] { PlayerPrefs::SetInt("inner", 2); });
                 throw std::runtime_error("outer fails");
               }),
               std::runtime_error);
  Reopen();
  EXPECT_FALSE(PlayerPrefs::HasKey("inner"));
}

TEST_F(PlayerPrefsTest, OpensLazilyInThePersistentDataFolder) {
  TempFolder dataFolder;
  Application::SetPersistentDataPath(dataFolder / "nested/data");
  // SetUp left a store open; without this close the next write would go there instead of
  // triggering the lazy open.
  PlayerPrefs::Close();
  PlayerPrefs::SetInt("lazy", 8);
  EXPECT_EQ(PlayerPrefs::FilePath(), dataFolder / "nested/data/prefs.sqlite3");
  EXPECT_FALSE(PlayerPrefs::isInMemory());
  PlayerPrefs::Close();
  PlayerPrefs::Open(dataFolder / "nested/data");
  EXPECT_EQ(PlayerPrefs::GetInt("lazy"), 8);
}

TEST_F(PlayerPrefsTest, UnusableFolderFallsBackToMemoryAndSaysSo) {
  PlayerPrefs::SetInt("on disk", 1);
  PlayerPrefs::Close();
  // A regular file where the folder should be: nothing can be created under it.
  std::string blocker = folder / "prefs.sqlite3";
  // Drops earlier messages so that the log checks below can only match this open.
  Log::ClearCaptured();
  PlayerPrefs::Open(blocker + "/sub");
  EXPECT_TRUE(PlayerPrefs::isInMemory());
  EXPECT_EQ(PlayerPrefs::FilePath(), "");
  EXPECT_TRUE(Log::CapturedContains(blocker + "/sub"));
  EXPECT_TRUE(Log::CapturedContains("in memory"));
  PlayerPrefs::SetString("session", "works");
  EXPECT_EQ(PlayerPrefs::GetString("session"), "works");
  // The real store was not touched by the failed open.
  Reopen();
  EXPECT_EQ(PlayerPrefs::GetInt("on disk"), 1);
  EXPECT_FALSE(PlayerPrefs::HasKey("session"));
}

}  // namespace
}  // namespace engine
