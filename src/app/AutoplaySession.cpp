/*
 * Takes the game from the splash scene through a number of menu visits and runs, one pass of
 * Play's loop for each. In a pass a MenuBot taps its way into the gameplay scene,
 * AutoplayRun::Watch plays it, and the AutoplayBot finds the way back to the menu. The waits for a
 * scene are counted in frames from kSceneWaitSeconds, and the first failure sets result.error and
 * ends the loop. Runs and purchases are appended together, which lets ToText read both with one
 * index.
 */
#include "app/AutoplaySession.h"

#include <cstdio>
#include <sstream>

#include "app/AutoplayBot.h"
#include "app/MenuBot.h"
#include "app/ProgressReport.h"
#include "gameplay/GameController.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Ref.h"
#include "platform/core/SceneManager.h"
#include "platform/input/InputSystem.h"
#include "scenes/GamePlaySceneBuilder.h"
#include "scenes/MenuSceneBuilder.h"
#include "scenes/SplashSceneBuilder.h"

namespace brine {

namespace {

constexpr const char* kMenuScene = MenuSceneBuilder::kSceneName;
constexpr const char* kGameplayScene = GamePlaySceneBuilder::kSceneName;

bool IsActive(const std::string& name) {
  return engine::SceneManager::GetActiveSceneName() == name;
}

// Rounds down and adds one, so the wait is not cut short by the division and 0 seconds still gives
// a frame: 30 s at 0.25 s a frame is 121 frames.
int FramesFor(const engine::Engine& engine, double seconds) {
  return static_cast<int>(seconds / engine.options().frameSeconds) + 1;
}

}  // namespace

// Tests before it steps, so a scene that is already active costs no frame. The test is repeated at
// the end because the scene may arrive with the last frame.
bool AutoplaySession::StepUntilScene(engine::Engine& engine, const std::string& name) {
  for (int frame = FramesFor(engine, kSceneWaitSeconds); frame > 0 && !IsActive(name); --frame) {
    engine.Step();
  }
  return IsActive(name);
}

AutoplaySession::Result AutoplaySession::Play(engine::Engine& engine,
                                              const AutoplaySessionSettings& settings) {
  Result result;
  // Seeded once for the whole session: the runs draw from one continuing sequence, so a later run
  // depends on what the earlier ones drew.
  engine::Random::InitState(settings.run.seed);
  engine::ScriptedInput& input = engine.GetSystem<engine::InputSystem>().UseScriptedInput();
  if (!engine.LoadSceneNow(SplashSceneBuilder::kSceneName)) {
    result.error = "the splash scene could not be loaded";
    return result;
  }
  if (settings.beforeFirstFrame) settings.beforeFirstFrame();
  // A copy, because the scene and the way home are fixed here whatever the caller set; without
  // isGoingHome a finished run would stay on its end panel.
  AutoplaySettings run = settings.run;
  run.sceneName = kGameplayScene;
  run.isGoingHome = true;
  MenuChoice choice;
  choice.gameType = run.gameType;
  choice.battleType = run.battleType;
  choice.adventureNumber = run.adventureNumber;

  for (int number = 1; number <= settings.runs; ++number) {
    if (!StepUntilScene(engine, kMenuScene)) {
      result.error = "the menu did not come within " +
                     std::to_string(static_cast<int>(kSceneWaitSeconds)) + " s";
      break;
    }
    // A player shops once it has earned something, so from the second visit on.
    choice.isShopping = number > 1;
    // And, like a player short of meat, first asks for a video.
    choice.isWatchingVideo = number > 1;
    // Held by reference and asked again after each step, since the change of scene can take the
    // bot with it.
    engine::Ref<MenuBot> menuBot(
        engine::GameObject::Create("MenuBot")->AddComponent<MenuBot>(choice, &input));
    Result::Purchases bought;
    for (int frame = FramesFor(engine, kSceneWaitSeconds); frame > 0; --frame) {
      engine.Step();
      if (MenuBot* bot = menuBot.get()) {
        // Copied every frame so that the last figures outlive the bot.
        bought = {bot->upgradesBought(), bot->boughtText(), bot->hasWatchedVideo(),
                  bot->videoMeat()};
        if (bot->hasGivenUp()) {
          result.error = bot->reason();
          break;
        }
      }
      if (IsActive(kGameplayScene)) break;
    }
    // The break on giving up leaves only the frame loop; this one ends the session.
    if (!result.error.empty()) break;
    if (!IsActive(kGameplayScene)) {
      result.error = "the menu bot did not reach the run within " +
                     std::to_string(static_cast<int>(kSceneWaitSeconds)) + " s";
      break;
    }

    // Read after the menu visit, so the time limit builds on the stamina stored once the shopping
    // is done. The log is cleared here because Watch does not do it.
    const ProgressReport before = ProgressReport::ReadOpenStore();
    engine::Log::ClearCaptured();
    result.runs.push_back(AutoplayRun::Watch(engine, run, before, input));
    result.purchases.push_back(bought);
    if (settings.onRunWatched) settings.onRunWatched();
    // The bot presses home on the end panel by itself; a run cut short is left at once.
    const GameController* controller = GameController::SharedController();
    // Without a controller the scene has already been left, and in the ended state the bot goes
    // home unasked, so only a run cut short needs Leave.
    if (controller != nullptr && controller->state != Constants::GameState::kGameStateEnded) {
      if (engine::GameObject* object = engine::GameObject::Find("AutoplayBot")) {
        if (AutoplayBot* bot = object->GetComponent<AutoplayBot>()) bot->Leave();
      }
    }
    // Waited for after the last run as well, so a session without error ends in the menu.
    if (!StepUntilScene(engine, kMenuScene)) {
      result.error = "the run did not return to the menu within " +
                     std::to_string(static_cast<int>(kSceneWaitSeconds)) + " s";
      break;
    }
  }
  return result;
}

std::string AutoplaySession::Result::ToText() const {
  std::ostringstream out;
  for (size_t i = 0; i < runs.size(); ++i) {
    out << "=== run " << (i + 1) << " of " << runs.size() << "\n";
    const std::string& bought = purchases[i].text;
    if (purchases[i].hasWatchedVideo) {
      out << "menu: watched a video, which paid " << purchases[i].videoMeat << " meat\n";
    }
    out << "menu: bought " << (bought.empty() ? "nothing" : bought) << "\n";
    out << runs[i].ToText();
  }
  out << TotalText();
  return out.str();
}

// Bosses and family members are strung together run by run without removing repeats: a boss beaten
// in two runs is listed twice.
std::string AutoplaySession::Result::TotalText() const {
  int kills = 0;
  int runMeat = 0;
  int meatGained = 0;
  int upgradesBought = 0;
  double seconds = 0.0;
  std::vector<std::string> bosses;
  std::vector<int> family;
  for (const RunSummary& summary : runs) {
    for (int32_t count : summary.kills) kills += count;
    runMeat += summary.runMeat;
    meatGained += summary.meatGained;
    seconds += summary.seconds;
    bosses.insert(bosses.end(), summary.bossesBeaten.begin(), summary.bossesBeaten.end());
    family.insert(family.end(), summary.familyFound.begin(), summary.familyFound.end());
  }
  for (const Purchases& bought : purchases) upgradesBought += bought.count;
  char duration[32];
  std::snprintf(duration, sizeof duration, "%.2f", seconds);
  std::ostringstream out;
  out << "=== total: " << runs.size() << (runs.size() == 1 ? " run" : " runs") << ", " << duration
      << " s\n";
  out << "kills: " << kills << "\n";
  out << "meat: " << runMeat << " in the runs, " << meatGained << " added to the store\n";
  out << "upgrades bought: " << upgradesBought << "\n";
  out << "bosses beaten: ";
  if (bosses.empty()) out << "none";
  for (size_t i = 0; i < bosses.size(); ++i) out << (i ? ", " : "") << bosses[i];
  out << "\nfamily found: ";
  if (family.empty()) out << "none";
  for (size_t i = 0; i < family.size(); ++i) out << (i ? ", " : "") << family[i];
  out << "\n";
  return out.str();
}

}  // namespace brine
