// One ray and one 30 m sphere overlap, as the creatures' ground rays and the orca's sense
// sphere ask them, in a world of 40 and of 1,000 bodies on a height field: a query's cost
// should not grow with the bodies it does not touch.
#include <benchmark/benchmark.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Transform.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/TerrainCollider.h"

namespace {

constexpr int kCreatureLayer = 8;
// The same few swimmers in either world: what a query pays for moved transforms is the same.
constexpr int kSwimmers = 4;

// Boxes over a 256 m field, a few of them swimming (their transforms move every frame, as
// creatures' do); the queries ask from the field's middle.
class QueryWorld {
 public:
  explicit QueryWorld(int bodies) {
    engine::Log::SetEchoToStderr(false);
    constexpr int kSide = 129;
    std::vector<float> heights(kSide * kSide);
    for (int z = 0; z < kSide; ++z) {
      for (int x = 0; x < kSide; ++x) heights[z * kSide + x] = std::sin(x * 0.2f) - 2.0f;
    }
    engine::GameObject::Create("Floor")->AddComponent<engine::TerrainCollider>()->SetHeights(
        kSide, kSide, std::move(heights), 2.0f);
    const int perSide = static_cast<int>(std::ceil(std::sqrt(static_cast<float>(bodies))));
    const float spacing = 250.0f / perSide;
    for (int i = 0; i < bodies; ++i) {
      engine::GameObject* box = engine::GameObject::Create("Creature" + std::to_string(i));
      box->SetLayer(kCreatureLayer);
      box->transform()->SetPosition(
          {3.0f + (i % perSide) * spacing, 1.0f, 3.0f + (i / perSide) * spacing});
      box->AddComponent<engine::BoxCollider>();
      auto* body = box->AddComponent<engine::Rigidbody>();
      body->SetUseGravity(false);
      if (i < kSwimmers) movers_.push_back(box->transform());
    }
    world_.PhysicsStep(0.02f);
  }

  // What a frame does between queries: the swimmers move.
  void MoveSwimmers() {
    for (engine::Transform* t : movers_) t->Translate({0.0f, 0.0f, 0.001f}, engine::Space::kWorld);
  }

  engine::PhysicsWorld& world() { return world_; }

 private:
  engine::Engine engine_;
  engine::PhysicsWorld& world_ = engine_.GetSystem<engine::PhysicsWorld>();
  std::vector<engine::Transform*> movers_;
};

void BM_Raycast(benchmark::State& state) {
  QueryWorld scene(static_cast<int>(state.range(0)));
  engine::RaycastHit hit;
  for (auto _ : state) {
    scene.MoveSwimmers();
    benchmark::DoNotOptimize(scene.world().Raycast(
        {128.5f, 5.0f, 128.5f}, {0.0f, -1.0f, 0.0f}, 20.0f, engine::Physics::DefaultRaycastLayers,
        engine::QueryTriggerInteraction::kUseGlobal, &hit));
  }
}
BENCHMARK(BM_Raycast)->Arg(40)->Arg(1000);

void BM_OverlapSphere30m(benchmark::State& state) {
  QueryWorld scene(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    scene.MoveSwimmers();
    benchmark::DoNotOptimize(
        scene.world().OverlapSphere({128.0f, 1.0f, 128.0f}, 30.0f, 1 << kCreatureLayer,
                                    engine::QueryTriggerInteraction::kUseGlobal));
  }
}
BENCHMARK(BM_OverlapSphere30m)->Arg(40)->Arg(1000)->Unit(benchmark::kMicrosecond);

}  // namespace
