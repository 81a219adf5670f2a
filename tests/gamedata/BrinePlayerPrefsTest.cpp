/*
 * Checks how values saved under older keys are carried into the current preference store. Most
 * tests fill the in-memory oldEntries through a delivery, as parallel lists on Android or one
 * joined string on iOS. They then read with GetInt, which asks the store first and falls back to
 * those entries, and look at PlayerPrefs directly to see what was written. The two table tests
 * cover the pure text steps of that path: escaping a key and parsing an old value.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gamedata/BrinePlayerPrefs.h"
#include "gamedata/Controller.h"
#include "gamedata/StoreFixture.h"

namespace brine {
namespace {

using engine::PlayerPrefs;

class BrinePlayerPrefsTest : public StoreFixture {
 protected:
  // The key and the value at the same index belong together. The callback object is a temporary,
  // so the delivered entries have to end up in static state of BrinePlayerPrefs.
  static void Deliver(const std::vector<std::string>& keys,
                      const std::vector<std::string>& values) {
    BrinePlayerPrefs::SharedPrefsHelperCallback().onFetchedKeys(keys, values);
  }
};

TEST(BrinePlayerPrefsEscapingTest, EscapesOnlySemicolonAtAndHash) {
  struct Case {
    const char* key;
    const char* escaped;
  };
  // A percent sign passes through unchanged, so a key that already holds %3B is not escaped a
  // second time.
  const Case cases[] = {
      {"St;sadlwpadoasp", "St%3Bsadlwpadoasp"},
      {"CKsakdlaslx;;;;", "CKsakdlaslx%3B%3B%3B%3B"},
      {"a@b#c;d", "a%40b%23c%3Bd"},
      {"%3B", "%3B"},
      {"plain key$%24", "plain key$%24"},
      {"", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    EXPECT_EQ(BrinePlayerPrefs::GetUnicodeParsedKey(c.key), c.escaped);
  }
}

TEST(BrinePlayerPrefsOldValueTest, ReadsSecondDollarPieceAndNeverOverflows) {
  struct Case {
    const char* text;
    int32_t value;
  };
  // Both $ and %24 split the text, and the second piece is the number: "a%247%248" splits into a,
  // 7 and 8 and gives 7, while "a%24b%2477" has b in second place and gives 0. The piece must be a
  // whole int32, with spaces around it and one sign allowed. One past either limit gives 0, not
  // the nearest limit.
  const Case cases[] = {
      {"x%2420", 20},
      {"a$240", 240},
      {"15", 0},
      {"", 0},
      {"a%24b%2477", 0},
      {"a%247%248", 7},
      {"a$-35", -35},
      {"a$ 12 ", 12},
      {"a$+9", 9},
      {"a$2147483647", 2147483647},
      {"a$-2147483648", -2147483648},
      {"a$2147483648", 0},
      {"a$-2147483649", 0},
      {"a$99999999999999999999999999", 0},
      {"a$", 0},
      {"$", 0},
      {"a$12abc", 0},
      {"a$1.5", 0},
      {"a$--1", 0},
      {"a$+-1", 0},
      {"a$+", 0},
      {"a$0x10", 0},
      {"%24%24%24", 0},
      {"a%2", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(BrinePlayerPrefs::GetOldValue(c.text), c.value);
  }
}

TEST_F(BrinePlayerPrefsTest, SetIntAndSetStringLandInStore) {
  BrinePlayerPrefs::SetInt("k", -7);
  BrinePlayerPrefs::SetString("s", "text");
  Restart();
  EXPECT_EQ(BrinePlayerPrefs::GetInt("k"), -7);
  EXPECT_EQ(BrinePlayerPrefs::GetString("s"), "text");
  EXPECT_EQ(BrinePlayerPrefs::GetString("never"), "");
  EXPECT_EQ(BrinePlayerPrefs::GetInt("never"), 0);
  // Reading an absent key must not create it, or a later HasKey would take the default for a saved
  // value.
  EXPECT_FALSE(PlayerPrefs::HasKey("never"));
}

TEST_F(BrinePlayerPrefsTest, MigrationReadMovesOldValueUnderNewKeyOnce) {
  Deliver({"St%3Bsadlwpadoasp"}, {"a$240"});
  EXPECT_EQ(BrinePlayerPrefs::GetInt("St;sadlwpadoasp"), 240);
  EXPECT_EQ(PlayerPrefs::GetInt("St;sadlwpadoasp"), 240);

  // A later change of the stored value must win over the still-remembered old entry.
  BrinePlayerPrefs::SetInt("St;sadlwpadoasp", 5);
  EXPECT_EQ(BrinePlayerPrefs::GetInt("St;sadlwpadoasp"), 5);
  // Migration leaves the entry in the list, so only the presence of the new key in the store
  // prevents a second migration.
  EXPECT_EQ(BrinePlayerPrefs::oldEntries.size(), 1u);
}

TEST_F(BrinePlayerPrefsTest, MigrationFindsKeyAsSubstringOfOldKeyInDeliveryOrder) {
  // The escaped form A%3BB is searched for inside each old key. The second key contains it and
  // comes before the exact match, so the result is 2, not 3.
  Deliver({"zzz", "xA%3BBy", "A%3BB"}, {"q$1", "q$2", "q$3"});
  EXPECT_TRUE(BrinePlayerPrefs::ContainsKey("A;B"));
  EXPECT_EQ(BrinePlayerPrefs::GetOldIntKey("A;B"), "xA%3BBy");
  EXPECT_EQ(BrinePlayerPrefs::GetInt("A;B"), 2);
}

// Adventure 1's key is the start of adventure 11's, and an Android file delivers its entries in
// no fixed order: adventure 1 must never be given adventure 11's value.
TEST_F(BrinePlayerPrefsTest, ShorterNumberedKeyNeverTakesTheValueOfALongerOne) {
  const std::string one = Controller::AdventureKey(1);
  const std::string eleven = Controller::AdventureKey(11);
  // The cases below mean something only while one key is a prefix of the other, so a change of key
  // format stops the test here.
  ASSERT_EQ(eleven.find(one), 0u);
  const struct {
    const char* name;
    std::vector<std::string> keys;
    int32_t adventureOne;
  } cases[] = {
      {"eleven delivered first", {eleven, one}, 3},
      {"eleven only", {eleven}, 0},
      {"both inside longer older keys", {"p." + eleven + "_h12", "p." + one + "_h34"}, 3},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A value migrated by the previous case would be found in the store first and hide this
    // delivery.
    PlayerPrefs::DeleteAll();
    std::vector<std::string> values;
    // Adventure 11's entries carry -1 and adventure 1's carry 3, so a wrong match shows whose
    // value was taken.
    for (const std::string& key : c.keys)
      values.push_back(key.find(eleven) != std::string::npos ? "i$-1" : "i$3");
    Deliver(c.keys, values);
    EXPECT_EQ(BrinePlayerPrefs::GetInt(one), c.adventureOne);
    EXPECT_EQ(BrinePlayerPrefs::GetInt(eleven), -1);
  }
}

TEST_F(BrinePlayerPrefsTest, NoMatchingOldEntryReadsZeroAndWritesNothing) {
  // The second old key equals the requested one letter for letter, yet the search uses the escaped
  // form, so a raw semicolon does not match.
  Deliver({"other", "St;sadlwpadoasp"}, {"a$1", "a$2"});
  EXPECT_FALSE(BrinePlayerPrefs::ContainsKey("St;sadlwpadoasp"));
  EXPECT_EQ(BrinePlayerPrefs::GetOldIntKey("St;sadlwpadoasp"), "");
  EXPECT_EQ(BrinePlayerPrefs::GetInt("St;sadlwpadoasp"), 0);
  // A stored 0 would answer every later read and shut out an old entry delivered afterwards.
  EXPECT_FALSE(PlayerPrefs::HasKey("St;sadlwpadoasp"));
}

TEST_F(BrinePlayerPrefsTest, MalformedOldValueMigratesAsZero) {
  Deliver({"xRkawldsak"}, {"no dollar"});
  EXPECT_EQ(BrinePlayerPrefs::GetInt("Rkawldsak"), 0);
  // Unlike a miss, an entry that is found but cannot be parsed still writes its 0.
  EXPECT_TRUE(PlayerPrefs::HasKey("Rkawldsak"));
}

TEST_F(BrinePlayerPrefsTest, MigratedValueSurvivesWhenOldKeyEqualsNewKey) {
  // Deleting "the old key" here would delete the value just written under the same text.
  Deliver({"Sqwedas"}, {"i%2474"});
  EXPECT_EQ(BrinePlayerPrefs::GetInt("Sqwedas"), 74);
  Restart();
  // A direct PlayerPrefs read has no fallback to old entries, so 74 must have been saved.
  EXPECT_EQ(PlayerPrefs::GetInt("Sqwedas"), 74);
  EXPECT_EQ(BrinePlayerPrefs::GetInt("Sqwedas"), 74);
}

TEST_F(BrinePlayerPrefsTest, MigrationDeletesOldKeyFromStore) {
  PlayerPrefs::SetString("St%3Bsadlwpadoasp", "a$240");
  Deliver({"St%3Bsadlwpadoasp"}, {"a$240"});
  EXPECT_EQ(BrinePlayerPrefs::GetInt("St;sadlwpadoasp"), 240);
  EXPECT_FALSE(PlayerPrefs::HasKey("St%3Bsadlwpadoasp"));
}

TEST_F(BrinePlayerPrefsTest, AndroidDeliveryReplacesEntriesWholeAndRunsCallback) {
  int calls = 0;
  BrinePlayerPrefs::Callback = [&calls] { ++calls; };
  Deliver({"a", "b"}, {"x$1", "x$2"});
  Deliver({"c"}, {"x$3"});
  EXPECT_EQ(calls, 2);
  ASSERT_EQ(BrinePlayerPrefs::oldEntries.size(), 1u);
  EXPECT_EQ(BrinePlayerPrefs::oldEntries[0], (std::pair<std::string, std::string>{"c", "x$3"}));
}

TEST_F(BrinePlayerPrefsTest, IosDeliveryPairsItemsAndIgnoresBadShapes) {
  struct Case {
    const char* response;
    BrinePlayerPrefs::OldEntries expected;
  };
  const BrinePlayerPrefs::OldEntries before = {{"kept", "v$1"}};
  // The caret parts keys from values and the tilde parts items. Surplus items on either side are
  // dropped, so three keys with two values give two pairs. Without exactly one caret the response
  // is ignored and the earlier list stays. Values are kept escaped; %24 is resolved only when a
  // value is read.
  const Case cases[] = {
      {"k1~k2^v%241~v%242", {{"k1", "v%241"}, {"k2", "v%242"}}},
      {"k1~k2~k3^v1~v2", {{"k1", "v1"}, {"k2", "v2"}}},
      {"k1^v1~v2", {{"k1", "v1"}}},
      {"", before},
      {"k1~k2", before},
      {"a^b^c", before},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.response);
    BrinePlayerPrefs::oldEntries = before;
    int calls = 0;
    BrinePlayerPrefs::Callback = [&calls] { ++calls; };
    BrinePlayerPrefs::FetchediOSPrefs(c.response);
    EXPECT_EQ(BrinePlayerPrefs::oldEntries, c.expected);
    EXPECT_EQ(calls, 1) << "the splash waits on this callback";
  }
}

TEST_F(BrinePlayerPrefsTest, IosDeliveryWithoutCallbackOnlyStoresEntries) {
  // No callback is set here, so the delivery has to check for one before calling it.
  BrinePlayerPrefs::FetchediOSPrefs("Sqwedas^s%2474");
  EXPECT_EQ(BrinePlayerPrefs::GetInt("Sqwedas"), 74);
}

TEST_F(BrinePlayerPrefsTest, ResetDeletesEveryKey) {
  BrinePlayerPrefs::SetInt("a", 1);
  BrinePlayerPrefs::SetString("b", "x");
  BrinePlayerPrefs::Reset();
  EXPECT_FALSE(PlayerPrefs::HasKey("a"));
  EXPECT_FALSE(PlayerPrefs::HasKey("b"));
}

}  // namespace
}  // namespace brine
