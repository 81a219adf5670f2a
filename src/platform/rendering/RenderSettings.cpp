/*
 * Passes the sky and ambient light settings through to the current engine's VisibilitySystem and
 * stores nothing itself.
 */
#include "platform/rendering/RenderSettings.h"

#include <utility>

#include "platform/core/Engine.h"
#include "platform/rendering/VisibilitySystem.h"

namespace engine {

namespace {

// Looked up afresh on each call, so no pointer outlives its engine. Null means that no engine is
// current, and each caller has to test for it.
VisibilitySystem* World() {
  Engine* engine = Engine::TryCurrent();
  return engine != nullptr ? &engine->GetSystem<VisibilitySystem>() : nullptr;
}

}  // namespace

std::shared_ptr<Material> RenderSettings::skybox() {
  VisibilitySystem* world = World();
  return world != nullptr ? world->skybox() : nullptr;
}

void RenderSettings::SetSkybox(std::shared_ptr<Material> skybox) {
  if (VisibilitySystem* world = World()) world->SetSkybox(std::move(skybox));
}

Color RenderSettings::ambientLight() {
  VisibilitySystem* world = World();
  return world != nullptr ? world->ambientLight() : VisibilitySystem::kDefaultAmbientLight;
}

void RenderSettings::SetAmbientLight(Color color) {
  if (VisibilitySystem* world = World()) world->SetAmbientLight(color);
}

}  // namespace engine
