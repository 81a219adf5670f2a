/*
 * Keeps scene builders by name and turns a request by name into a load. The map belongs to a
 * system of the current engine, so the static methods share no state of their own. Registering
 * fills the map; LoadScene checks the name there and hands the request to the engine without
 * running the builder.
 */
#include "platform/core/SceneManager.h"

#include <map>
#include <utility>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"

namespace engine {
namespace {

struct SceneRegistry : EngineSystem {
  std::map<std::string, SceneManager::Builder> builders;
};

std::map<std::string, SceneManager::Builder>& Registry() {
  return Engine::Current().GetSystem<SceneRegistry>().builders;
}

}  // namespace

void SceneManager::RegisterScene(const std::string& name, Builder builder) {
  if (!builder) {
    Log::Write("SceneManager.RegisterScene: scene '" + name + "' has no builder; not registered");
    return;
  }
  Registry()[name] = std::move(builder);
}

void SceneManager::RegisterScene(const std::string& name, std::function<void()> builder) {
  if (!builder) {
    // Wrapped in the lambda below, an empty function would become a non-empty Builder and pass the
    // check, so it goes on as an empty Builder, which is logged and refused.
    RegisterScene(name, Builder());
    return;
  }
  RegisterScene(name, [builder = std::move(builder)](const std::any&) { builder(); });
}

bool SceneManager::HasScene(const std::string& name) { return Registry().count(name) > 0; }

SceneManager::Builder SceneManager::BuilderOf(const std::string& name) {
  const Builder* builder = FindBuilder(name);
  return builder != nullptr ? *builder : Builder();
}

std::vector<std::string> SceneManager::RegisteredSceneNames() {
  std::vector<std::string> names;
  for (const auto& [name, builder] : Registry()) names.push_back(name);
  return names;
}

void SceneManager::LoadScene(const std::string& name, std::any settings) {
  if (!HasScene(name)) {
    Log::Write("SceneManager.LoadScene: no scene named '" + name + "' is registered");
    return;
  }
  Engine::Current().RequestSceneLoad(name, std::move(settings));
}

const std::string& SceneManager::GetActiveSceneName() {
  // Static, because a reference to it is returned.
  static const std::string none;
  Engine* engine = Engine::TryCurrent();
  return engine ? engine->activeScene().name() : none;
}

// The pointer stays good as other scenes are added, since map nodes do not move; registering the
// same name again changes the builder it points to.
const SceneManager::Builder* SceneManager::FindBuilder(const std::string& name) {
  auto it = Registry().find(name);
  return it == Registry().end() ? nullptr : &it->second;
}

}  // namespace engine
