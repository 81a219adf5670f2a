// The game executable. With a display it opens a window (sized and set up by the player's
// settings file) and starts at the splash scene, or, with --mode, plays the gameplay scene with
// the chosen run settings at once; headless it lets the bots play from the splash through the
// menu (--autoplay, --runs N), prints the stored progress (--print-progress), moves the save aside
// (--reset-progress), or runs the splash and the menu for --seconds.
#include <unistd.h>

#include <any>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <iostream>
#include <memory>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

#include "app/AutoplayRun.h"
#include "app/AutoplaySession.h"
#include "app/CommandLine.h"
#include "app/GameSettings.h"
#include "app/OlderSaveCollector.h"
#include "app/ProgressReport.h"
#include "app/ProgressReset.h"
#include "app/ReplaySession.h"
#include "app/SessionRecorder.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/Application.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Time.h"
#include "platform/net/HttpClient.h"
#include "platform/net/HttplibTransport.h"
#include "platform/rendering/gl/GlScreenshot.h"
#include "platform/replay/ReplayRecorder.h"
#include "platform/services/Services.h"
#include "platform/storage/PlayerPrefs.h"
#include "platform/window/Window.h"
#include "platform/window/WindowedRunner.h"
#include "scenes/GameScenes.h"
#include "scenes/SplashSceneBuilder.h"

