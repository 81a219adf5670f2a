#include "enemies/EnemyRenderer.h"

#include "enemies/Enemy.h"

namespace brine {

void EnemyRenderer::RemapReferences(const engine::CloneMap& map) { parent = map.Remap(parent); }

void EnemyRenderer::OnBecameInvisible() {
  if (parent) parent->Remove();
}

}  // namespace brine
