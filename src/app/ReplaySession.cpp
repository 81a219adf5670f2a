/*
 * Plays a recorded session again and tells by its exit status whether it went the same way: 0 for
 * a match, 1 for a difference or a failed start, 2 for a file that cannot be played. Play checks
 * the file, rebuilds the recorded starting state in a temporary folder, loads the first scene,
 * then puts a ReplayPlayer in as the input source and runs the remaining frames, with or without a
 * window. The order counts: network answers first, then save, settings and random seed, then the
 * scene, and the player last.
 */
#include "app/ReplaySession.h"

#include <any>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <utility>
#include <vector>

#include "app/CommandLine.h"
#include "app/OlderSaveCollector.h"
#include "app/ProgressReport.h"
#include "app/SessionRecorder.h"
#include "gamedata/Controller.h"
#include "gamedata/RunSettings.h"
#include "platform/core/Application.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/SceneManager.h"
#include "platform/core/StateHash.h"
#include "platform/core/Time.h"
#include "platform/input/InputSystem.h"
#include "platform/net/HttpClient.h"
#include "platform/replay/ReplayPlayer.h"
#include "platform/services/Services.h"
#include "platform/storage/PlayerPrefs.h"
#include "platform/window/Window.h"
#include "platform/window/WindowedRunner.h"
#include "scenes/GamePlaySceneBuilder.h"
#include "scenes/GameScenes.h"
#include "scenes/MenuSceneBuilder.h"
#include "scenes/SplashSceneBuilder.h"

