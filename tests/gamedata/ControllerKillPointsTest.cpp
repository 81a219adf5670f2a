// The progress store's own changes of several keys land whole: meat with its total, a family
// member found with the announcement marker it brings.
#include <gtest/gtest.h>

#include "gamedata/StoreFixture.h"
#include "gamesupport/StoreKillPoints.h"

namespace brine {
namespace {

using engine::PlayerPrefs;

class ControllerKillPointsTest : public StoreFixture {};

TEST_F(ControllerKillPointsTest, EarnedMeatLandsWithItsTotal) {
  brine_test::StoreKillPoints points(folder,
                                     {Controller::currencyKey, Controller::totalCurrencyKey});
  // The first step sets the starting state and the second makes the change: the balance goes from
  // 5 to 65 and the total from 50 to 110.
  points.Check(
      [] {
        PlayerPrefs::SetInt(Controller::currencyKey, 5);
        PlayerPrefs::SetInt(Controller::totalCurrencyKey, 50);
      },
      [] { Controller::UpdateCurrency(60); });
  EXPECT_EQ(points.writes(), 2);
  EXPECT_EQ(PlayerPrefs::GetInt(Controller::totalCurrencyKey), 110);
}

TEST_F(ControllerKillPointsTest, LastFamilyMemberLandsWithTheAllFamilyMarker) {
  brine_test::StoreKillPoints points(
      folder, {Controller::FamilyMemberKey(4), Controller::allFamilyKey, Controller::gameWonKey});
  points.Check(
      [] {
        // With members 1 to 3 found and 4 still missing, one unlock completes the family and
        // brings the marker with it.
        for (int member = 1; member <= 3; ++member) {
          PlayerPrefs::SetInt(Controller::FamilyMemberKey(member), -1);
        }
        PlayerPrefs::SetInt(Controller::FamilyMemberKey(4), 0);
        // The marker must be absent beforehand, because a family already announced would not write
        // it again.
        PlayerPrefs::DeleteKey(Controller::allFamilyKey);
      },
      [] { Controller::UnlockFamilyMember(4); });
  EXPECT_EQ(points.writes(), 2);
  EXPECT_EQ(PlayerPrefs::GetInt(Controller::allFamilyKey), 123);
  // No boss is beaten here, so a complete family alone does not win the game.
  EXPECT_EQ(PlayerPrefs::GetInt(Controller::gameWonKey), 0);
}

}  // namespace
}  // namespace brine
