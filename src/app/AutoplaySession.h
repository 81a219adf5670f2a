#pragma once
// Headless autoplay of the whole game as a player meets it: from the splash scene through the
// menu into a run and back, for a number of runs in one process. Contract:
// - Needs a live headless engine with the game's scenes registered and the store open where the
//   session should save. It seeds engine::Random once, loads the splash scene and steps fixed
//   frames; in every visit of "MenuScene" a MenuBot taps its way to the chosen run (from the
//   second visit on it first buys the upgrades it can afford), in "GamePlayScene" the
//   AutoplayBot plays the run (AutoplayRun::Watch) and then presses home on the end panel.
// - A run cut short by the time limit is left with Escape, back to the menu, and the session
//   goes on.
// - The session stops early when the menu bot gives up (a locked adventure, a button it could
//   not tap) or a scene does not come when it should; `error` says why and the runs played so
//   far are kept.
// - The same seed and store give the same session, summary for summary.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "app/AutoplayRun.h"
#include "app/RunSummary.h"

namespace engine {
class Engine;
}  // namespace engine

namespace brine {

struct AutoplaySessionSettings {
  // The run the menu bot starts each time (game type, battle kind, adventure, seed, limit).
  AutoplaySettings run;
  int runs = 1;
  // Called once the bots' script is the input source and the splash scene is loaded, before
  // the first frame (a recorder wraps the script there).
  std::function<void()> beforeFirstFrame;
  // Called after each run's last frame, before the bot leaves the scene: the moment a picture
  // of the run (its end face, or the frame of the time limit) can still be taken. May be empty.
  std::function<void()> onRunWatched;
};

class AutoplaySession {
 public:
  // Seconds of game time a scene change may take before the session gives up.
  static constexpr double kSceneWaitSeconds = 30.0;

  struct Result {
    std::vector<RunSummary> runs;
    // One entry per run: the upgrades bought in the menu before it.
    struct Purchases {
      int count = 0;
      // e.g. "strength, speed"
      std::string text;
      // A rewarded video watched to its end before, and the meat it paid.
      bool hasWatchedVideo = false;
      int32_t videoMeat = 0;
    };
    std::vector<Purchases> purchases;
    // Empty when every run was played.
    std::string error;

    // The runs' summaries, each headed by its number and the menu's purchases, then the total.
    std::string ToText() const;
    std::string TotalText() const;
  };

  static Result Play(engine::Engine& engine, const AutoplaySessionSettings& settings);

 private:
  // Steps until the named scene is active; false after kSceneWaitSeconds.
  static bool StepUntilScene(engine::Engine& engine, const std::string& name);
};

}  // namespace brine
