/*
 * Ties a creature's removal to the visibility of its body: the engine's invisibility callback asks
 * the linked creature to remove itself.
 */
#include "enemies/EnemyRenderer.h"

#include "enemies/Enemy.h"
#include "platform/core/RequiredFields.h"

namespace brine {

void EnemyRenderer::RemapReferences(const engine::CloneMap& map) { parent = map.Remap(parent); }

void EnemyRenderer::OnBecameInvisible() {
  if (parent) parent->Remove();
}

void EnemyRenderer::DeclareRequiredFields(engine::RequiredFields& fields) const {
  fields.Require("parent", parent);
}

}  // namespace brine