namespace {

// The data folder, found without creating it: a report must leave no trace.
std::string DataFolder(const brine::CommandLineOptions& options) {
  if (!options.dataDir.empty()) return options.dataDir;
  return engine::Application::DefaultPersistentDataPath();
}

int PrintProgress(const brine::CommandLineOptions& options) {
  // The report reads through an engine's store; this engine lives for the read only.
  engine::Engine reader;
  const brine::ProgressReport report = brine::ProgressReport::ReadFolder(DataFolder(options));
  std::fputs(report.ToText().c_str(), stdout);
  return report.source == brine::ProgressReport::Source::kUnreadable ? 1 : 0;
}

// Asks before the save is moved; --yes answers for the player. Without a terminal the answer is
// read from standard input all the same (`echo y | brine --reset-progress`); no answer is a no.
int ResetProgress(const brine::CommandLineOptions& options) {
  const std::string folder = DataFolder(options);
  if (!brine::ProgressReset::HasSave(folder)) {
    std::printf("brine: no saved progress in %s; nothing to reset\n", folder.c_str());
    return 0;
  }
  if (!options.isYes) {
    std::printf("Reset the progress saved in %s? The save is moved aside, not deleted. [y/N] ",
                folder.c_str());
    std::fflush(stdout);
    std::string answer;
    if (!std::getline(std::cin, answer)) answer.clear();
    if (!isatty(STDIN_FILENO)) std::printf("\n");
    if (answer != "y" && answer != "Y" && answer != "yes") {
      std::printf("brine: progress kept\n");
      return 1;
    }
  }
  std::string movedTo;
  std::string error;
  if (!brine::ProgressReset::MoveAside(folder, &movedTo, &error)) {
    std::fprintf(stderr, "brine: progress not reset: %s\n", error.c_str());
    return 1;
  }
  std::printf("brine: progress reset; the old save is in %s\n", movedTo.c_str());
  return 0;
}

// The player's settings; written with the defaults on the first start so there is a file to edit.
// A file that exists but cannot be read is never written over.
brine::GameSettings LoadSettings() {
  const std::string path = brine::GameSettings::DefaultPath();
  bool exists = false;
  brine::GameSettings settings = brine::GameSettings::Load(path, &exists);
  std::error_code code;
  if (!exists && !std::filesystem::exists(path, code)) {
    std::string error;
    if (!settings.Save(path, &error)) engine::Log::Warning("settings: not written: " + error);
  }
  return settings;
}

void ToSettings(const brine::CommandLineOptions& options, brine::AutoplaySettings* settings) {
  using brine::Constants;
  switch (options.mode) {
    case brine::RunMode::kWild:
      settings->gameType = Constants::GameType::kGameTypeNormal;
      break;
    case brine::RunMode::kBattle:
      settings->gameType = Constants::GameType::kGameTypeBattles;
      settings->battleType = static_cast<Constants::EnemyType>(options.modeNumber);
      break;
    case brine::RunMode::kAdventure:
      settings->gameType = Constants::GameType::kGameTypeAdventures;
      settings->adventureNumber = options.modeNumber;
      break;
  }
  settings->seed = options.hasSeed ? options.seed : 0;
  settings->maxSeconds = options.hasSeconds ? options.seconds : 0.0;
}

// The command line's platform, data folder, backend and seed, and the desktop's HTTP transport,
// into the engine just made: they belong to it, so each engine of the process gets them from here.
void ApplyToEngine(const brine::CommandLineOptions& options) {
  engine::HttpClient::SetTransport(std::make_unique<engine::HttplibTransport>());
  engine::Application::SetPlatform(options.platform);
  if (!options.dataDir.empty()) engine::Application::SetPersistentDataPath(options.dataDir);
  // Remote configuration, cloud files and ad fills; without one the services work offline.
  engine::Services::SetBackendUrl(options.backendUrl);
  engine::Random::InitState(options.hasSeed ? options.seed : 0);
}

// The save as it was before the session, read for a recording before anything could write.
using Save = brine::StoredState;

engine::ReplayRecorder* StartRecording(const Save& save, const brine::CommandLineOptions& options,
                                       engine::Engine& engine, const brine::SessionStart& start,
                                       const engine::Window* window = nullptr) {
  if (options.recordPath.empty()) return nullptr;
  return brine::SessionRecorder::Install(
      engine, options.recordPath,
      brine::SessionRecorder::MakeHeader(options, start, save, window ? window->width() : 0,
                                         window ? window->height() : 0,
                                         engine.options().frameSeconds));
}

int Autoplay(const brine::CommandLineOptions& options, engine::Engine& engine, const Save& save,
             const engine::Window* window = nullptr, std::function<void()> onRunWatched = {}) {
  brine::AutoplaySessionSettings settings;
  ToSettings(options, &settings.run);
  settings.runs = options.runs;
  settings.onRunWatched = std::move(onRunWatched);
  engine::ReplayRecorder* recorder = nullptr;
  settings.beforeFirstFrame = [&] {
    recorder =
        StartRecording(save, options, engine, {brine::SplashSceneBuilder::kSceneName}, window);
  };
  // The summaries repeat every line of the runs; echoing them as well would print them twice.
  engine::Log::SetEchoToStderr(false);
  const brine::AutoplaySession::Result result = brine::AutoplaySession::Play(engine, settings);
  engine::Log::SetEchoToStderr(true);
  brine::SessionRecorder::Finish(recorder);
  if (!result.runs.empty()) std::fputs(result.ToText().c_str(), stdout);
  if (!result.error.empty()) {
    std::fprintf(stderr, "brine: %s\n", result.error.c_str());
    return 1;
  }
  // A run whose progress may not have reached the save must not look like a success.
  for (const brine::RunSummary& summary : result.runs) {
    if (!summary.isSaved) return 1;
  }
  return 0;
}

// Headless without the bots: the splash scene goes to the menu, which then waits for --seconds.
int RunMenu(const brine::CommandLineOptions& options, engine::Engine& engine, const Save& save) {
  if (!engine.LoadSceneNow(brine::SplashSceneBuilder::kSceneName)) return 1;
  engine::ReplayRecorder* recorder =
      StartRecording(save, options, engine, {brine::SplashSceneBuilder::kSceneName});
  engine.StepSeconds(options.seconds);
  brine::SessionRecorder::Finish(recorder);
  std::printf("brine: ran %d frames (%.2f s of game time) in scene '%s' on %s\n",
              engine::Time::frameCount(), engine::Time::time(),
              engine::SceneManager::GetActiveSceneName().c_str(),
              engine::Application::PlatformName(options.platform));
  return 0;
}

// The player's own game in a window until it closes (or --seconds of real time pass): from the
// splash scene through the menu, or with --mode straight into a run whose settings go where the
// menu would put them.
int PlayInWindow(const brine::CommandLineOptions& options, const brine::GameSettings& player,
                 engine::Window& window, const Save& save) {
  brine::AutoplaySettings settings;
  ToSettings(options, &settings);
  engine::Engine engine(engine::EngineOptions{.isHeadless = false});
  ApplyToEngine(options);
  // The player's own game keeps the volumes set in the menu; headless runs never write them.
  const std::string settingsPath = brine::GameSettings::DefaultPath();
  brine::RegisterScenes([settingsPath](int music, int effects, std::string* error) {
    return brine::GameSettings::StoreVolumes(settingsPath, music, effects, error);
  });
  brine::SessionStart start{brine::SplashSceneBuilder::kSceneName};
  if (options.hasMode) {
    start = {settings.sceneName, true, static_cast<int>(settings.gameType),
             static_cast<int>(settings.battleType), settings.adventureNumber};
    // The splash would have collected an older save before the run's first Init.
    if (!brine::OlderSaveCollector::Collect(engine)) return 1;
  }
  const std::any runSettings = options.hasMode ? std::any(settings.Run()) : std::any();
  if (!engine.LoadSceneNow(start.firstScene, runSettings)) return 1;
  engine::WindowedRunner runner(window, engine);
  engine::ReplayRecorder* recorder = StartRecording(save, options, engine, start, &window);
  player.ApplyVolumes(engine.GetSystem<engine::AudioSystem>());
  engine::WindowedRunOptions run = player.ToRunOptions();
  run.seconds = options.hasSeconds ? options.seconds : 0.0;
  run.screenshotPath = options.screenshotPath;
  runner.Run(run);
  brine::SessionRecorder::Finish(recorder);
  return !options.screenshotPath.empty() && !runner.screenshotSaved() ? 1 : 0;
}

// The bot's run drawn in a window (offscreen without a display), frame by frame at the fixed
// frame time, so the same seed gives the same picture; the last frame is saved.
int AutoplayWithScreenshot(const brine::CommandLineOptions& options, engine::Window& window,
                           const Save& save) {
  engine::Engine engine(engine::EngineOptions{.isHeadless = false});
  ApplyToEngine(options);
  brine::RegisterScenes();
  engine::WindowedRunner runner(window, engine, false);
  // The run's own last frame (its end face), not the frame that leaves it for the menu; each
  // run overwrites the one before, so the last run's stays.
  bool isSaved = false;
  bool hasRunEnded = false;
  const int status = Autoplay(options, engine, save, &window, [&] {
    hasRunEnded = true;
    isSaved =
        engine::GlScreenshot::WritePng(options.screenshotPath, window.width(), window.height());
  });
  if (status == 2) return status;
  // Saved whatever the run's own status: a run whose progress was not stored still drew.
  if (!hasRunEnded) {
    isSaved =
        engine::GlScreenshot::WritePng(options.screenshotPath, window.width(), window.height());
  }
  return status != 0 ? status : (isSaved ? 0 : 1);
}

// A window when one can be had and is wanted; null means headless. The bot plays headless
// unless a screenshot of its run is asked for.
std::unique_ptr<engine::Window> OpenWindow(const brine::CommandLineOptions& options,
                                           const brine::GameSettings& player) {
  if (options.isHeadless) return nullptr;
  if (options.isAutoplay && options.screenshotPath.empty()) return nullptr;
  engine::WindowOptions windowOptions = player.ToWindowOptions();
  // A screenshot needs drawing even where no display exists.
  windowOptions.isOffscreenAllowed = !options.screenshotPath.empty();
  std::unique_ptr<engine::Window> window = engine::Window::Create(windowOptions);
  if (!window) {
    // Without a display at all, headless is what was to be expected.
    engine::Log::Write(engine::Window::IsDisplayAvailable() || windowOptions.isOffscreenAllowed
                           ? engine::LogLevel::kWarning
                           : engine::LogLevel::kInfo,
                       "brine: no window could be opened; running headless");
  }
  return window;
}

int Run(const brine::CommandLineOptions& options) {
  if (options.isPrintProgress) return PrintProgress(options);
  if (options.isResetProgress) return ResetProgress(options);
  // Headless runs draw nothing, so a screenshot asked of them could only be a silent no-op.
  const bool wantsScreenshot = !options.screenshotPath.empty();
  if (wantsScreenshot && options.isHeadless) {
    std::fprintf(stderr, "brine: --screenshot needs a drawn frame and cannot be combined with "
                         "--headless\n");
    return 2;
  }
  if (!options.replayPath.empty()) return brine::ReplaySession::Play(options);
  // Read before anything can write to the save, in an engine of its own that ends with the read.
  Save save;
  if (!options.recordPath.empty()) {
    engine::Engine reader;
    save = brine::SessionRecorder::ReadStoredState(DataFolder(options));
  }
  int status = 0;
  // Declared before the engine: the engine must end before its window.
  // Only the player's own window reads the player's settings: headless runs and the bot's
  // screenshot runs (tests, bots) leave no trace there.
  const bool isWindowWanted = !options.isHeadless && !options.isAutoplay;
  const brine::GameSettings player = isWindowWanted ? LoadSettings() : brine::GameSettings{};
  std::unique_ptr<engine::Window> window = OpenWindow(options, player);
  if (window && options.isAutoplay) {
    status = AutoplayWithScreenshot(options, *window, save);
  } else if (window) {
    status = PlayInWindow(options, player, *window, save);
  } else if (wantsScreenshot) {
    std::fprintf(stderr, "brine: --screenshot needs a window and none could be opened\n");
    status = 1;
  } else {
    engine::Engine engine(engine::EngineOptions{.isHeadless = true});
    ApplyToEngine(options);
    brine::RegisterScenes();
    status = options.isAutoplay ? Autoplay(options, engine, save) : RunMenu(options, engine, save);
  }
  return status;
}

}  // namespace

int main(int argc, char** argv) {
  brine::CommandLine commandLine;
  if (!commandLine.Parse(argc, argv)) {
    std::fprintf(stderr, "brine: %s (see brine --help)\n", commandLine.error().c_str());
    return 2;
  }
  const brine::CommandLineOptions& options = commandLine.options();
  engine::Log::SetLevel(options.logLevel);
  if (options.isHelp) {
    std::fputs(brine::CommandLine::HelpText().c_str(), stdout);
    return 0;
  }
  if (options.isVersion) {
    std::printf("brine %s\n", BRINE_VERSION);
    return 0;
  }
  return Run(options);
}
