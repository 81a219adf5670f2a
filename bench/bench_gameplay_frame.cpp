// Cost of one headless frame of the real gameplay scene in a free-roaming run, once the
// spawner has placed its first creatures: the run controller, the orca, its family, the
// camera, the pooled creatures, physics and the visibility pass, as the game steps them.
#include <benchmark/benchmark.h>

#include "enemies/Enemy.h"
#include "enemies/EnemyGenerator.h"
#include "gamedata/Constants.h"
#include "gamedata/Controller.h"
#include "gameplay/GameController.h"
#include "platform/core/Engine.h"
#include "support/BenchSaveFolder.h"
#include "support/WildRun.h"

namespace {

// Seconds of game time before timing starts: the loading panel, the camera's starting move and
// the spawner's first batches.
constexpr double kSettleSeconds = 10.0;
// Stamina in seconds, so the run is still in progress however many frames the timer asks for.
constexpr int32_t kLongStamina = 1000000;

int PlacedCreatures(const brine::EnemyGenerator& generator) {
  int placed = 0;
  for (const auto& enemy : generator.enemyList) {
    if (enemy && !enemy->IsFree()) ++placed;
  }
  return placed;
}

void BM_GameplayFrameWildRun(benchmark::State& state) {
  const brine_bench::BenchSaveFolder save;
  if (!save.isReady()) {
    state.SkipWithError("no temporary data folder could be made");
    return;
  }
  {
    engine::Engine engine(engine::EngineOptions{.isHeadless = true});
    if (!brine_bench::LoadWildRun(engine, save, kLongStamina)) {
      state.SkipWithError("the gameplay scene could not be loaded");
    } else {
      engine.StepSeconds(kSettleSeconds);
      const brine::GameController* controller = brine::GameController::SharedController();
      const brine::EnemyGenerator* generator =
          controller ? controller->enemyGenerator.get() : nullptr;
      if (generator == nullptr || !generator->isGenerating || PlacedCreatures(*generator) == 0) {
        state.SkipWithError("the spawner has placed no creatures after the settling time");
      } else {
        for (auto _ : state) engine.Step(1);
        state.counters["placed"] = PlacedCreatures(*generator);
        state.counters["pool"] = static_cast<double>(generator->enemyList.size());
        state.counters["running"] =
            controller->state == brine::Constants::GameState::kGameStateStarted ? 1 : 0;
      }
    }
  }
}

BENCHMARK(BM_GameplayFrameWildRun)->Unit(benchmark::kMicrosecond);

}  // namespace

namespace {

// From nothing to the first frame of a free-roaming run: the engine, the scene registry, the
// real gameplay scene built (height field, sounds, creature templates) and one frame stepped.
void BM_StartUpToFirstGameplayFrame(benchmark::State& state) {
  const brine_bench::BenchSaveFolder save;
  if (!save.isReady()) {
    state.SkipWithError("no temporary data folder could be made");
    return;
  }
  for (auto _ : state) {
    bool isLoaded = false;
    {
      engine::Engine engine(engine::EngineOptions{.isHeadless = true});
      isLoaded = brine_bench::LoadWildRun(engine, save);
      if (isLoaded) engine.Step(1);
      // Tearing the scene down is not start-up.
      state.PauseTiming();
    }
    state.ResumeTiming();
    if (!isLoaded) {
      state.SkipWithError("the gameplay scene could not be loaded");
      break;
    }
  }
}

// One iteration: the height field's edge data and the synthesised sounds are built once per
// process and shared by later loads, so only the first load is a cold start.
BENCHMARK(BM_StartUpToFirstGameplayFrame)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_StartUpToFirstGameplayFrame)
    ->Name("BM_ReloadToFirstGameplayFrame")
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);

}  // namespace
