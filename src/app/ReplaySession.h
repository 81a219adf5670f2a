#pragma once
// `brine --replay FILE`: plays a recorded session back through the same engine paths, in a
// window or headless, and says whether it came out the same. Contract:
// - The file is read and checked first (engine::ReplayFile); a damaged file, one of another
//   format or build, or one that is no replay at all is refused with a message (exit 2) before
//   anything else happens: no store is opened, no folder made.
// - The session's stored progress and the files it read at start (older save, caches) are
//   restored into a fresh temporary data folder, never the player's own (--data-dir is not
//   used), which is removed at the end. The replay never reaches the network: the services ask
//   the backend the session named, and the recording answers at the frames they came
//   (engine::HttpClient::PlayBack). It opens no URL and needs no bot: the recording holds every
//   tap the bots made.
// - At the end it prints the final state hash beside the recorded one and exits 0 when they
//   match and every hash of the recording matched; otherwise it names the first frame whose
//   hash differs and exits 1. A truncated recording plays as far as it goes and says so.
#include <functional>
#include <string>

namespace brine {

struct CommandLineOptions;

class ReplaySession {
 public:
  // A change made to each scene right after its builder ran, before any of it wakes, as an edit
  // of the scene's values would: a what-if replay (a tuning value changed) shows at which frame
  // a recorded session parts from the changed rules. Empty: the scenes as they are.
  using SceneChange = std::function<void(const std::string& sceneName)>;

  static int Play(const CommandLineOptions& options, const SceneChange& change = {});
};

}  // namespace brine
