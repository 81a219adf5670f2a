// Cost of one headless engine frame with 1,000 objects, each carrying one trivial component:
// idle (no per-frame hooks, the common case for scene objects) and updating (an Update that
// touches one field).
#include <benchmark/benchmark.h>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"

namespace {

constexpr int kObjects = 1000;

class IdleComponent : public engine::Component {};

class CountingComponent : public engine::Component {
 public:
  int updates = 0;

 protected:
  void Update() override { ++updates; }
};

template <class T>
void EngineFrame(benchmark::State& state) {
  engine::Log::SetEchoToStderr(false);
  engine::Engine engine;
  for (int i = 0; i < kObjects; ++i) engine::GameObject::Create("Object")->AddComponent<T>();
  // The first frames run Start and drop idle components from the update lists.
  engine.Step(2);
  for (auto _ : state) engine.Step(1);
  state.counters["objects"] = kObjects;
}

void BM_EngineFrameIdleComponents(benchmark::State& state) { EngineFrame<IdleComponent>(state); }
void BM_EngineFrameUpdatingComponents(benchmark::State& state) {
  EngineFrame<CountingComponent>(state);
}

BENCHMARK(BM_EngineFrameIdleComponents);
BENCHMARK(BM_EngineFrameUpdatingComponents);

}  // namespace
