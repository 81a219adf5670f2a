/*
 * Keeps a list of enabled markers per engine, which markers join and leave by themselves, and
 * hands out the active ones as a new vector. isRegistered_ mirrors membership, so repeated calls
 * neither add a marker twice nor search for one that has left.
 */
#include "platform/rendering/WorldMarker.h"

#include <algorithm>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"

namespace engine {

namespace {

// Enabled markers of the current engine in enabling order; a marker leaves when disabled or
// destroyed.
struct WorldMarkerRegistry : EngineSystem {
  std::vector<WorldMarker*> markers;
};

std::vector<WorldMarker*>& Registry() {
  return Engine::Current().GetSystem<WorldMarkerRegistry>().markers;
}

}  // namespace

// isRegistered_ is deliberately not copied: the copy is not in the list yet, and a true flag would
// make Register skip it.
WorldMarker::WorldMarker(const WorldMarker& other)
    : Component(other),
      color(other.color),
      radius(other.radius),
      height(other.height),
      minimumCameraPitch(other.minimumCameraPitch) {}

WorldMarker::~WorldMarker() { Unregister(); }

std::vector<WorldMarker*> WorldMarker::drawnMarkers() {
  std::vector<WorldMarker*> drawn;
  for (WorldMarker* marker : Registry()) {
    if (marker->isActiveAndEnabled()) drawn.push_back(marker);
  }
  return drawn;
}

void WorldMarker::OnEnable() { Register(); }
void WorldMarker::OnDisable() { Unregister(); }
void WorldMarker::OnDestroy() { Unregister(); }

void WorldMarker::Register() {
  if (!isRegistered_) {
    Registry().push_back(this);
    isRegistered_ = true;
  }
}

void WorldMarker::Unregister() {
  if (isRegistered_) {
    std::erase(Registry(), this);
    isRegistered_ = false;
  }
}

}  // namespace engine
