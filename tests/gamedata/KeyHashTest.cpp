/*
 * Pins exact numbers and key strings, so that a change which would make existing saves unreadable
 * fails here. One hash, from KeyHash, goes into most of the keys Controller derives; a second one,
 * from OldHashExtension, appears in the legacy family key. The first tests fix KeyHash on plain
 * text, on embedded zeros and on non-ASCII or broken UTF-8. The key test then checks whole strings
 * built by Controller, and the last test fixes the second hash together with its list of accepted
 * keys.
 */
#include <gtest/gtest.h>

#include "gamedata/Controller.h"
#include "gamedata/KeyHash.h"
#include "gamedata/OldHashExtension.h"

namespace brine {
namespace {

TEST(KeyHashTest, ReproducesTheHashesExistingSavesWereKeyedWith) {
  struct Case {
    const char* text;
    int32_t hash;
  };
  const Case cases[] = {
      {"", 371857150},
      {"abc", 1099313834},
      {"Kkalsdklasdkasl", -1048134204},
      {"Llaskdladaslj", 1235652524},
      {"CBSKLaskdlaskdk", -417751616},
      {"BBlksldkasldksaldkaslk", 1716320066},
      {"BBKLwadk2lqekwqleqleqweqwe223", -1026826533},
      {"HBKLSDapwodqpweopqwowqpeo", -1437446884},
      {"DBKSdlkSDapwodqpweopqwowqpeo", 2100752748},
      {"OCTSdlkSDapwodqpweopqwowqpeo", 1916643251},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(KeyHash::Of(std::string(c.text)), c.hash);
  }
}

TEST(KeyHashTest, StopsAtFirstZeroUnitLikeTheOriginalWalk) {
  // The explicit length 7 keeps the zero and "def" inside the string. Without it the constructor
  // would stop at the zero, and the test would pass whatever the hash does with one.
  EXPECT_EQ(KeyHash::Of(std::u16string(u"abc\0def", 7)), 1099313834);
  EXPECT_EQ(KeyHash::Of(std::u16string(u"\0abc", 4)), 371857150);
}

TEST(KeyHashTest, HashesUtf16UnitsNotUtf8Bytes) {
  // U+00E9 is one 16-bit unit but two UTF-8 bytes; U+1F40B is a surrogate pair.
  EXPECT_EQ(KeyHash::Of(std::string("\xC3\xA9")), KeyHash::Of(std::u16string(u"\u00E9")));
  // Both overloads must agree, so the UTF-8 text has to be converted to 16-bit units before
  // hashing: four bytes here become two units.
  EXPECT_EQ(KeyHash::Of(std::string("\xF0\x9F\x90\x8B")),
            KeyHash::Of(std::u16string(u"\U0001F40B")));
  EXPECT_EQ(std::u16string(u"\U0001F40B").size(), 2u);
  // Broken UTF-8 hashes as replacement characters instead of failing or reading past the end.
  EXPECT_EQ(KeyHash::Of(std::string("a\xFF")), KeyHash::Of(std::u16string(u"a\uFFFD")));
  // A truncated sequence gives one replacement character for each byte, so these two bytes make
  // two. Merging them into one would change the hash.
  EXPECT_EQ(KeyHash::Of(std::string("\xE2\x82")), KeyHash::Of(std::u16string(u"\uFFFD\uFFFD")));
  // An overlong form of "/" is rejected, not decoded to the slash.
  EXPECT_EQ(KeyHash::Of(std::string("\xC0\xAF")), KeyHash::Of(std::u16string(u"\uFFFD\uFFFD")));
}

TEST(KeyHashTest, DerivedKeysComeOutByteForByte) {
  struct Case {
    std::string key;
    const char* expected;
  };
  // The hashed keys are text, hash, then the number twice: KillCounterKey(5) is the text,
  // -1048134204, "5" and "5". Boss keys end at the hash, and FamilyMemberKey has no hash at all.
  // The legacy family key uses -1268758382, the value the next test lists for the same text.
  const Case cases[] = {
      {Controller::KillCounterKey(5), "Kkalsdklasdkasl-104813420455"},
      {Controller::AdventureKey(12), "Llaskdladaslj12356525241212"},
      {Controller::AdventureKey(1), "Llaskdladaslj123565252411"},
      {Controller::BossKey(Controller::orcaBossKey), "CBSKLaskdlaskdk-417751616"},
      {Controller::BossKey(Controller::octoBossKey), "OCTSdlkSDapwodqpweopqwowqpeo1916643251"},
      {Controller::FamilyMemberKey(3), "FLKasdpwpwoeop3"},
      {Controller::LegacyFamilyMemberKey(1), "FLKasdpwpwoeop-126875838211"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.expected);
    EXPECT_EQ(c.key, c.expected);
  }
}

// The match is on the whole key and is case sensitive. The formula would give 96354 for "abc", but
// the key is not listed and so yields 0; a listed key with "1" added yields 0 too.
TEST(OldHashExtensionTest, ListedKeysGiveTheLegacyStringHashOthersZero) {
  struct Case {
    const char* key;
    int32_t hash;
  };
  // Numbers worked out independently with h = 31 * h + c over the key's characters.
  const Case cases[] = {
      {"FLKasdpwpwoeop", -1268758382},
      {"CBSKLaskdlaskdk", -2038613356},
      {"BBlksldkasldksaldkaslk", -753968940},
      {"BBKLwadk2lqekwqleqleqweqwe223", 1409933479},
      {"HBKLSDapwodqpweopqwowqpeo", 545214646},
      {"SSCBSKLaskdlaskdk", -807721932},
      {"SSBBlksldkasldksaldkaslk", -1784325324},
      {"SSBBKLwadk2lqekwqleqleqweqwe223", 1400795719},
      {"SSHBKLSDapwodqpweopqwowqpeo", 1329443414},
      {"", 0},
      {"abc", 0},
      {"FLKasdpwpwoeop1", 0},
      {"flkasdpwpwoeop", 0},
      {"DBKSdlkSDapwodqpweopqwowqpeo", 0},
      {"OCTSdlkSDapwodqpweopqwowqpeo", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    EXPECT_EQ(OldHashExtension::GetOldHashCode(c.key), c.hash);
  }
}

}  // namespace
}  // namespace brine
