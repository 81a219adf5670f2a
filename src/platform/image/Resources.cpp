/*
 * Keeps named texts and textures in two sorted maps inside an engine system, so registrations
 * belong to the current engine and every call here needs one. Texts are handed out as copies,
 * while textures are shared with the registry.
 */
#include "platform/image/Resources.h"

#include <map>
#include <utility>

#include "platform/core/Engine.h"
#include "platform/image/Texture2D.h"

namespace engine {

namespace {

struct Registry : EngineSystem {
  std::map<std::string, std::string> texts;
  std::map<std::string, std::shared_ptr<Texture2D>> textures;
};

Registry& TheRegistry() { return Engine::Current().GetSystem<Registry>(); }

}  // namespace

void Resources::RegisterText(const std::string& name, std::string text) {
  TheRegistry().texts[name] = std::move(text);
}

void Resources::RegisterTexture(const std::string& name, std::shared_ptr<Texture2D> texture) {
  // A null texture is ignored and leaves an earlier one under the name in place.
  if (!texture) return;
  TheRegistry().textures[name] = std::move(texture);
}

std::optional<std::string> Resources::LoadText(const std::string& name) {
  auto it = TheRegistry().texts.find(name);
  if (it == TheRegistry().texts.end()) return std::nullopt;
  return it->second;
}

std::shared_ptr<Texture2D> Resources::LoadTexture(const std::string& name) {
  auto it = TheRegistry().textures.find(name);
  return it == TheRegistry().textures.end() ? nullptr : it->second;
}

std::vector<Resources::NamedTexture> Resources::LoadAllTextures(const std::string& folder) {
  // The closing slash keeps "MoreGames" from matching "MoreGamesOld/Orca"; an empty folder means
  // the top level.
  std::string prefix = folder.empty() || folder.back() == '/' ? folder : folder + "/";
  std::vector<NamedTexture> found;
  for (const auto& [name, texture] : TheRegistry().textures) {
    if (name.size() <= prefix.size() || name.compare(0, prefix.size(), prefix) != 0) continue;
    std::string inside = name.substr(prefix.size());
    // A further slash means a subfolder: "MoreGames/Orca/Big" is left out of "MoreGames". The
    // map's order keeps the result sorted.
    if (inside.find('/') != std::string::npos) continue;
    found.push_back({inside, texture});
  }
  return found;
}

void Resources::Clear() {
  TheRegistry().texts.clear();
  TheRegistry().textures.clear();
}

}  // namespace engine