namespace brine {
namespace {

// A temporary data folder of the replay's own; removed when the replay ends.
class TemporaryFolder {
 public:
  TemporaryFolder() {
    std::error_code error;
    std::string pattern =
        (std::filesystem::temp_directory_path(error) / "brine-replay-XXXXXX").string();
    // mkdtemp writes the final name over the X characters in place, so pattern then holds the real
    // path. On failure path_ stays empty, which Play checks for.
    if (mkdtemp(pattern.data()) != nullptr) path_ = pattern;
  }
  ~TemporaryFolder() {
    if (path_.empty()) return;
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  // Not copyable, since a copy's destructor would delete the folder while the other object still
  // names it.
  TemporaryFolder(const TemporaryFolder&) = delete;
  TemporaryFolder& operator=(const TemporaryFolder&) = delete;
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

// The first scene's name comes from the file, so it is checked before a window or an engine is
// made for it.
bool IsKnownScene(const std::string& name) {
  return name == SplashSceneBuilder::kSceneName || name == MenuSceneBuilder::kSceneName ||
         name == GamePlaySceneBuilder::kSceneName;
}

bool RestoreSave(const std::vector<engine::PlayerPrefs::Entry>& save, const std::string& folder) {
  engine::PlayerPrefs::Open(folder);
  const bool isCommitted = engine::PlayerPrefs::Transaction([&] {
    for (const engine::PlayerPrefs::Entry& entry : save) {
      if (entry.isString) {
        engine::PlayerPrefs::SetString(entry.key, entry.stringValue);
      } else {
        engine::PlayerPrefs::SetInt(entry.key, entry.intValue);
      }
    }
  });
  // A store that reports itself as in memory counts as a failure even when the transaction went
  // through, because the save is then not in the folder.
  return isCommitted && !engine::PlayerPrefs::isInMemory();
}

// The data folder's files as the session found them; paths were checked by ReplayFile::Read.
bool RestoreFiles(const std::vector<engine::ReplayFile::StartFile>& files,
                  const std::string& folder) {
  namespace fs = std::filesystem;
  for (const engine::ReplayFile::StartFile& file : files) {
    const fs::path path = fs::path(folder) / file.path;
    std::error_code error;
    fs::create_directories(path.parent_path(), error);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(file.bytes.data(), static_cast<std::streamsize>(file.bytes.size()));
    // A failed open or write leaves the stream in a failed state, so this one check after the
    // flush covers all three steps.
    if (!out.flush()) return false;
  }
  return true;
}

// The recorded save, files and settings, in the engine that plays the recording back (they
// belong to it and end with it).
bool Restore(const engine::ReplayFile& file, engine::RuntimePlatform platform,
             const std::string& folder) {
  if (!RestoreSave(file.header.prefs, folder) || !RestoreFiles(file.header.files, folder)) {
    std::fprintf(stderr, "brine: cannot replay: the recorded save could not be restored\n");
    return false;
  }
  SessionRecorder::ApplyBuildSettings(file);
  engine::Application::SetPlatform(platform);
  engine::Application::SetPersistentDataPath(folder);
  // A recorded tap on a link must not open a page on the machine that plays the recording.
  engine::Application::SetOpenURLEnabled(false);
  // The services take their online paths as they did, and the recording answers them.
  engine::Services::SetBackendUrl(file.Option("backend"));
  // Seeded before Begin loads the first scene, so that random draws made while the scene is built
  // already follow the recorded seed.
  engine::Random::InitState(file.header.seed);
  return true;
}

void RegisterChangedScenes(const ReplaySession::SceneChange& change) {
  RegisterScenes();
  if (!change) return;
  for (const std::string& name : engine::SceneManager::RegisteredSceneNames()) {
    // Registers each scene again under its own name with a builder that runs the first one and
    // then the change. The first builder is captured now; looked up inside the lambda, the name
    // would lead back to this wrapper and recurse without end.
    engine::SceneManager::RegisterScene(
        name, [name, build = engine::SceneManager::BuilderOf(name),
               change](const std::any& settings) {
          build(settings);
          change(name);
        });
  }
}

// What the menu, the splash or --mode did before the recorded session's first frame.
bool Begin(engine::Engine& engine, const SessionStart& start, int framesBefore,
           const ReplaySession::SceneChange& change) {
  RegisterChangedScenes(change);
  std::any run;
  if (start.isRunAtOnce) {
    // May step the engine while it waits for the older entries, which is one way for start-up to
    // use up frames.
    if (!OlderSaveCollector::Collect(engine)) return false;
    run = RunSettings{static_cast<Constants::GameType>(start.gameType),
                      static_cast<Constants::EnemyType>(start.battleType), start.adventureNumber};
  }
  if (!engine.LoadSceneNow(start.firstScene, run)) return false;
  // The recording is looked up by frame number counted from the engine's start. If start-up took 3
  // frames here and 2 in the recording, the whole playback would be off by one, so it is refused.
  if (engine::Time::frameCount() != framesBefore) {
    std::fprintf(stderr, "brine: the replay's start-up ran %d frames, the recording's %d\n",
                 engine::Time::frameCount(), framesBefore);
    return false;
  }
  return true;
}

// Before anything can ask: the network is the recording's from the engine's start.
void ServeRecordedAnswers(engine::ReplayFile& file) {
  engine::HttpClient::PlayBack(std::move(file.answers));
  // A moved-from container is valid but may still hold something; this makes it empty for sure
  // before the file goes on to the player.
  file.answers.clear();
}

void InstallPlayer(engine::Engine& engine, engine::ReplayFile file, bool isHeadless) {
  auto& input = engine.GetSystem<engine::InputSystem>();
  // The player takes over the input source used so far. Both hash functions are SessionRecorder's
  // own, so a change to what they cover changes what is compared here.
  input.SetSource(std::make_unique<engine::ReplayPlayer>(
      std::move(file), isHeadless, input.TakeSource(), &SessionRecorder::IsLeftOutOfHashes,
      &SessionRecorder::SaveHash));
}

// Valid only after InstallPlayer: the cast is unchecked and relies on the source being a
// ReplayPlayer. The input system keeps ownership, so the reference must not outlive the engine.
engine::ReplayPlayer& PlayerOf(engine::Engine& engine) {
  return *static_cast<engine::ReplayPlayer*>(engine.GetSystem<engine::InputSystem>().source());
}

int Report(const engine::ReplayPlayer::Result& result, int recordedFrames, bool isTruncated) {
  const std::string scene = engine::SceneManager::GetActiveSceneName();
  std::printf("replay: %d of %d frames played (%.2f s of game time), ending in scene '%s'\n",
              result.framesPlayed, recordedFrames, engine::Time::time(), scene.c_str());
  // The stored progress at the end, without the line naming the temporary folder.
  std::istringstream report(ProgressReport::ReadOpenStore().ToText());
  for (std::string line; std::getline(report, line);) {
    // rfind with position 0 looks at the start of the line alone, so this drops lines that begin
    // with "store:".
    if (line.rfind("store:", 0) != 0) std::printf("%s\n", line.c_str());
  }
  if (isTruncated) {
    std::printf(
        "replay: the recording is truncated: it ends after frame %d without its final "
        "hash; played as far as it goes\n",
        recordedFrames);
  }
  std::printf("replay: %d state hashes compared\n", result.hashesCompared);
  if (result.hasFinalHash) {
    std::printf("final state hash %s, recorded %s\n",
                engine::StateHash::ToText(result.finalHash).c_str(),
                engine::StateHash::ToText(result.recordedHash).c_str());
  } else {
    std::printf("final state hash %s\n", engine::StateHash::ToText(result.finalHash).c_str());
  }
  if (!result.isMatch()) {
    std::printf("replay: DIFFERS from the recording, first at frame %d\n",
                result.firstDifferingFrame);
    return 1;
  }
  // A truncated recording has no final hash to compare, so its absence is a failure only for a
  // complete one, where it means that playing stopped early.
  if (!isTruncated && !result.hasFinalHash) {
    std::printf("replay: stopped at frame %d before the recording's end (%d)\n",
                result.framesPlayed, recordedFrames);
    return 1;
  }
  std::printf("replay: matches the recording\n");
  return 0;
}

}  // namespace

int ReplaySession::Play(const CommandLineOptions& options, const SceneChange& change) {
  engine::ReplayFile file;
  std::string error;
  if (!engine::ReplayFile::Read(options.replayPath, BRINE_VERSION, &file, &error)) {
    std::fprintf(stderr, "brine: cannot replay: %s\n", error.c_str());
    return 2;
  }
  engine::RuntimePlatform platform = engine::RuntimePlatform::kDesktop;
  SessionStart start;
  // The order of the tests matters: ReadStart has to fill start before its scene name can be
  // looked at.
  if (!engine::Application::ParsePlatform(file.header.platform, &platform) ||
      !SessionRecorder::ReadStart(file, &start) || !IsKnownScene(start.firstScene)) {
    std::fprintf(stderr, "brine: cannot replay %s: its header names no session this build has\n",
                 options.replayPath.c_str());
    return 2;
  }
  if (file.FrameCount() < 1) {
    std::fprintf(stderr, "brine: cannot replay %s: it holds no frame\n",
                 options.replayPath.c_str());
    return 2;
  }
  // Declared before the window and the engine, so the folder is removed after both have been
  // destroyed.
  TemporaryFolder folder;
  if (folder.path().empty()) {
    std::fprintf(stderr, "brine: cannot replay: no temporary folder could be made\n");
    return 1;
  }
  // Copied out now, because the file is moved into the player before these are last used.
  const int frames = file.FrameCount();
  const int framesBefore = file.header.framesBefore;
  const bool isTruncated = file.isTruncated();

  std::unique_ptr<engine::Window> window;
  if (!options.isHeadless) {
    engine::WindowOptions windowOptions;
    windowOptions.isOffscreenAllowed = !options.screenshotPath.empty();
    // A recorded width of 0 or less leaves the default window size in place.
    if (file.header.windowWidth > 0) {
      windowOptions.width = file.header.windowWidth;
      windowOptions.height = file.header.windowHeight;
    }
    window = engine::Window::Create(windowOptions);
  }
  int status = 0;
  // Without a window, whether headless was asked for or none could be opened, the recording is
  // played headless below.
  if (window) {
    engine::Engine engine(engine::EngineOptions{.isHeadless = false});
    ServeRecordedAnswers(file);
    if (!Restore(file, platform, folder.path()) || !Begin(engine, start, framesBefore, change)) {
      status = 1;
    } else {
      engine::WindowedRunner runner(*window, engine);
      InstallPlayer(engine, std::move(file), false);
      engine::ReplayPlayer& player = PlayerOf(engine);
      engine::WindowedRunOptions run;
      // The runner counts from its own start, the recording from the engine's. With 500 recorded
      // frames and 20 before the session, it runs 480, and its frame 5 takes the length of
      // recorded frame 25.
      run.frames = frames - framesBefore;
      run.frameSeconds = [&player, framesBefore](int frame) {
        return player.FrameSeconds(framesBefore + frame);
      };
      run.screenshotPath = options.screenshotPath;
      runner.Run(run);
      // Report reads the active scene, the game time and the open store, so it has to run while
      // the engine still exists.
      status = Report(player.Finish(), frames, isTruncated);
      // A playback that matches still ends with 1 when the picture that was asked for could not be
      // saved.
      if (!options.screenshotPath.empty() && !runner.screenshotSaved()) status = 1;
    }
  } else {
    if (!options.screenshotPath.empty()) {
      std::fprintf(stderr, "brine: --screenshot needs a window and none could be opened\n");
      return 1;
    }
    engine::Engine engine(
        engine::EngineOptions{.isHeadless = true, .frameSeconds = file.header.frameSeconds});
    ServeRecordedAnswers(file);
    if (!Restore(file, platform, folder.path()) || !Begin(engine, start, framesBefore, change)) {
      status = 1;
    } else {
      InstallPlayer(engine, std::move(file), true);
      engine::ReplayPlayer& player = PlayerOf(engine);
      // Frame numbers go on from start-up and include the last: with 20 before and 500 in all,
      // this plays 21 to 500.
      for (int frame = framesBefore + 1; frame <= frames; ++frame) {
        engine.RunFrame(player.FrameSeconds(frame));
      }
      status = Report(player.Finish(), frames, isTruncated);
    }
  }
  return status;
}

}  // namespace brine
