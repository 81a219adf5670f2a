#pragma once
// The progress store: the single door through which the game reads and changes the player's
// progress (stats, prices, meat, kills, adventures, family, bosses, announcements, toggles) and
// the holder of the in-memory settings the menu hands to the next run.
//
// Contract:
// - Static only, main thread only. Every persistent value is a 32-bit integer reached through
//   BrinePlayerPrefs and saved at once; a key never written reads as 0.
// - Flags are written as -1 and read as non-zero; announcements as 123.
// - Init does its work once per process. The first-run values land together with the first-run
//   marker, so a process killed half-way leaves either a fresh install or a complete one.
// - Sums and doublings saturate at the 32-bit limits instead of wrapping.
#include <cstdint>
#include <string>

#include "gamedata/AdventuresData.h"
#include "gamedata/Constants.h"
#include "platform/core/Engine.h"

namespace brine {

class GameWonAnnouncer;

class Controller {
 public:
  static constexpr int32_t strengthStartingValue = 20;
  static constexpr int32_t speedStartingValue = 15;
  static constexpr int32_t staminaStartingValue = 120;
  static constexpr int32_t strengthIncreaseValue = 6;
  static constexpr int32_t speedIncreaseValue = 2;
  static constexpr int32_t staminaIncreaseValue = 120;
  static constexpr int32_t upgradesStartingPrice = 100;
  // Kills that win a battle.
  static constexpr int32_t battleEnemyCount = 3;
  static constexpr int32_t maxAdventures = 12;

  // When true the ads start disabled; Init clears it on Android and iPhone.
  static inline bool isProVersion = false;
  static constexpr bool isAmazon = false;

  static inline Constants::GameType gameType = Constants::GameType::kGameTypeNormal;
  static inline Constants::EnemyType battleType = Constants::EnemyType::kEnemyNone;
  // 1 to 12 while an adventure is chosen.
  static inline int32_t adventureNumber = 0;
  static inline bool shouldSwitchToUpgrades = false;
  static inline bool isInitialized = false;

  static inline const std::string strengthKey = "Sqwedas";
  static inline const std::string speedKey = "Spdddasdsadas";
  static inline const std::string staminaKey = "St;sadlwpadoasp";
  static inline const std::string firstRunKey = "Frjasdksajdaskjkj";
  static inline const std::string firstRunMarker = "asdlsdkasdsa";
  static inline const std::string killsKey = "Kkalsdklasdkasl";
  static inline const std::string currencyKey = "Mlksdlasksalklk";
  static inline const std::string totalCurrencyKey = "Tkasldasjdasj";
  static inline const std::string strengthUpgradePrice = "Spdasl;dsalksadkl";
  static inline const std::string speedUpgradePrice = "St;dsalksadkl";
  static inline const std::string staminaUpgradePrice = "Sm;dsalksadkl";
  static inline const std::string rainKey = "Rkawldsak";
  static inline const std::string playerAttackKey = "PAalsdkasldjsa";
  static inline const std::string levelKey = "Llaskdladaslj";
  static inline const std::string combinationKey = "CKsakdlaslx;;;;";
  static inline const std::string gamePlayCountKey = "GPKaldlwl;llk";
  static inline const std::string rewardVideoKey = "RVKlasdpqwell;;l;l";
  static inline const std::string familyKey = "FLKasdpwpwoeop";
  static inline const std::string orcaBossKey = "CBSKLaskdlaskdk";
  static inline const std::string seagullBosKey = "BBlksldkasldksaldkaslk";
  static inline const std::string stingrayBossKey = "BBKLwadk2lqekwqleqleqweqwe223";
  static inline const std::string dolphinBossKey = "HBKLSDapwodqpweopqwowqpeo";
  static inline const std::string sharkBossKey = "DBKSdlkSDapwodqpweopqwowqpeo";
  static inline const std::string octoBossKey = "OCTSdlkSDapwodqpweopqwowqpeo";
  static inline const std::string gameWonKey = "GEWLEKW";
  static inline const std::string allBossesKey = "ABKLSDkasldk";
  static inline const std::string allFamilyKey = "FLDSKLkdaslkdskld";

  // Derived keys: base, key hash, number twice (kills, adventures); base and hash (bosses);
  // base and number (family); base, legacy hash, number twice (the family key of older saves).
  static std::string KillCounterKey(int32_t counterNumber);
  static std::string AdventureKey(int32_t level);
  static std::string BossKey(const std::string& bossBaseKey);
  static std::string FamilyMemberKey(int32_t num);
  static std::string LegacyFamilyMemberKey(int32_t num);

