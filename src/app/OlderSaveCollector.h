#pragma once
// Starting straight into a run (--mode, --autoplay) skips the splash scene, and with it the
// collection of an older save's entries. That collection must come before the progress store's
// first Init, which writes the first-run values over every value it cannot find: on Android or
// iPhone the older stats would be hidden for good. This does the splash's part on those paths.
//
// Contract: once per process, before anything calls Controller::Init; with Init already done it
// does nothing. Main thread, with the engine live (the iPhone answer is a message to an object).
namespace engine {
class Engine;
}

namespace brine {

class OlderSaveCollector {
 public:
  // Seconds of game time to wait for an answer that does not come at once.
  static constexpr double kMaxWaitSeconds = 10.0;

  // Asks for the older entries as the splash does and steps the engine until they are in. False,
  // with a log line, when no answer came within kMaxWaitSeconds.
  static bool Collect(engine::Engine& engine);
};

}  // namespace brine
