/*
 * Exercises the player's progress as Controller keeps it in the preference store, and the start of
 * ads once remote configuration arrives. Tests change progress through Controller and read it back
 * through its getters or straight from PlayerPrefs, where the literal keys pin the names that
 * existing saves depend on. Boss and family unlocks lead to a win check that reports to the
 * registered GameWonAnnouncer, replaced here by a fake that records the calls. Init works once per
 * process, so a test that needs it to act again calls Restart first.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "gamedata/Controller.h"
#include "gamedata/GameWonAnnouncer.h"
#include "gamedata/ProgressTally.h"
#include "gamedata/StoreFixture.h"
#include "platform/core/Engine.h"
#include "platform/services/RemoteConfigService.h"

namespace brine {
namespace {

using engine::PlayerPrefs;

// Keeps the alerts in call order, so a test can check which one came and that no second one
// followed.
struct FakeAnnouncer : GameWonAnnouncer {
  void ShowGameWonAlert() override { shown.push_back("game won"); }
  void ShowAllFamilyAlert() override { shown.push_back("all family"); }
  void ShowAllBosesAlert() override { shown.push_back("all bosses"); }
  std::vector<std::string> shown;
};

class ControllerTest : public StoreFixture {
 protected:
  // The remote configuration completes in a later frame of a running engine; a configuration
  // cached by an earlier run applies without a backend.
  void InitAndDeliverConfiguration(engine::Engine& engine) {
    // The stream is a temporary that closes at the end of the statement, so the file is complete
    // on disk before Init runs.
    std::ofstream(std::filesystem::path(folder) / engine::RemoteConfigService::kCacheFileName)
        << R"({"runningClipVolume": 0.4})";
    Controller::Init();
    // The limit of ten frames lets a case in which no ads manager appears come to an end.
    for (int frame = 0; frame < 10 && !AdsManager::instance; ++frame) engine.Step();
  }
};

TEST_F(ControllerTest, FreshInstallGetsStartingStatsPricesAndLevels) {
  Controller::Init();
  EXPECT_TRUE(Controller::isInitialized);
  EXPECT_EQ(Controller::GetStrength(), 20);
  EXPECT_EQ(Controller::GetSpeed(), 15);
  EXPECT_EQ(Controller::GetStamina(), 120);
  EXPECT_EQ(Controller::GetGameTime(), 120);
  EXPECT_EQ(Controller::GetStrengthUpgradePrice(), 100);
  EXPECT_EQ(Controller::GetSpeedUpgradePrice(), 100);
  EXPECT_EQ(Controller::GetStaminaUpgradePrice(), 100);
  EXPECT_EQ(Controller::GetRewardVideoValue(), 100);
  EXPECT_EQ(Controller::GetStrengthPoints(), 1);
  EXPECT_EQ(Controller::GetSpeedPoints(), 1);
  EXPECT_EQ(Controller::GetStaminaPoints(), 1);
  EXPECT_EQ(Controller::GetCurrency(), 0);
  // This key is the first-run marker: once it holds text, IsFirstRun returns false.
  EXPECT_EQ(PlayerPrefs::GetString("Frjasdksajdaskjkj"), "asdlsdkasdsa");
  EXPECT_EQ(PlayerPrefs::GetInt("Sqwedas"), 20);
  EXPECT_EQ(PlayerPrefs::GetInt("St;sadlwpadoasp"), 120);
  EXPECT_EQ(PlayerPrefs::GetInt("RVKlasdpqwell;;l;l"), 100);
}

TEST_F(ControllerTest, InitWorksOncePerProcessAndRestartKeepsProgress) {
  Controller::Init();
  Controller::UpdateStrength();
  Controller::SetStamina(7);
  // Running the first-run setup again would put strength back to 20 and stamina back to 120.
  Controller::Init();
  EXPECT_EQ(Controller::GetStrength(), 26);
  EXPECT_EQ(Controller::GetStamina(), 7);

  Restart();
  Controller::Init();
  EXPECT_EQ(Controller::GetStrength(), 26);
  EXPECT_EQ(Controller::GetStrengthUpgradePrice(), 200);
  EXPECT_EQ(Controller::GetStamina(), 7);
  // Still 100, so the restart did not move the reward one step up its ladder to 200.
  EXPECT_EQ(Controller::GetRewardVideoValue(), 100);
  EXPECT_FALSE(Controller::IsFirstRun());
}

TEST_F(ControllerTest, FirstInitAfterAnUpdateKeepsTheOlderSaveInsteadOfTheDefaults) {
  // An older build's save: progress in the older entries, no first-run marker in this store.
  BrinePlayerPrefs::SharedPrefsHelperCallback().onFetchedKeys(
      {"Sqwedas", "St%3Bsadlwpadoasp", "Spdasl%3Bdsalksadkl", "RVKlasdpqwell%3B%3Bl%3Bl"},
      {"i%2474", "i%24360", "i%24800", "i%24600"});
  // With no marker, this counts as a first run. On an empty store, DoubleAmount turns a price of 0
  // into 100 and the reward ladder begins at 100, but the same steps on the older values would
  // give 1600 and 800. The setup must therefore skip whatever the older save already supplies.
  Controller::Init();
  EXPECT_EQ(Controller::GetStrength(), 74);
  EXPECT_EQ(Controller::GetStamina(), 360);
  EXPECT_EQ(Controller::GetStrengthUpgradePrice(), 800) << "not doubled to 1600";
  EXPECT_EQ(Controller::GetRewardVideoValue(), 600) << "not advanced to 800";
  // What the older save lacks still gets its first-run value.
  EXPECT_EQ(Controller::GetSpeed(), 15);
  EXPECT_EQ(Controller::GetSpeedUpgradePrice(), 100);
  EXPECT_EQ(Controller::GetStaminaUpgradePrice(), 100);
  // Taken over at once, so a later launch without the older file keeps them.
  EXPECT_EQ(PlayerPrefs::GetInt("Sqwedas"), 74);
  EXPECT_EQ(PlayerPrefs::GetInt("Spdasl;dsalksadkl"), 800);
}

TEST_F(ControllerTest, IsFirstRunIsTrueExactlyOnceAndTreatsEmptyMarkerAsMissing) {
  PlayerPrefs::SetString("Frjasdksajdaskjkj", "");
  // The question has a side effect: the first call writes the marker, which is why the second one
  // answers differently.
  EXPECT_TRUE(Controller::IsFirstRun());
  EXPECT_FALSE(Controller::IsFirstRun());
}

TEST_F(ControllerTest, LevelsTruncateAndCapAtTen) {
  struct Case {
    int32_t current, increase, start, level;
  };
  // The level is (current - start) / increase + 1, cut toward zero and capped at 10. For 25 that
  // is 5 / 6 = 0, so level 1; 80 would give 11 and stays at 10. There is no lower cap: 0 gives -20
  // / 6 = -3, so level -2.
  const Case cases[] = {
      {20, 6, 20, 1},
      {25, 6, 20, 1},
      {26, 6, 20, 2},
      {74, 6, 20, 10},
      {80, 6, 20, 10},
      {0, 6, 20, -2},
      {15, 6, 20, 1},
      {13, 6, 20, 0},
      {31, 2, 15, 9},
      {1080, 120, 120, 9},
      {INT32_MAX, 6, INT32_MIN, 10},
      {INT32_MIN, 6, INT32_MAX, -715827881},
      {50, 0, 20, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.current) + "/" + std::to_string(c.increase));
    // The extreme rows need a difference wider than int32: INT32_MIN - INT32_MAX is -4294967295,
    // which divided by 6 and cut gives -715827882, and adding 1 gives the expected level. An
    // increase of 0 returns level 1 instead of dividing by zero.
    EXPECT_EQ(Controller::GetPoints(c.current, c.increase, c.start), c.level);
  }
}

TEST_F(ControllerTest, NineUpgradesCostDoublingPricesAndReachLevelTen) {
  Controller::Init();
  struct Stat {
    const char* name;
    std::function<void()> upgrade;
    std::function<int32_t()> price, value, level;
    int32_t start, increase;
  };
  // One loop checks all three stats through these functions. The last two numbers of a row are the
  // starting value and the gain per upgrade, so speed starts at 15 and grows by 2.
  const Stat stats[] = {
      {"strength", Controller::UpdateStrength, Controller::GetStrengthUpgradePrice,
       Controller::GetStrength, Controller::GetStrengthPoints, 20, 6},
      {"speed", Controller::UpdateSpeed, Controller::GetSpeedUpgradePrice, Controller::GetSpeed,
       Controller::GetSpeedPoints, 15, 2},
      {"stamina", Controller::UpdateStamina, Controller::GetStaminaUpgradePrice,
       Controller::GetStamina, Controller::GetStaminaPoints, 120, 120},
  };
  for (const Stat& stat : stats) {
    SCOPED_TRACE(stat.name);
    int32_t paid = 0;
    for (int k = 0; k < 9; ++k) {
      // The price has to be read before the upgrade, which moves it on. It doubles each time, from
      // 100 at k = 0 to 100 << 8 = 25600 at k = 8.
      EXPECT_EQ(stat.price(), 100 << k);
      paid += stat.price();
      stat.upgrade();
      EXPECT_EQ(stat.value(), stat.start + (k + 1) * stat.increase);
      EXPECT_EQ(stat.level(), k + 2);
    }
    // Nine doubling prices add up to 100 * (512 - 1) = 51100. The price still doubles to 51200
    // after the last one, although the level has already reached 10.
    EXPECT_EQ(paid, 51100);
    EXPECT_EQ(stat.price(), 51200);
  }
  // Upgrading spends nothing by itself: the menu charges first.
  EXPECT_EQ(Controller::GetCurrency(), 0);
}

TEST_F(ControllerTest, DoubleAmountStartsAtHundredAndSaturates) {
  struct Case {
    int32_t before, after;
  };
  // Zero has nothing to double, so it becomes the first price, 100. Doubling 1 << 30 would give
  // one more than INT32_MAX, so the result stops at the limit, and INT32_MIN likewise stays where
  // it is.
  const Case cases[] = {
      {0, 100}, {100, 200}, {-5, -10}, {1 << 30, INT32_MAX}, {INT32_MIN, INT32_MIN}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.before);
    // The amount to double is the argument, not what the key holds; the key only says where the
    // result is stored.
    Controller::DoubleAmount(Controller::speedUpgradePrice, c.before);
    EXPECT_EQ(Controller::GetSpeedUpgradePrice(), c.after);
  }
}

TEST_F(ControllerTest, RewardVideoValueFollowsItsLadder) {
  std::vector<int32_t> seen;
  // Nothing is stored at first, so the first call gives 100. The sixth reaches the top step, and
  // the seventh shows that it stays there.
  for (int i = 0; i < 7; ++i) {
    Controller::UpdateRewardVideoValue();
    seen.push_back(Controller::GetRewardVideoValue());
  }
  EXPECT_EQ(seen, (std::vector<int32_t>{100, 200, 400, 600, 800, 1000, 1000}));
  // A value above the top step is left alone, not pulled down to 1000.
  Controller::SetValue(Controller::rewardVideoKey, 5000);
  Controller::UpdateRewardVideoValue();
  EXPECT_EQ(Controller::GetRewardVideoValue(), 5000);
}

TEST_F(ControllerTest, CurrencySpendsWithoutLoweringTotalAndSaturates) {
  Controller::UpdateCurrency(300);
  Controller::UpdateCurrency(-50);
  Controller::UpdateCurrency(0);
  // The balance is 300 - 50 + 0, while the total adds only what was earned.
  EXPECT_EQ(Controller::GetCurrency(), 250);
  EXPECT_EQ(Controller::GetTotalCurrency(), 300);

  // Adding this to 250 or to 300 would pass the int32 limit, so both amounts stop there instead of
  // wrapping to a negative number.
  Controller::UpdateCurrency(INT32_MAX);
  EXPECT_EQ(Controller::GetCurrency(), INT32_MAX);
  EXPECT_EQ(Controller::GetTotalCurrency(), INT32_MAX);
}

TEST_F(ControllerTest, KillsAreCountedUnderCounterNumbersAndSummedOverOneToNine) {
  // The shark's counter number is 5, so this kill and the next two share a counter, and counter 7,
  // the shark's type number, stays at 0.
  Controller::UpdateKills(Constants::EnemyCounterNumber(Constants::EnemyType::kEnemyShark), 1);
  Controller::UpdateKills(5, 2);
  Controller::UpdateKills(9, 4);
  // Outside 1 to 9: stored, but never part of the total.
  Controller::UpdateKills(10, 100);
  Controller::UpdateKills(0, 100);
  EXPECT_EQ(PlayerPrefs::GetInt("Kkalsdklasdkasl-104813420455"), 3);
  EXPECT_EQ(Controller::GetKills(5), 3);
  EXPECT_EQ(Controller::GetKills(7), 0);
  // The total is 3 from counter 5 and 4 from counter 9, without the 200 kills stored under 0 and
  // 10.
  EXPECT_EQ(Controller::GetTotalKills(), 7);
}

TEST_F(ControllerTest, AdventuresUnlockAndKeepStars) {
  // On an empty store adventure 1 is already open with 0 stars, while adventure 2 is closed until
  // a value is stored for it.
  EXPECT_TRUE(Controller::IsAdventureUnlocked(1));
  EXPECT_EQ(Controller::GetLevelStars(1), 0);
  EXPECT_FALSE(Controller::IsAdventureUnlocked(2));

  // Completion as the run controller does it: unlock the next, then 3 stars.
  Controller::UnlockAdventure(2);
  Controller::SetAventureStars(1, 3);
  EXPECT_EQ(Controller::GetLevelStars(1), 3);
  // An adventure that is unlocked but not yet finished holds -1, which keeps it apart from the 0
  // of an absent value.
  EXPECT_EQ(Controller::GetLevelStars(2), -1);
  EXPECT_TRUE(Controller::IsAdventureUnlocked(2));

  // Finishing adventure 1 again unlocks adventure 2 again, which must not overwrite what is stored
  // there, whether that is -1 or the 3 stars set below.
  Controller::UnlockAdventure(2);
  EXPECT_EQ(Controller::GetLevelStars(2), -1);
  Controller::SetAventureStars(2, 3);
  Controller::UnlockAdventure(2);
  EXPECT_EQ(Controller::GetLevelStars(2), 3);

  Controller::UnlockAdventure(13);
  Controller::SetAventureStars(12, 3);
  // The adventure number stands twice at the end of its key: 1313 for 13 and 1212 for 12.
  EXPECT_EQ(PlayerPrefs::GetInt("Llaskdladaslj12356525241313"), -1);
  EXPECT_EQ(PlayerPrefs::GetInt("Llaskdladaslj12356525241212"), 3);
}

TEST_F(ControllerTest, FamilyKeyMigratesFromLegacyKeyOnce) {
  struct Case {
    const char* name;
    bool hasLegacy;
    int32_t legacyValue;
    bool unlocked;
  };
  // Any value other than 0 counts as unlocked, so both -1 and 7 do.
  const Case cases[] = {
      {"legacy -1", true, -1, true},
      {"legacy 0", true, 0, false},
      {"legacy 7", true, 7, true},
      {"no legacy", false, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The new key left by the previous case would keep the legacy key from being read.
    PlayerPrefs::DeleteAll();
    if (c.hasLegacy) PlayerPrefs::SetInt("FLKasdpwpwoeop-126875838222", c.legacyValue);
    // Asking the question performs the migration. Afterwards the new key exists in every case,
    // holding 0 if there was no legacy value.
    EXPECT_EQ(Controller::IsFamilyMemberUnlocked(2), c.unlocked);
    ASSERT_TRUE(PlayerPrefs::HasKey("FLKasdpwpwoeop2"));
    EXPECT_EQ(PlayerPrefs::GetInt("FLKasdpwpwoeop2"), c.hasLegacy ? c.legacyValue : 0);
    // Once the new key exists the legacy one is never consulted again.
    PlayerPrefs::SetInt("FLKasdpwpwoeop-126875838222", c.unlocked ? 0 : -1);
    EXPECT_EQ(Controller::IsFamilyMemberUnlocked(2), c.unlocked);
  }
}

TEST_F(ControllerTest, FamilyKeyMigratesFromOlderSaveEntries) {
  // Here the legacy key is not in the store but among the older entries, so the value passes
  // through both fallbacks before it lands under the new key.
  BrinePlayerPrefs::SharedPrefsHelperCallback().onFetchedKeys({"FLKasdpwpwoeop-126875838233"},
                                                              {"i%24-1"});
  EXPECT_TRUE(Controller::IsFamilyMemberUnlocked(3));
  EXPECT_EQ(PlayerPrefs::GetInt("FLKasdpwpwoeop3"), -1);
}

class GameWonTest : public StoreFixture {
 protected:
  void SetUp() override {
    // The base setup comes first, so nothing it resets can undo the registration that follows.
    StoreFixture::SetUp();
    Controller::SetGameWonAnnouncer(&announcer);
  }
  // Beats the first count bosses in a fixed order. A later call with a larger count repeats the
  // earlier unlocks, which do nothing for a boss already beaten.
  static void BeatBosses(int count) {
    void (*unlocks[])() = {Controller::UnlockOrcaBoss,     Controller::UnlockSeaGullBoss,
                           Controller::UnlockStingRayBoss, Controller::UnlockDolphinBoss,
                           Controller::UnlockSharkBoss,    Controller::UnlockOctoBoss};
    for (int i = 0; i < count; ++i) unlocks[i]();
  }
  static void FindFamily(int count) {
    for (int num = 1; num <= count; ++num) Controller::UnlockFamilyMember(num);
  }
  FakeAnnouncer announcer;
};

TEST_F(GameWonTest, LastBossWithWholeFamilyAnnouncesOnlyGameWon) {
  BeatBosses(5);
  FindFamily(4);
  // Five of six bosses are not a full set, so the fourth family member completes only the family.
  ASSERT_EQ(announcer.shown, std::vector<std::string>{"all family"});
  announcer.shown.clear();
  // Only the sixth unlock is new. It completes the bosses and the game together, and the win takes
  // precedence, so the marker for all bosses stays at 0.
  BeatBosses(6);
  EXPECT_EQ(announcer.shown, std::vector<std::string>{"game won"});
  EXPECT_EQ(PlayerPrefs::GetInt("GEWLEKW"), 123);
  EXPECT_EQ(PlayerPrefs::GetInt("ABKLSDkasldk"), 0);
  EXPECT_FALSE(Controller::IsGameWon()) << "the game is won once";
}

TEST_F(GameWonTest, LastBossWithThreeFamilyAnnouncesAllBosses) {
  FindFamily(3);
  BeatBosses(6);
  EXPECT_EQ(announcer.shown, std::vector<std::string>{"all bosses"});
  EXPECT_EQ(PlayerPrefs::GetInt("ABKLSDkasldk"), 123);
  // The fourth member completes the family while the bosses are already done, so this is announced
  // as a win and the family marker is not written.
  FindFamily(4);
  EXPECT_EQ(announcer.shown, (std::vector<std::string>{"all bosses", "game won"}));
  EXPECT_EQ(PlayerPrefs::GetInt("FLDSKLkdaslkdskld"), 0);
}

TEST_F(GameWonTest, EachCallMakesAtMostOneAnnouncement) {
  // Both conditions hold on a save where every marker is still 0, as after a migration.
  for (const std::string& key :
       {Controller::orcaBossKey, Controller::seagullBosKey, Controller::stingrayBossKey,
        Controller::dolphinBossKey, Controller::sharkBossKey, Controller::octoBossKey}) {
    // Writing straight to the store avoids the unlock methods, which would run the win check and
    // announce something on the way.
    PlayerPrefs::SetInt(Controller::BossKey(key), -1);
  }
  for (int num = 1; num <= 4; ++num) PlayerPrefs::SetInt(Controller::FamilyMemberKey(num), -1);
  // A win already marked closes that branch, which leaves the family and boss announcements to
  // come.
  PlayerPrefs::SetInt("GEWLEKW", 123);
  // IsGameWon does more than answer: a call makes one pending announcement, the family before the
  // bosses, and does not repeat it later. The third call finds nothing left to announce.
  EXPECT_FALSE(Controller::IsGameWon());
  EXPECT_EQ(announcer.shown, std::vector<std::string>{"all family"});
  EXPECT_FALSE(Controller::IsGameWon());
  EXPECT_EQ(announcer.shown, (std::vector<std::string>{"all family", "all bosses"}));
  EXPECT_FALSE(Controller::IsGameWon());
  EXPECT_EQ(announcer.shown.size(), 2u);
}

TEST_F(GameWonTest, RepeatedUnlockDoesNotCheckAgainAndMissingRunControllerStillStores) {
  BeatBosses(6);
  announcer.shown.clear();
  Controller::UnlockOrcaBoss();
  EXPECT_TRUE(announcer.shown.empty());

  FakeAnnouncer other;
  // Clearing takes effect only for the announcer that is registered, so this call does nothing and
  // the next one removes the fake.
  Controller::ClearGameWonAnnouncer(&other);
  Controller::ClearGameWonAnnouncer(&announcer);
  FindFamily(4);
  EXPECT_TRUE(announcer.shown.empty());
  // With nobody to tell, the win is still stored, so progress does not depend on a run being
  // active.
  EXPECT_EQ(PlayerPrefs::GetInt("GEWLEKW"), 123);
  EXPECT_TRUE(engine::Log::CapturedContains("no run controller"));
}

TEST_F(GameWonTest, ClearingAnotherAnnouncerKeepsTheRegisteredOne) {
  FakeAnnouncer other;
  // The caller names the announcer to remove, so an object that goes away late cannot drop one
  // registered after it.
  Controller::ClearGameWonAnnouncer(&other);
  FindFamily(4);
  EXPECT_EQ(announcer.shown, std::vector<std::string>{"all family"});
}

TEST_F(ControllerTest, TogglesAndCounters) {
  std::vector<int32_t> attack, combination;
  for (int i = 0; i < 4; ++i) {
    Controller::SetPlayerAttackType();
    attack.push_back(Controller::GetPlayerAttackType());
    Controller::UpdateCombinationValue();
    combination.push_back(Controller::GetCombinationValue());
  }
  EXPECT_EQ(attack, (std::vector<int32_t>{1, 0, 1, 0}));
  EXPECT_EQ(combination, (std::vector<int32_t>{1, 0, 1, 0}));

  struct Case {
    int32_t before, after;
  };
  // Values below 1 go up by one and the others return to 0, so -3 becomes -2 and 5 becomes 0.
  // INT32_MAX is reset too, so adding one cannot overflow.
  for (const Case& c : {Case{5, 0}, Case{-3, -2}, Case{1, 0}, Case{INT32_MAX, 0}}) {
    SCOPED_TRACE(c.before);
    Controller::SetValue(Controller::combinationKey, c.before);
    Controller::UpdateCombinationValue();
    EXPECT_EQ(Controller::GetCombinationValue(), c.after);
  }
  // The attack type goes back to 0 from 7 just as it does from 1.
  Controller::SetValue(Controller::playerAttackKey, 7);
  Controller::SetPlayerAttackType();
  EXPECT_EQ(Controller::GetPlayerAttackType(), 0);

  // SetRainCount takes no value; each call adds one to the stored count.
  Controller::SetRainCount();
  Controller::SetRainCount();
  Controller::UpdateGamePlayCount();
  EXPECT_EQ(Controller::GetRainCount(), 2);
  EXPECT_EQ(Controller::GetGamePlayCount(), 1);
}

TEST_F(ControllerTest, RunSettingsLiveInMemoryOnly) {
  Controller::SetGameType(Constants::GameType::kGameTypeBattles);
  Controller::SetBattleType(Constants::EnemyType::kEnemyShark);
  EXPECT_EQ(Controller::GetGameType(), Constants::GameType::kGameTypeBattles);
  EXPECT_EQ(Controller::GetBattleType(), Constants::EnemyType::kEnemyShark);
  // Neither setting is written to the store, so both return to their defaults.
  Restart();
  EXPECT_EQ(Controller::GetGameType(), Constants::GameType::kGameTypeNormal);
  EXPECT_EQ(Controller::GetBattleType(), Constants::EnemyType::kEnemyNone);
}

TEST_F(ControllerTest, InitStartsAdsFromRemoteConfigurationWithItsValues) {
  // The cached configuration holds only runningClipVolume, so the app id and the SDK key come from
  // these static defaults. They must be set before Init and cleared at the end, because they
  // outlive the test.
  RemoteConfigManager::defaultNetworkAAppId = "1234567";
  RemoteConfigManager::defaultNetworkBSdkKey = "sdk-key";
  InitAndDeliverConfiguration(engine());
  ASSERT_NE(AdsManager::instance, nullptr);
  const AdsManager& ads = *AdsManager::instance;
  EXPECT_EQ(ads.networkAAppId, "1234567");
  EXPECT_EQ(ads.networkAInterstitialId, "video");
  EXPECT_EQ(ads.networkARewardedVideoId, "rewardedVideo");
  EXPECT_EQ(ads.networkBSdkKey, "sdk-key");
  EXPECT_EQ(ads.networkAInterstitialPriority, 1000);
  EXPECT_EQ(ads.networkBInterstitialPriority, 500);
  EXPECT_EQ(ads.networkARewardedVideoPriority, 1000);
  EXPECT_EQ(ads.networkBRewardedVideoPriority, 500);
  EXPECT_FALSE(ads.isNetworkATestMode);
  // The applied defaults lack the starting-ad key, which reads as false.
  EXPECT_FALSE(ads.showAdOnLaunch);
  EXPECT_TRUE(engine::Log::CapturedContains("AdsManager - UnityAds TestMode= False"));
  // The log reports the test mode but must not contain the SDK key.
  EXPECT_FALSE(engine::Log::CapturedContains("sdk-key"));
  RemoteConfigManager::defaultNetworkAAppId.clear();
  RemoteConfigManager::defaultNetworkBSdkKey.clear();
}

TEST_F(ControllerTest, ProVersionStartsNoAdsOnDesktopButIsClearedOnPhones) {
  struct Case {
    engine::RuntimePlatform platform;
    bool adsStarted;
  };
  // The pro flag keeps ads off on the desktop only. On both phone platforms it is cleared, so the
  // ads manager appears there.
  for (const Case& c : {Case{engine::RuntimePlatform::kDesktop, false},
                        Case{engine::RuntimePlatform::kAndroid, true},
                        Case{engine::RuntimePlatform::kIPhone, true}}) {
    SCOPED_TRACE(engine::Application::PlatformName(c.platform));
    // Init acts once per process, so each case needs a fresh start. The platform and the pro flag
    // are set afterwards, where the restart cannot undo them.
    Restart();
    engine::Application::SetPlatform(c.platform);
    Controller::isProVersion = true;
    InitAndDeliverConfiguration(engine());
    EXPECT_EQ(AdsManager::instance != nullptr, c.adsStarted);
  }
}

TEST_F(ControllerTest, AdsRemovedMarkerKeepsNetworksUnset) {
  // The presence of this key is what counts, so a stored 0 still means that ads are removed.
  PlayerPrefs::SetInt("Brine_Are_Ads_Removed", 0);
  RemoteConfigManager::defaultNetworkAAppId = "1234567";
  InitAndDeliverConfiguration(engine());
  // The manager is created all the same, but the app id set above is not passed on to it.
  ASSERT_NE(AdsManager::instance, nullptr);
  EXPECT_TRUE(AdsManager::instance->areAdsRemoved);
  EXPECT_EQ(AdsManager::instance->networkAAppId, "");
  RemoteConfigManager::defaultNetworkAAppId.clear();
}

TEST_F(ControllerTest, RemoteConfigurationCallsBackOnlyForTheFirstInitialize) {
  int first = 0, second = 0;
  std::ofstream(std::filesystem::path(folder) / engine::RemoteConfigService::kCacheFileName)
      << R"({"runningClipVolume": 0.4})";
  RemoteConfigManager::Initialize([&first] { ++first; });
  // The second callback is dropped, not queued, although the configuration has not yet completed
  // at this point.
  RemoteConfigManager::Initialize([&second] { ++second; });
  Step(10);
  EXPECT_EQ(first, 1);
  EXPECT_EQ(second, 0);
  // The callback is released after use; one that was kept would still refer to a local variable of
  // this test.
  EXPECT_EQ(RemoteConfigManager::CompletionCallback, nullptr);
}

// What the summary of a run counts as this process's own progress: only what committed.
TEST_F(ControllerTest, TallyCountsOnlyProgressThatCommitted) {
  Controller::UpdateCurrency(60);
  Controller::UpdateKills(5, 1);
  Controller::UnlockSharkBoss();
  Controller::UpdateCurrency(-20);
  // The exception is thrown after all three changes, so each of them has to be undone in the store
  // and kept out of the tally. Transaction then passes the exception on to its caller.
  EXPECT_THROW(BrinePlayerPrefs::Transaction([] {
                 Controller::UpdateCurrency(500);
                 Controller::UpdateKills(5, 1);
                 Controller::UnlockFamilyMember(2);
                 throw std::runtime_error("undone");
               }),
               std::runtime_error);
  const ProgressTally& tally = ProgressTally::Current();
  EXPECT_EQ(tally.meat, 60) << "spending is not earning, and the undone 500 never landed";
  // Counter numbers start at 1 and the array at 0, so counter 5 is found at index 4.
  EXPECT_EQ(tally.kills[4], 1);
  EXPECT_EQ(tally.bossKeys, std::vector<std::string>{Controller::sharkBossKey});
  EXPECT_TRUE(tally.family.empty());
  EXPECT_EQ(Controller::GetTotalCurrency(), 60);
}

}  // namespace
}  // namespace brine