  static int32_t GetValue(const std::string& key);
  static void SetValue(const std::string& key, int32_t val);

  static int32_t GetStrength();
  static int32_t GetSpeed();
  static int32_t GetStamina();
  static void SetStrength(int32_t units);
  static void SetSpeed(int32_t units);
  static void SetStamina(int32_t units);
  // Add one increase to the stat and double its price; the caller has charged the price.
  static void UpdateStrength();
  static void UpdateSpeed();
  static void UpdateStamina();
  static int32_t GetStrengthPoints();
  static int32_t GetSpeedPoints();
  static int32_t GetStaminaPoints();
  // Level of a stat for the menu bars, at most 10; 0 or less below the starting value.
  static int32_t GetPoints(int32_t currentValue, int32_t increaseValue, int32_t startingValue);
  static int32_t GetStrengthUpgradePrice();
  static int32_t GetSpeedUpgradePrice();
  static int32_t GetStaminaUpgradePrice();
  static void UpdateStrengthUpgradePrice();
  static void UpdateSpeedUpgradePrice();
  static void UpdateStaminaUpgradePrice();
  static void DoubleAmount(const std::string& key, int32_t val);
  // Seconds of stamina a run starts with.
  static int32_t GetGameTime();

  static int32_t GetCurrency();
  static int32_t GetTotalCurrency();
  // Negative units spend; only positive units add to the total ever earned.
  static void UpdateCurrency(int32_t units);
  // type is the kill-counter number of the creature, not its EnemyType value.
  static void UpdateKills(int32_t type, int32_t units);
  static int32_t GetKills(int32_t type);
  static int32_t GetTotalKills();

  static bool IsAdventureUnlocked(int32_t level);
  static void UnlockAdventure(int32_t level);
  static void SetAventureStars(int32_t level, int32_t stars);
  // -1 for unlocked and not completed, 0 for never touched, else the stars.
  static int32_t GetLevelStars(int32_t level);
  // The record of the current adventure, built new at every call.
  static AdventuresData GetAdventuresData();

  static bool IsFamilyMemberUnlocked(int32_t num);
  static void UnlockFamilyMember(int32_t num);
  static bool IsOrcaBossUnlocked();
  static bool IsSeaGullBossUnlocked();
  static bool IsStingRayBossUnlocked();
  static bool IsDolphinBossUnlocked();
  static bool IsSharkBossUnlocked();
  static bool IsOctoBossUnlocked();
  static void UnlockOrcaBoss();
  static void UnlockSeaGullBoss();
  static void UnlockStingRayBoss();
  static void UnlockDolphinBoss();
  static void UnlockSharkBoss();
  static void UnlockOctoBoss();
  static void CheckForWonGame();
  // Makes at most one announcement per call; true only for the game-won one.
  static bool IsGameWon();
  // The run controller registers itself while it lives; null clears.
  static void SetGameWonAnnouncer(GameWonAnnouncer* announcer);
  // Clears the announcer only if it is still the registered one.
  static void ClearGameWonAnnouncer(GameWonAnnouncer* announcer);

  static int32_t GetGamePlayCount();
  static void UpdateGamePlayCount();
  static int32_t GetRewardVideoValue();
  static void UpdateRewardVideoValue();
  static int32_t GetRainCount();
  static void SetRainCount();
  static int32_t GetPlayerAttackType();
  static void SetPlayerAttackType();
  static int32_t GetCombinationValue();
  static void UpdateCombinationValue();

  static void SetGameType(Constants::GameType type);
  static Constants::GameType GetGameType();
  static void SetBattleType(Constants::EnemyType type);
  static Constants::EnemyType GetBattleType();

  static void Init();
  // True exactly once per install: writes the first-run marker when it is missing.
  static bool IsFirstRun();

  // Restores the in-memory fields of a fresh process. Every engine runs it as it starts and ends
  // (Engine::AddResetHook); tests call it between the cases of a table.
  static void ResetState();

  Controller() = delete;

 private:
  static void OnRemoteConfigReady();
  static void WriteFirstRunValues();
  static bool AreAllBossesBeaten();
  static bool IsWholeFamilyFound();
  static bool UnlockBoss(const std::string& bossBaseKey);
};

// A new engine is a fresh process for this store. Registered here rather than in the .cpp, so
// every program that can reach the store registers its reset, whatever the linker leaves out.
inline const bool kIsControllerResetWithEngine =
    engine::Engine::AddResetHook(&Controller::ResetState);

}  // namespace brine
