// One fixed physics step with 200 bodies resting and rolling on a height field: the cost the
// game pays per 0.02 s of play for its creatures.
#include <benchmark/benchmark.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Transform.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/physics/TerrainCollider.h"

static void BM_PhysicsStep200BodiesOnHeightField(benchmark::State& state) {
  engine::Log::SetEchoToStderr(false);
  engine::Engine engine;
  constexpr int kSide = 65;
  std::vector<float> heights(kSide * kSide);
  for (int z = 0; z < kSide; ++z) {
    for (int x = 0; x < kSide; ++x)
      heights[z * kSide + x] = std::sin(x * 0.2f) + std::cos(z * 0.3f);
  }
  engine::GameObject::Create("Floor")->AddComponent<engine::TerrainCollider>()->SetHeights(
      kSide, kSide, std::move(heights), 2.0f);
  for (int i = 0; i < 200; ++i) {
    engine::GameObject* ball = engine::GameObject::Create("Ball" + std::to_string(i));
    ball->transform()->SetPosition({4.0f + (i % 20) * 6.0f, 4.0f, 4.0f + (i / 20) * 12.0f});
    ball->AddComponent<engine::SphereCollider>();
    ball->AddComponent<engine::Rigidbody>();
  }
  engine::PhysicsWorld& world = engine.GetSystem<engine::PhysicsWorld>();
  // Let the bodies land first, so the measured steps carry resting contacts.
  for (int i = 0; i < 100; ++i) world.PhysicsStep(0.02f);
  for (auto _ : state) world.PhysicsStep(0.02f);
}
BENCHMARK(BM_PhysicsStep200BodiesOnHeightField)->Unit(benchmark::kMicrosecond);
