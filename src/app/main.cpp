// The game executable. For now it starts the engine headless, loads an empty scene, runs it for
// --seconds of frames and exits; the real scenes and the window come with the game code.
#include <cstdio>
#include <string>

#include "app/CommandLine.h"
#include "platform/core/Application.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Time.h"

namespace {

constexpr const char* kEmptySceneName = "Empty";

int Run(const brine::CommandLineOptions& options) {
  engine::Application::SetPlatform(options.platform);
  if (!options.dataDir.empty()) engine::Application::SetPersistentDataPath(options.dataDir);
  engine::Random::InitState(options.hasSeed ? options.seed : 0);
  engine::Engine engine(engine::EngineOptions{.isHeadless = true});
  engine::SceneManager::RegisterScene(kEmptySceneName, [] {});
  if (!engine.LoadSceneNow(kEmptySceneName)) return 1;
  engine.StepSeconds(options.seconds);
  std::printf("brine: ran %d frames (%.2f s of game time) in scene '%s' on %s\n",
              engine::Time::frameCount(), engine::Time::time(),
              engine::SceneManager::GetActiveSceneName().c_str(),
              engine::Application::PlatformName(options.platform));
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  brine::CommandLine commandLine;
  if (!commandLine.Parse(argc, argv)) {
    std::fprintf(stderr, "brine: %s\nTry 'brine --help'.\n", commandLine.error().c_str());
    return 2;
  }
  const brine::CommandLineOptions& options = commandLine.options();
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
