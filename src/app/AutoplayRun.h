#pragma once
// One headless run of the gameplay scene played by the AutoplayBot, from the run settings the
// menu would write to the summary. Contract:
// - Needs a live headless engine with the scene registered and the store open where the run
//   should save; it seeds engine::Random, loads the scene at once handing it the run settings
//   (RunSettings) and steps fixed frames until the run controller's state is ended for good,
//   the scene is left, or the time limit passes.
// - The log capture is cleared when the run starts; the summary carries the lines of the run.
// - A locked adventure is refused as the menu would refuse it: nothing is loaded or written.
// - Watch plays a gameplay scene that is already loaded (the menu loaded it): the bot joins it
//   and the run is summed up from `before`, the store report taken before the scene loaded.
#include <cstdint>
#include <string>

#include "app/RunSummary.h"
#include "gamedata/Constants.h"
#include "gamedata/RunSettings.h"

namespace engine {
class Engine;
class ScriptedInput;
}  // namespace engine

namespace brine {

struct AutoplaySettings {
  Constants::GameType gameType = Constants::GameType::kGameTypeNormal;
  Constants::EnemyType battleType = Constants::EnemyType::kEnemyNone;
  int32_t adventureNumber = 0;
  uint64_t seed = 0;
  // Seconds of game time after which the run is cut short; 0: until the run ends by itself.
  double maxSeconds = 0.0;
  std::string sceneName = "GamePlayScene";
  // The bot presses home on the end panel, back to the menu, after the run has ended.
  bool isGoingHome = false;

  RunSettings Run() const { return RunSettings{gameType, battleType, adventureNumber}; }
};

class AutoplayRun {
 public:
  // Without a time limit a run still stops this long after its stamina could have run out, so
  // a run that cannot end (a broken scene) does not hang the process.
  static constexpr double kMarginSeconds = 120.0;

  // False in `isPlayed` of the result when the run could not start (see `endReason`).
  static RunSummary Play(engine::Engine& engine, const AutoplaySettings& settings,
                         bool* isPlayed = nullptr);
  // Steps until the loaded run ends, the scene is left or the time limit passes.
  static RunSummary Watch(engine::Engine& engine, const AutoplaySettings& settings,
                          const ProgressReport& before, engine::ScriptedInput& input);

 private:
  static double TimeLimit(const AutoplaySettings& settings, const ProgressReport& before);
  static std::string EndReason(const RunSummary& summary);
  static RunSummary Header(const AutoplaySettings& settings);
};

}  // namespace brine
