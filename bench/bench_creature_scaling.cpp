// How the cost of a headless gameplay frame grows with the number of active creatures: the real
// gameplay scene of a free-roaming run, its pool grown to the count asked for, the creatures
// dropped on the water around the orca as the spawner drops them (at one density whatever the
// count), and every fourth one provoked so that a fair share swims while the rest idle. Every
// count is timed over the same stretch of play, since a crowd keeps changing as its swimmers
// run, calm down and bump into the others.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "enemies/Enemy.h"
#include "enemies/EnemyGenerator.h"
#include "gamedata/Constants.h"
#include "gamedata/Controller.h"
#include "gameplay/GameController.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/math/Mathf.h"
#include "platform/physics/PhysicsWorld.h"
#include "player/BrinePlayer.h"
#include "support/BenchSaveFolder.h"
#include "support/WildRun.h"

namespace {

constexpr double kSettleSeconds = 10.0;
constexpr int32_t kLongStamina = 1000000;
// Seconds of play after the crowd is placed: the drop, the landing, the first runs.
constexpr double kCrowdSettleSeconds = 3.0;
// Frames timed, the same at every count: five seconds of play.
constexpr int kTimedFrames = 300;
// Water per creature (m²) and the clear ring around the orca: 300 creatures fill 12 m to 120 m.
constexpr float kAreaPerCreature = 149.3f;
constexpr float kClearRadius = 12.0f;

int ActiveCreatures(const brine::EnemyGenerator& generator) {
  int active = 0;
  for (const auto& enemy : generator.enemyList) {
    if (enemy && !enemy->IsFree() && enemy->gameObject()->activeSelf()) ++active;
  }
  return active;
}

// Drops copies of the templates around the orca until `count` creatures are active (creatures
// that land on an island are discarded by their own Init, as in play).
void GrowCrowd(brine::EnemyGenerator& generator, const engine::Transform& orca, int count) {
  std::vector<brine::Enemy*> templates;
  for (const auto& original : generator.enemies) {
    // Dolphins are pooled but never placed; gulls live on the islands.
    if (original && original->type != brine::Constants::EnemyType::kEnemyDolphin &&
        original->type != brine::Constants::EnemyType::kEnemySeaGull) {
      templates.push_back(original.get());
    }
  }
  if (templates.empty()) return;
  const engine::Vector3 centre = orca.position();
  for (int attempt = 0; attempt < count * 8 && ActiveCreatures(generator) < count; ++attempt) {
    brine::Enemy* copy = engine::Object::Instantiate(templates[attempt % templates.size()]);
    if (!copy) continue;
    copy->Reset();
    copy->gameObject()->SetActive(false);
    generator.enemyList.emplace_back(copy);
    if (generator.enemyPool) copy->transform()->SetParent(generator.enemyPool.get());
    // A sunflower spiral around the orca: each attempt gets the same area of water, and one
    // that lands on an island leaves a hole while the spiral goes on outwards. The creatures
    // are as far apart at every count, so the frame's cost tells how the game scales with
    // creatures, not with how tightly they are packed.
    const float angle = static_cast<float>(attempt) * 2.39996f;
    const float radius =
        std::sqrt(kClearRadius * kClearRadius +
                  static_cast<float>(attempt) * kAreaPerCreature / engine::Mathf::PI);
    copy->transform()->SetPosition({centre.x + radius * std::cos(angle),
                                    brine::EnemyGenerator::kDropHeight,
                                    centre.z + radius * std::sin(angle)});
    copy->gameObject()->SetActive(true);
    copy->Init();
    if (attempt % 4 == 0 && !copy->IsFree()) copy->Provoked(true);
  }
}

// One timed frame, in a function of its own so that a profiler can count only these frames
// (valgrind --tool=callgrind --collect-atstart=no --toggle-collect='*TimedFrame*').
[[gnu::noinline]] void TimedFrame(engine::Engine& engine) { engine.Step(1); }

void BM_CreatureScaling(benchmark::State& state) {
  const int wanted = static_cast<int>(state.range(0));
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
      brine::GameController* controller = brine::GameController::SharedController();
      brine::EnemyGenerator* generator = controller ? controller->enemyGenerator.get() : nullptr;
      brine::BrinePlayer* player = controller ? controller->player.get() : nullptr;
      if (generator == nullptr || player == nullptr || !generator->isGenerating) {
        state.SkipWithError("no free-roaming run with a spawner after the settling time");
      } else {
        // The crowd is the one asked for: the spawner places no more meanwhile.
        generator->StopGeneration();
        GrowCrowd(*generator, *player->transform(), wanted);
        engine.StepSeconds(kCrowdSettleSeconds);
        for (auto _ : state) TimedFrame(engine);
        const auto& physics = engine.GetSystem<engine::PhysicsWorld>();
        state.counters["active"] = ActiveCreatures(*generator);
        state.counters["bodies"] = physics.bodyCount();
        state.counters["awake"] = physics.awakeBodyCount();
        state.counters["running"] =
            controller->state == brine::Constants::GameState::kGameStateStarted ? 1 : 0;
      }
    }
  }
}

BENCHMARK(BM_CreatureScaling)
    ->Arg(32)
    ->Arg(100)
    ->Arg(300)
    ->Arg(1000)
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(kTimedFrames);

}  // namespace
