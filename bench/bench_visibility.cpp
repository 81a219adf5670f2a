// Cost of one visibility pass as the creature count grows: every renderer against two cameras
// with per-layer cull distances, as the gameplay scene runs it each frame.
#include <benchmark/benchmark.h>

#include <memory>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/rendering/Camera.h"
#include "platform/rendering/MeshBuilder.h"
#include "platform/rendering/MeshRenderer.h"
#include "platform/rendering/VisibilitySystem.h"

namespace {

void BM_VisibilityPass(benchmark::State& state) {
  engine::Engine engine;
  for (int i = 0; i < 2; ++i) {
    auto* eye = engine::GameObject::Create("Eye");
    eye->transform()->SetEulerAngles({0.0f, i * 180.0f, 0.0f});
    auto* camera = eye->AddComponent<engine::Camera>();
    camera->layerCullDistances[20] = 30.0f;
  }
  auto mesh = std::make_shared<engine::Mesh>(engine::MeshBuilder::Sphere(1.0f));
  const auto count = static_cast<int>(state.range(0));
  for (int i = 0; i < count; ++i) {
    auto* body = engine::GameObject::Create("Body");
    body->SetLayer(20 + i % 4);
    // A spiral of creatures around the cameras, some in view and some out of it.
    body->transform()->SetPosition({(i % 37) * 3.0f - 55.0f, 0.0f, (i % 53) * 3.0f - 80.0f});
    body->AddComponent<engine::MeshRenderer>(mesh);
  }
  auto& system = engine.GetSystem<engine::VisibilitySystem>();
  for (auto _ : state) system.UpdateVisibility();
  state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_VisibilityPass)->Arg(100)->Arg(1000)->Arg(5000);

}  // namespace
