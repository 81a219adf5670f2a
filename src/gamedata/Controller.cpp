/*
 * Keeps the player's progress as integer preferences under keys derived here, with 0 meaning
 * nothing stored. Changes that belong together run inside a BrinePlayerPrefs transaction, and the
 * matching ProgressTally update waits for AfterCommit. Marking a boss or family member leads on to
 * IsGameWon, which stores a marker and then calls the registered announcer. Init must run before a
 * new player's stats are read, because it writes their starting values; it also starts the remote
 * config, whose ready callback starts the ads.
 */
#include "gamedata/Controller.h"

#include <algorithm>
#include <limits>

#include "ads/AdsManager.h"
#include "ads/RemoteConfigManager.h"
#include "gamedata/BrinePlayerPrefs.h"
#include "gamedata/GameWonAnnouncer.h"
#include "gamedata/KeyHash.h"
#include "gamedata/OldHashExtension.h"
#include "gamedata/ProgressTally.h"
#include "platform/core/Application.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"

namespace brine {

namespace {

// Lock checks accept non-zero, but adventure keys also hold stars, so the negative value keeps
// unlocked apart from a star count.
constexpr int32_t kFlag = -1;
constexpr int32_t kAnnounced = 123;

// Not owned and never deleted here, so an announcer must clear itself before it is destroyed, or
// Announce would call through a dangling pointer.
GameWonAnnouncer* registeredAnnouncer = nullptr;

int32_t Saturate(int64_t value) {
  return static_cast<int32_t>(std::clamp<int64_t>(value, std::numeric_limits<int32_t>::min(),
                                                  std::numeric_limits<int32_t>::max()));
}

int32_t SaturatingAdd(int32_t a, int32_t b) {
  return Saturate(static_cast<int64_t>(a) + static_cast<int64_t>(b));
}

std::string Twice(int32_t n) { return std::to_string(n) + std::to_string(n); }

// Unlocking happens during a run, so the run controller is normally registered; without it the
// marker is stored all the same and the announcement is only logged.
void Announce(void (GameWonAnnouncer::*show)()) {
  if (registeredAnnouncer == nullptr) {
    engine::Log::Write("Controller - announcement stored; no run controller to show it");
    return;
  }
  (registeredAnnouncer->*show)();
}

}  // namespace

// The number follows the hash twice, so counter 3 ends in 33. Both other parts depend on killsKey,
// so changing that text would leave stored counts unreachable.
std::string Controller::KillCounterKey(int32_t counterNumber) {
  return killsKey + std::to_string(KeyHash::Of(killsKey)) + Twice(counterNumber);
}

std::string Controller::AdventureKey(int32_t level) {
  return levelKey + std::to_string(KeyHash::Of(levelKey)) + Twice(level);
}

std::string Controller::BossKey(const std::string& bossBaseKey) {
  return bossBaseKey + std::to_string(KeyHash::Of(bossBaseKey));
}

std::string Controller::FamilyMemberKey(int32_t num) { return familyKey + std::to_string(num); }

// Member 2 gives the family key followed by -1268758382 and 22; IsFamilyMemberUnlocked reads this
// form to carry an older mark over.
std::string Controller::LegacyFamilyMemberKey(int32_t num) {
  return familyKey + std::to_string(OldHashExtension::GetOldHashCode(familyKey)) + Twice(num);
}

int32_t Controller::GetValue(const std::string& key) { return BrinePlayerPrefs::GetInt(key); }

void Controller::SetValue(const std::string& key, int32_t val) {
  BrinePlayerPrefs::SetInt(key, val);
}

int32_t Controller::GetStrength() { return GetValue(strengthKey); }
int32_t Controller::GetSpeed() { return GetValue(speedKey); }
int32_t Controller::GetStamina() { return GetValue(staminaKey); }
void Controller::SetStrength(int32_t units) { SetValue(strengthKey, units); }
void Controller::SetSpeed(int32_t units) { SetValue(speedKey, units); }
void Controller::SetStamina(int32_t units) { SetValue(staminaKey, units); }

// The stat and its price land together; the menu wraps this with its charge as well.
void Controller::UpdateStrength() {
  // From the starting values, the first upgrade takes strength from 20 to 26 and its price from
  // 100 to 200.
  BrinePlayerPrefs::Transaction([] {
    SetStrength(SaturatingAdd(GetStrength(), strengthIncreaseValue));
    UpdateStrengthUpgradePrice();
  });
}

void Controller::UpdateSpeed() {
  BrinePlayerPrefs::Transaction([] {
    SetSpeed(SaturatingAdd(GetSpeed(), speedIncreaseValue));
    UpdateSpeedUpgradePrice();
  });
}

void Controller::UpdateStamina() {
  BrinePlayerPrefs::Transaction([] {
    SetStamina(SaturatingAdd(GetStamina(), staminaIncreaseValue));
    UpdateStaminaUpgradePrice();
  });
}

// Strength 20 is level 1, 26 is level 2, and 74 or more is level 10.
int32_t Controller::GetStrengthPoints() {
  return GetPoints(GetStrength(), strengthIncreaseValue, strengthStartingValue);
}

int32_t Controller::GetSpeedPoints() {
  return GetPoints(GetSpeed(), speedIncreaseValue, speedStartingValue);
}

int32_t Controller::GetStaminaPoints() {
  return GetPoints(GetStamina(), staminaIncreaseValue, staminaStartingValue);
}

int32_t Controller::GetPoints(int32_t currentValue, int32_t increaseValue, int32_t startingValue) {
  // A zero increase would divide by zero; such a stat never levels up.
  if (increaseValue == 0) return 1;
  // 64 bits: the difference of two extreme stats does not fit in 32.
  int64_t quotient = (static_cast<int64_t>(currentValue) - startingValue) / increaseValue;
  // Division drops the remainder, so strength 31 gives 11 / 6 = 1 and level 2. Only the top is
  // capped at a level: strength 14 gives 0, and Saturate covers quotients below the 32-bit range.
  return Saturate(std::min<int64_t>(quotient + 1, 10));
}

int32_t Controller::GetStrengthUpgradePrice() { return GetValue(strengthUpgradePrice); }
int32_t Controller::GetSpeedUpgradePrice() { return GetValue(speedUpgradePrice); }
int32_t Controller::GetStaminaUpgradePrice() { return GetValue(staminaUpgradePrice); }

void Controller::UpdateStrengthUpgradePrice() {
  DoubleAmount(strengthUpgradePrice, GetStrengthUpgradePrice());
}

void Controller::UpdateSpeedUpgradePrice() {
  DoubleAmount(speedUpgradePrice, GetSpeedUpgradePrice());
}

void Controller::UpdateStaminaUpgradePrice() {
  DoubleAmount(staminaUpgradePrice, GetStaminaUpgradePrice());
}

// A price of 0 means none was set, so it becomes 100 rather than staying 0 when doubled; later
// calls give 200, 400 and so on. WriteFirstRunValues relies on this to seed the prices.
void Controller::DoubleAmount(const std::string& key, int32_t val) {
  SetValue(key, val != 0 ? Saturate(static_cast<int64_t>(val) * 2) : upgradesStartingPrice);
}

int32_t Controller::GetGameTime() { return GetStamina(); }

int32_t Controller::GetCurrency() { return GetValue(currencyKey); }
int32_t Controller::GetTotalCurrency() { return GetValue(totalCurrencyKey); }

void Controller::UpdateCurrency(int32_t units) {
  BrinePlayerPrefs::Transaction([units] {
    SetValue(currencyKey, SaturatingAdd(GetCurrency(), units));
    // Leaves only the lambda, so a spend still commits its new balance while the lifetime total
    // and the tally stay as they were.
    if (units <= 0) return;
    const int32_t total = GetTotalCurrency();
    const int32_t newTotal = SaturatingAdd(total, units);
    SetValue(totalCurrencyKey, newTotal);
    // Counts what the total really gained: at 2147483640, adding 20 saturates and the tally gets
    // 7.
    const int64_t added = static_cast<int64_t>(newTotal) - total;
    BrinePlayerPrefs::AfterCommit([added] { ProgressTally::AddMeat(added); });
  });
}

void Controller::UpdateKills(int32_t type, int32_t units) {
  const int32_t kills = GetKills(type);
  const int32_t newKills = SaturatingAdd(kills, units);
  SetValue(KillCounterKey(type), newKills);
  const int64_t added = static_cast<int64_t>(newKills) - kills;
  BrinePlayerPrefs::AfterCommit([type, added] { ProgressTally::AddKills(type, added); });
}

int32_t Controller::GetKills(int32_t type) { return GetValue(KillCounterKey(type)); }

int32_t Controller::GetTotalKills() {
  int64_t total = 0;
  // The range matches ProgressTally::kCounterCount, so the two must change together; the 64-bit
  // sum lets nine full counters add up before saturating.
  for (int32_t counter = 1; counter <= 9; ++counter) total += GetKills(counter);
  return Saturate(total);
}

bool Controller::IsAdventureUnlocked(int32_t level) {
  return GetValue(AdventureKey(level)) != 0 || level == 1;
}

void Controller::UnlockAdventure(int32_t level) {
  // Without this check, unlocking a level again would overwrite its stars with -1. Level 1 always
  // passes as unlocked, so its key stays untouched here.
  if (!IsAdventureUnlocked(level)) SetValue(AdventureKey(level), kFlag);
}

// Lock state and stars share one key, so storing 0 locks a level other than 1 again, and a lower
// result replaces a higher one.
void Controller::SetAventureStars(int32_t level, int32_t stars) {
  SetValue(AdventureKey(level), stars);
}

int32_t Controller::GetLevelStars(int32_t level) { return GetValue(AdventureKey(level)); }

AdventuresData Controller::GetAdventuresData() {
  // Every adventure runs with the same placeholder: nothing to kill, no bonus, no marking.
  return AdventuresData("", "", {0}, 0, {Constants::EnemyType::kEnemyNone},
                        Constants::ExtraType::kExtraNone, 0);
}

// A question that may write: the first one about a member moves its mark from the legacy key to
// the current one.
bool Controller::IsFamilyMemberUnlocked(int32_t num) {
  std::string key = FamilyMemberKey(num);
  if (BrinePlayerPrefs::HasKey(key)) return GetValue(key) != 0;
  // Copied whatever it is, 0 included, so the legacy key is consulted once per member.
  int32_t value = GetValue(LegacyFamilyMemberKey(num));
  SetValue(key, value);
  return value != 0;
}

void Controller::UnlockFamilyMember(int32_t num) {
  // The mark and the announcement markers it may bring land together.
  BrinePlayerPrefs::Transaction([num] {
    if (IsFamilyMemberUnlocked(num)) return;
    SetValue(FamilyMemberKey(num), kFlag);
    BrinePlayerPrefs::AfterCommit([num] { ProgressTally::AddFamilyMember(num); });
    CheckForWonGame();
  });
}

bool Controller::IsOrcaBossUnlocked() { return GetValue(BossKey(orcaBossKey)) != 0; }
bool Controller::IsSeaGullBossUnlocked() { return GetValue(BossKey(seagullBosKey)) != 0; }
bool Controller::IsStingRayBossUnlocked() { return GetValue(BossKey(stingrayBossKey)) != 0; }
bool Controller::IsDolphinBossUnlocked() { return GetValue(BossKey(dolphinBossKey)) != 0; }
bool Controller::IsSharkBossUnlocked() { return GetValue(BossKey(sharkBossKey)) != 0; }
bool Controller::IsOctoBossUnlocked() { return GetValue(BossKey(octoBossKey)) != 0; }

// Returns true only when this call made the mark; a boss already beaten gives false and adds
// nothing to the tally.
bool Controller::UnlockBoss(const std::string& bossBaseKey) {
  bool isMarked = false;
  BrinePlayerPrefs::Transaction([&] {
    if (GetValue(BossKey(bossBaseKey)) != 0) return;
    SetValue(BossKey(bossBaseKey), kFlag);
    BrinePlayerPrefs::AfterCommit([bossBaseKey] { ProgressTally::AddBoss(bossBaseKey); });
    CheckForWonGame();
    isMarked = true;
  });
  return isMarked;
}

void Controller::UnlockOrcaBoss() { UnlockBoss(orcaBossKey); }
void Controller::UnlockSeaGullBoss() { UnlockBoss(seagullBosKey); }
void Controller::UnlockStingRayBoss() { UnlockBoss(stingrayBossKey); }
void Controller::UnlockDolphinBoss() { UnlockBoss(dolphinBossKey); }
void Controller::UnlockSharkBoss() { UnlockBoss(sharkBossKey); }
void Controller::UnlockOctoBoss() { UnlockBoss(octoBossKey); }

void Controller::CheckForWonGame() { IsGameWon(); }

bool Controller::AreAllBossesBeaten() {
  return IsOctoBossUnlocked() && IsSharkBossUnlocked() && IsDolphinBossUnlocked() &&
         IsStingRayBossUnlocked() && IsSeaGullBossUnlocked() && IsOrcaBossUnlocked();
}

// Stops at the first missing member, so legacy marks of those after it are not moved by this call.
bool Controller::IsWholeFamilyFound() {
  return IsFamilyMemberUnlocked(1) && IsFamilyMemberUnlocked(2) && IsFamilyMemberUnlocked(3) &&
         IsFamilyMemberUnlocked(4);
}

// The win is tested first and returns, so the call that completes both sets announces only the
// win. Finding the last member with a boss still unbeaten announces the family instead.
bool Controller::IsGameWon() {
  bool allBosses = AreAllBossesBeaten();
  bool allFamily = IsWholeFamilyFound();
  if (allBosses && allFamily && GetValue(gameWonKey) == 0) {
    // Stored before the alert, so a check made from within the alert finds it and does not
    // announce again.
    SetValue(gameWonKey, kAnnounced);
    Announce(&GameWonAnnouncer::ShowGameWonAlert);
    return true;
  }
  // When both sets are complete and neither of their markers is stored, the family goes first and
  // the bosses wait for a later call.
  if (allFamily && GetValue(allFamilyKey) == 0) {
    SetValue(allFamilyKey, kAnnounced);
    Announce(&GameWonAnnouncer::ShowAllFamilyAlert);
  } else if (allBosses && GetValue(allBossesKey) == 0) {
    SetValue(allBossesKey, kAnnounced);
    Announce(&GameWonAnnouncer::ShowAllBosesAlert);
  }
  return false;
}

void Controller::SetGameWonAnnouncer(GameWonAnnouncer* announcer) {
  registeredAnnouncer = announcer;
}

// If a new run registers before the old one is destroyed, the old one's call must not remove the
// new announcer.
void Controller::ClearGameWonAnnouncer(GameWonAnnouncer* announcer) {
  if (registeredAnnouncer == announcer) registeredAnnouncer = nullptr;
}

int32_t Controller::GetGamePlayCount() { return GetValue(gamePlayCountKey); }

void Controller::UpdateGamePlayCount() {
  SetValue(gamePlayCountKey, SaturatingAdd(GetGamePlayCount(), 1));
}

int32_t Controller::GetRewardVideoValue() { return GetValue(rewardVideoKey); }

// Successive calls give 100, 200, 400, 600, 800 and 1000, where it stays.
void Controller::UpdateRewardVideoValue() {
  int32_t value = GetRewardVideoValue();
  if (value == 0) {
    SetValue(rewardVideoKey, 100);
  } else if (value == 100) {
    SetValue(rewardVideoKey, 200);
  } else if (value < 1000) {
    SetValue(rewardVideoKey, value + 200);
  }
}

int32_t Controller::GetRainCount() { return GetValue(rainKey); }
void Controller::SetRainCount() { SetValue(rainKey, SaturatingAdd(GetRainCount(), 1)); }

int32_t Controller::GetPlayerAttackType() { return GetValue(playerAttackKey); }

void Controller::SetPlayerAttackType() {
  SetValue(playerAttackKey, GetPlayerAttackType() == 0 ? 1 : 0);
}

int32_t Controller::GetCombinationValue() { return GetValue(combinationKey); }

void Controller::UpdateCombinationValue() {
  int32_t next = SaturatingAdd(GetCombinationValue(), 1);
  SetValue(combinationKey, next >= 2 ? 0 : next);
}

void Controller::SetGameType(Constants::GameType type) { gameType = type; }
Constants::GameType Controller::GetGameType() { return gameType; }
void Controller::SetBattleType(Constants::EnemyType type) { battleType = type; }
Constants::EnemyType Controller::GetBattleType() { return battleType; }

void Controller::Init() {
  if (isInitialized) return;
  // Set before the work, so a nested call to Init returns at once.
  isInitialized = true;
  engine::RuntimePlatform platform = engine::Application::platform();
  if (platform == engine::RuntimePlatform::kAndroid ||
      platform == engine::RuntimePlatform::kIPhone) {
    // Settled before the remote config starts, because OnRemoteConfigReady reads it to decide
    // whether ads are enabled.
    isProVersion = false;
  }
  RemoteConfigManager::Initialize(&Controller::OnRemoteConfigReady);
  // Marker and values commit together: a kill in between must not leave a marked save whose
  // stats are all 0.
  BrinePlayerPrefs::Transaction([] {
    if (IsFirstRun()) WriteFirstRunValues();
  });
}

// Must run in the same transaction as WriteFirstRunValues, since it stores the marker itself; any
// stored text counts as a marker.
bool Controller::IsFirstRun() {
  if (!BrinePlayerPrefs::GetString(firstRunKey).empty()) return false;
  BrinePlayerPrefs::SetString(firstRunKey, firstRunMarker);
  return true;
}

void Controller::WriteFirstRunValues() {
  // A player updating from an older build has progress but no first-run marker in this store.
  // Writing the defaults over it would reset the stats and double the migrated prices, so a
  // value the older save holds is taken over instead.
  const auto isFresh = [](const std::string& key) {
    if (!BrinePlayerPrefs::ContainsKey(key)) return true;
    GetValue(key);
    return false;
  };
  if (isFresh(rewardVideoKey)) UpdateRewardVideoValue();
  if (isFresh(strengthKey)) SetStrength(strengthStartingValue);
  if (isFresh(speedKey)) SetSpeed(speedStartingValue);
  if (isFresh(staminaKey)) SetStamina(staminaStartingValue);
  // With nothing stored the price reads 0 and becomes 100; an existing 400 would become 800
  // without the check.
  if (isFresh(speedUpgradePrice)) UpdateSpeedUpgradePrice();
  if (isFresh(strengthUpgradePrice)) UpdateStrengthUpgradePrice();
  if (isFresh(staminaUpgradePrice)) UpdateStaminaUpgradePrice();
}

// Runs as the ready callback, so the ids and priorities are read from the remote config only once
// it is available.
void Controller::OnRemoteConfigReady() {
  AdsManager::Initialize(
      !isProVersion, RemoteConfigManager::NetworkAAppId(),
      RemoteConfigManager::NetworkAInterstitialId(), RemoteConfigManager::NetworkARewardedVideoId(),
      RemoteConfigManager::NetworkBAppId(), RemoteConfigManager::NetworkAInterstitialPriority(),
      RemoteConfigManager::NetworkBInterstitialPriority(),
      RemoteConfigManager::NetworkARewardedVideoPriority(),
      RemoteConfigManager::NetworkBRewardedVideoPriority(),
      RemoteConfigManager::IsNetworkATestMode(), RemoteConfigManager::ShowStartingAd());
}

// Only memory is reset: stored preferences stay, and clearing isInitialized lets the next Init do
// its work again.
void Controller::ResetState() {
  isProVersion = false;
  gameType = Constants::GameType::kGameTypeNormal;
  battleType = Constants::EnemyType::kEnemyNone;
  adventureNumber = 0;
  shouldSwitchToUpgrades = false;
  isInitialized = false;
  registeredAnnouncer = nullptr;
  ProgressTally::ResetState();
}

}  // namespace brine
