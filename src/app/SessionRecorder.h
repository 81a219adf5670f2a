#pragma once
// The game's side of `brine --record FILE`: what a session depends on besides its input (seed,
// platform, build, window, frame time, how it started, the stored progress at its start) goes
// into the recording's header, and the engine's input source is wrapped by an
// engine::ReplayRecorder so that every event, the player's or the bots', is written with its
// frame. Contract:
// - ReadStoredState must run before the session touches the store: it reads the save through the
//   store's read-only path, so the player's files stay exactly as they are.
// - Install goes after the session's input source is in place (the window's, the bots'
//   script, or none) and before its first frame; Finish after its last frame.
// - ReadStoredState also keeps the files of the data folder that a session reads from its start
//   (StartFilePaths: the older save the migration reads, the caches of the online services), up
//   to the recording's caps; what is left out is said on stderr.
// - A recording made against a backend (--backend) names it; the network's answers go into the
//   recording as they come (engine::ReplayRecorder), and its replay serves them from the file.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/replay/ReplayFile.h"
#include "platform/storage/PlayerPrefs.h"

namespace engine {
class Engine;
class GameObject;
class ReplayRecorder;
}  // namespace engine

namespace brine {

struct CommandLineOptions;

// How a session begins before its first frame; the replay begins the same way.
struct SessionStart {
  std::string firstScene;
  // A run started at once (--mode in a window): the run settings the menu would have written,
  // after the older save was collected as the splash would have.
  bool isRunAtOnce = false;
  int gameType = 0;
  int battleType = 0;
  int adventureNumber = 0;
};

// What a session finds stored when it starts.
struct StoredState {
  std::vector<engine::PlayerPrefs::Entry> prefs;
  std::vector<engine::ReplayFile::StartFile> files;
};

class SessionRecorder {
 public:
  // What the state hashes of a recording leave out: the bots' objects (they drive a recorded
  // session through its input; a replay plays without them) and the on-screen widgets (they
  // show the game, and a change of the looks must not make every recording differ; what the
  // player did through them shows in the world and in the stored progress).
  static bool IsLeftOutOfHashes(const engine::GameObject& object);

  static StoredState ReadStoredState(const std::string& folder);
  // The files read at start, relative to the data folder; a folder stands for its files.
  static std::vector<std::string> StartFilePaths();
  // The open store's keys and values as one number: folded into every state hash, so a session
  // whose progress went another way (a kill more, meat less) differs even when its world ends
  // looking the same.
  static uint64_t SaveHash();

  // windowWidth 0: headless, every frame frameSeconds long; otherwise the frame time is variable.
  static engine::ReplayFile::Header MakeHeader(const CommandLineOptions& options,
                                               const SessionStart& start, StoredState stored,
                                               int windowWidth, int windowHeight,
                                               double frameSeconds);
  // Null, with a message on stderr, when the file cannot be written.
  static engine::ReplayRecorder* Install(engine::Engine& engine, const std::string& path,
                                         engine::ReplayFile::Header header);
  // Writes the end and prints the final hash beside the number of frames.
  static void Finish(engine::ReplayRecorder* recorder);

  // The environment variables that hold build settings of the ads (RemoteConfigManager): a
  // recording keeps which of them were set, never their values (credentials), and its replay
  // sets the same ones to a stand-in value and clears the others. The values themselves never
  // change how a session plays: the ad SDKs only need one to be there.
  static std::vector<std::string> BuildSettingVariables();
  static void ApplyBuildSettings(const engine::ReplayFile& file);

  // SessionStart as header options, and back (false when the options make no sense).
  static void WriteStart(const SessionStart& start, engine::ReplayFile::Header* header);
  static bool ReadStart(const engine::ReplayFile& file, SessionStart* start);
};

}  // namespace brine
