/*
 * Pins the creature tables, the marking rule, the enum numbers and the adventure records. The
 * lookups in Constants are called directly with values inside and outside their range. The
 * placeholder records are chosen through Controller::adventureNumber, which is shared static state
 * and is therefore put back to 0 after use.
 */
#include <gtest/gtest.h>

#include <set>

#include "gamedata/Constants.h"
#include "gamedata/Controller.h"

namespace brine {
namespace {

using EnemyType = Constants::EnemyType;
using ExtraType = Constants::ExtraType;

TEST(ConstantsTest, CreatureTablesGiveTagAndCounterAndNothingOutsideOneToNine) {
  struct Case {
    int32_t type;
    const char* tag;
    int32_t counter;
  };
  // The counter number differs from the type: a shark is type 7 but counts under 5. Values outside
  // 1 to 9 give an empty tag and counter 0, up to both int32 limits.
  const Case cases[] = {
      {-1, "", 0},        {0, "", 0},         {1, "ClownFish", 9}, {2, "PufferFish", 4},
      {3, "SeaHorse", 7}, {4, "Octopus", 8},  {5, "Stingray", 1},  {6, "SeaGull", 6},
      {7, "Shark", 5},    {8, "Turtle", 3},   {9, "Dolphin", 2},   {10, "", 0},
      {INT32_MIN, "", 0}, {INT32_MAX, "", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    EXPECT_EQ(Constants::EnemyTag(static_cast<EnemyType>(c.type)), c.tag);
    EXPECT_EQ(Constants::EnemyCounterNumber(static_cast<EnemyType>(c.type)), c.counter);
  }
}

TEST(ConstantsTest, CounterNumbersArePermutationSoNoTwoKindsShareAKillCounter) {
  std::set<int32_t> counters;
  for (int32_t type = 1; type <= 9; ++type) {
    counters.insert(Constants::EnemyCounterNumber(static_cast<EnemyType>(type)));
  }
  // A set drops duplicates, so if two kinds shared a number, another one of the nine would be
  // missing here.
  EXPECT_EQ(counters, (std::set<int32_t>{1, 2, 3, 4, 5, 6, 7, 8, 9}));
}

TEST(ConstantsTest, MarkingMatchesOnlyWhenEqualOrWildcard) {
  struct Case {
    ExtraType creature;
    ExtraType demanded;
    bool counts;
  };
  // Only the demanded side can be a wildcard: kExtraCount accepts a mate and an unmarked creature
  // alike. kExtraNone is an ordinary value that demands an unmarked creature, so a mate fails it.
  const Case cases[] = {
      {ExtraType::kExtraMate, ExtraType::kExtraCount, true},
      {ExtraType::kExtraMate, ExtraType::kExtraMate, true},
      {ExtraType::kExtraMate, ExtraType::kExtraNone, false},
      {ExtraType::kExtraNone, ExtraType::kExtraNone, true},
      {ExtraType::kExtraNone, ExtraType::kExtraCount, true},
      {ExtraType::kExtraBabyWarthog, ExtraType::kExtraSpecialLion, false},
  };
  for (const Case& c : cases) {
    // The tens hold the creature and the units the demanded marking, so a failing pair can be read
    // from one number.
    SCOPED_TRACE(static_cast<int>(c.creature) * 10 + static_cast<int>(c.demanded));
    EXPECT_EQ(Constants::ExtraMatches(c.creature, c.demanded), c.counts);
  }
}

TEST(ConstantsTest, EnumerationValuesThatReachKeysAndComparisonsStayFixed) {
  // An enumerator inserted ahead of one of these would shift its number without any compile error.
  EXPECT_EQ(static_cast<int32_t>(Constants::GameType::kGameTypeBattles), 2);
  EXPECT_EQ(static_cast<int32_t>(ExtraType::kExtraCount), 5);
  EXPECT_EQ(static_cast<int32_t>(Constants::PlayerState::kPlayerDead), 7);
  EXPECT_EQ(static_cast<int32_t>(Constants::FamilyMemberState::kFamilyMemberChangingDirection), 6);
  EXPECT_EQ(static_cast<int32_t>(Constants::GameState::kGameStateEnded), 3);
  EXPECT_EQ(static_cast<int32_t>(Constants::HelpState::kHelpOn), 2);
  EXPECT_EQ(static_cast<int32_t>(Constants::CameraState::kCameraRotating), 3);
  EXPECT_EQ(static_cast<int32_t>(Constants::EnemyState::kEnemyAttacking), 5);
}

TEST(AdventuresDataTest, EveryAdventureGetsPlaceholderWithItsOwnArrays) {
  Controller::adventureNumber = 1;
  AdventuresData first = Controller::GetAdventuresData();
  Controller::adventureNumber = 12;
  AdventuresData last = Controller::GetAdventuresData();
  Controller::adventureNumber = 0;

  for (const AdventuresData* record : {&first, &last}) {
    EXPECT_EQ(record->Heading(), "");
    EXPECT_EQ(record->Description(), "");
    // Both lists hold one neutral entry instead of being empty, so index 0 is valid in each.
    EXPECT_EQ(record->TargetType(), std::vector<EnemyType>{EnemyType::kEnemyNone});
    EXPECT_EQ(record->KillCount(), std::vector<int32_t>{0});
    EXPECT_EQ(record->BonusValue(), 0);
    EXPECT_EQ(record->Extra(), ExtraType::kExtraNone);
    EXPECT_EQ(record->ExtraCount(), 0);
  }
  // Different data pointers show that the records share no storage, so a change to one list cannot
  // reach the other record.
  EXPECT_NE(first.KillCount().data(), last.KillCount().data());
  EXPECT_NE(first.TargetType().data(), last.TargetType().data());
}

TEST(AdventuresDataTest, ConstructorTakesKillCountBeforeTargetTypeButAccessorsReadBack) {
  // The two lists belong together by index: 3 goes with the shark and 1 with the turtle.
  AdventuresData record("Hunt", "Three sharks", {3, 1}, 250,
                        {EnemyType::kEnemyShark, EnemyType::kEnemyTurtle}, ExtraType::kExtraMate,
                        2);
  EXPECT_EQ(record.Heading(), "Hunt");
  EXPECT_EQ(record.Description(), "Three sharks");
  EXPECT_EQ(record.KillCount(), (std::vector<int32_t>{3, 1}));
  EXPECT_EQ(record.BonusValue(), 250);
  EXPECT_EQ(record.TargetType(),
            (std::vector<EnemyType>{EnemyType::kEnemyShark, EnemyType::kEnemyTurtle}));
  EXPECT_EQ(record.Extra(), ExtraType::kExtraMate);
  EXPECT_EQ(record.ExtraCount(), 2);
}

}  // namespace
}  // namespace brine
