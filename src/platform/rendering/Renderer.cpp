#include "platform/rendering/Renderer.h"

#include <utility>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/rendering/VisibilitySystem.h"

namespace engine {

// Registered from construction to destruction (not Awake to OnDestroy), so a renderer on an
// object that never became active is still known and cannot be left behind in the list.
Renderer::Renderer() : system_(&Engine::Current().GetSystem<VisibilitySystem>()) {
  system_->AddRenderer(this);
}

Renderer::Renderer(const Renderer& other)
    : Component(other),
      materials(other.materials),
      minimumScreenSize(other.minimumScreenSize),
      isSeeThroughWhenInTheWay(other.isSeeThroughWhenInTheWay),
      system_(&Engine::Current().GetSystem<VisibilitySystem>()) {
  system_->AddRenderer(this);
}

Renderer::~Renderer() { system_->RemoveRenderer(this); }

const std::shared_ptr<Mesh>& Renderer::drawnMesh() const {
  static const std::shared_ptr<Mesh> kNone;
  return kNone;
}

int Renderer::layer() const { return gameObject() != nullptr ? gameObject()->layer() : 0; }

std::shared_ptr<Material> Renderer::material() const {
  return materials.empty() ? nullptr : materials.front();
}

void Renderer::SetMaterial(std::shared_ptr<Material> material) {
  if (materials.empty()) {
    materials.push_back(std::move(material));
  } else {
    materials.front() = std::move(material);
  }
}

}  // namespace engine
