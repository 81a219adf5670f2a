#pragma once
// What one autoplay run did, for the headless summary: why and when it ended, the kills per kind,
// the meat, the bosses and family members newly marked in the store, what the store warned of,
// and the log lines written during the run. Built from two tallies of what this process stored
// (before and after; another game on the same data folder does not count) and the run
// controller's figures; the text form is stable, so two runs with the same seed print the same
// text.
#include <cstdint>
#include <string>
#include <vector>

#include "app/ProgressReport.h"
#include "gamedata/Constants.h"
#include "gamedata/ProgressTally.h"

namespace brine {

class RunSummary {
 public:
  // What this process stored between two tallies of it.
  void CountProgress(const ProgressTally& before, const ProgressTally& after);
  std::string ToText() const;

  std::string endReason;
  // Game time from the scene load to the end, seconds.
  double seconds = 0.0;
  int frames = 0;
  Constants::GameType gameType = Constants::GameType::kGameTypeNormal;
  Constants::EnemyType battleType = Constants::EnemyType::kEnemyNone;
  int32_t adventureNumber = 0;
  uint64_t seed = 0;
  // True when the run reached the started state.
  bool hasStarted = false;

  // The run controller's meat label (this run's rewards and an adventure bonus).
  int32_t runMeat = 0;
  int32_t battleWonCount = 0;
  // Stamina left on the bar, seconds; 0 when there is no bar.
  float staminaLeft = 0.0f;
  // Stored by this run, by EnemyType value - 1.
  std::array<int32_t, ProgressReport::kKindCount> kills{};
  int64_t meatGained = 0;
  std::vector<std::string> bossesBeaten;
  std::vector<int> familyFound;

  // What the bot did; the distance is the orca's horizontal path, world units.
  float distanceSwum = 0.0f;
  int attackClicks = 0;
  int helpCalls = 0;

  // False when something of the run may not have reached the save (the store was in memory
  // only or a write failed); the summary then says so.
  bool isSaved = true;
  // The store's notices for the player (kept in memory only, a damaged save set aside, ...).
  std::vector<std::string> storeWarnings;

  std::vector<std::string> logLines;
};

}  // namespace brine
