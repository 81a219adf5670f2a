/*
 * Plays one gameplay run with a bot and sums it up. Play deals with the older save, the adventure
 * lock and the scene name before it seeds or loads, then hands over to Watch, which can also be
 * entered directly with a scene already loaded. Watch steps the engine, copies the controller's
 * figures into the summary after each step, and stops when the scene is gone, the run has ended or
 * the time limit is reached. What the run added to the store comes from two tallies, one from
 * before the first step and one from after the last.
 */
#include "app/AutoplayRun.h"

#include "app/AutoplayBot.h"
#include "app/OlderSaveCollector.h"
#include "gamedata/BrinePlayerPrefs.h"
#include "gamedata/Controller.h"
#include "gameplay/BrineSlider.h"
#include "gameplay/GameController.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Time.h"
#include "platform/input/InputSystem.h"
#include "platform/storage/PlayerPrefs.h"
#include "player/BrinePlayer.h"

namespace brine {

namespace {

using GameState = Constants::GameState;

// The orca's horizontal position, or nothing when there is none.
bool OrcaPosition(const GameController* controller, engine::Vector3* position) {
  const BrinePlayer* player = controller != nullptr ? controller->player.get() : nullptr;
  if (player == nullptr) return false;
  *position = player->transform()->position();
  // With the height dropped, a pure dive adds nothing to distanceSwum.
  position->y = 0.0f;
  return true;
}

// Overwrites the figures instead of adding to them, so when the controller is gone the summary
// keeps those of the last frame that had one.
void Record(RunSummary& summary, const GameController* controller) {
  if (controller == nullptr) return;
  summary.runMeat = controller->collectedCurrency;
  summary.battleWonCount = controller->battleWonCount;
  if (const BrineSlider* bar = controller->staminaSlider.get()) {
    summary.staminaLeft = bar->changingVal > 0.0f ? bar->changingVal : 0.0f;
  }
  // Only ever set: one frame seen in another state is enough, and later frames cannot clear it.
  if (controller->state != GameState::kGameStateNotStarted) summary.hasStarted = true;
}

}  // namespace

// Counts one second per point of stamina: 60 points without a set limit give 60 + 120 = 180
// seconds.
double AutoplayRun::TimeLimit(const AutoplaySettings& settings, const ProgressReport& before) {
  if (settings.maxSeconds > 0.0) return settings.maxSeconds;
  // A fresh install starts with the first-run stamina, an update from an older build with the
  // older save's.
  int32_t stamina = before.stamina.value;
  if (stamina <= 0) {
    const std::string oldKey = BrinePlayerPrefs::GetOldIntKey(Controller::staminaKey);
    for (const auto& [key, value] : BrinePlayerPrefs::oldEntries) {
      if (!oldKey.empty() && key == oldKey) stamina = BrinePlayerPrefs::GetOldValue(value);
    }
  }
  if (stamina <= 0) stamina = Controller::staminaStartingValue;
  return stamina + kMarginSeconds;
}

// Reads the figures Record left, so it needs the last frame recorded first. A battle is judged by
// its wins alone, whatever the stamina; an adventure that ends with exactly 0 stamina counts as a
// death.
std::string AutoplayRun::EndReason(const RunSummary& summary) {
  if (summary.gameType == Constants::GameType::kGameTypeBattles &&
      summary.battleWonCount >= Controller::battleEnemyCount) {
    return "battle won";
  }
  if (summary.gameType == Constants::GameType::kGameTypeAdventures && summary.staminaLeft > 0.0f) {
    return "adventure completed";
  }
  return "stamina ran out, the orca died";
}

RunSummary AutoplayRun::Header(const AutoplaySettings& settings) {
  RunSummary summary;
  summary.gameType = settings.gameType;
  summary.battleType = settings.battleType;
  summary.adventureNumber = settings.adventureNumber;
  summary.seed = settings.seed;
  return summary;
}

RunSummary AutoplayRun::Play(engine::Engine& engine, const AutoplaySettings& settings,
                             bool* isPlayed) {
  RunSummary summary = Header(settings);
  if (isPlayed != nullptr) *isPlayed = false;

  // Comes before the report is read, because the lock check and the time limit both rely on that
  // report.
  if (!OlderSaveCollector::Collect(engine)) {
    summary.endReason = "the older save was never delivered";
    return summary;
  }
  const ProgressReport before = ProgressReport::ReadOpenStore();
  const bool isAdventure = settings.gameType == Constants::GameType::kGameTypeAdventures;
  const int index = settings.adventureNumber - 1;
  // The range test stands first so that number 0, index -1, never reaches the array. Adventure 1
  // has index 0 and skips the lock test; adventure 3 needs a nonzero adventures[2].
  if (isAdventure && (index < 0 || index >= ProgressReport::kAdventureCount ||
                      (index > 0 && before.adventures[index] == 0))) {
    summary.endReason = "adventure " + std::to_string(settings.adventureNumber) +
                        " is locked; the menu would not start it";
    return summary;
  }
  if (!engine::SceneManager::HasScene(settings.sceneName)) {
    summary.endReason = "no scene named \"" + settings.sceneName + "\" is registered";
    return summary;
  }

  // Seeded before the load, so random numbers drawn while the scene loads follow the seed too.
  engine::Random::InitState(settings.seed);
  engine::ScriptedInput& input = engine.GetSystem<engine::InputSystem>().UseScriptedInput();
  engine::Log::ClearCaptured();
  if (!engine.LoadSceneNow(settings.sceneName, settings.Run())) {
    summary.endReason = "the scene \"" + settings.sceneName + "\" could not be loaded";
    return summary;
  }
  if (isPlayed != nullptr) *isPlayed = true;
  return Watch(engine, settings, before, input);
}

RunSummary AutoplayRun::Watch(engine::Engine& engine, const AutoplaySettings& settings,
                              const ProgressReport& before, engine::ScriptedInput& input) {
  RunSummary summary = Header(settings);
  // What this run adds, however the store's totals were set before it.
  const ProgressTally tallyBefore = ProgressTally::Current();
  auto* bot = engine::GameObject::Create("AutoplayBot")
                  ->AddComponent<AutoplayBot>(&input, settings.isGoingHome);
  engine::Ref<AutoplayBot> botRef(bot);

  const double limit = TimeLimit(settings, before);
  const double startTime = engine::Time::time();
  GameController* controller = GameController::SharedController();
  engine::Ref<GameController> controllerRef(controller);
  engine::Vector3 lastOrca;
  bool hasOrca = OrcaPosition(controller, &lastOrca);
  while (true) {
    engine.Step();
    ++summary.frames;
    summary.seconds = engine::Time::time() - startTime;
    // Fetched again after each step, since the step may have destroyed the controller.
    controller = controllerRef.get();
    Record(summary, controller);
    engine::Vector3 orca;
    if (OrcaPosition(controller, &orca)) {
      // The first position ever seen only sets the starting point; otherwise the way from
      // lastOrca's initial value would count as swum.
      if (hasOrca) summary.distanceSwum += engine::Vector3::Distance(orca, lastOrca);
      lastOrca = orca;
      hasOrca = true;
    }
    if (controller == nullptr) {
      summary.endReason = "the gameplay scene was left";
      break;
    }
    // Tested before the limit, so a run that ends on the very frame of the limit is reported with
    // its real end.
    if (controller->state == GameState::kGameStateEnded) {
      summary.endReason = EndReason(summary);
      break;
    }
    if (summary.seconds >= limit) {
      summary.endReason = "time limit of " + std::to_string(static_cast<int>(limit)) + " s";
      break;
    }
  }
  // If the bot went with its scene, both counts keep their initial values.
  if (AutoplayBot* liveBot = botRef.get()) {
    summary.attackClicks = liveBot->attackClicks();
    summary.helpCalls = liveBot->helpCalls();
  }
  summary.CountProgress(tallyBefore, ProgressTally::Current());
  summary.isSaved = !engine::PlayerPrefs::hasLostWrites();
  summary.storeWarnings = engine::PlayerPrefs::Warnings();
  summary.logLines = engine::Log::Captured();
  return summary;
}

}  // namespace brine
