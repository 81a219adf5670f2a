#pragma once
// Sits on a creature's body (the object with its renderer) and gives the dead creature back once
// no camera sees the body any more, so a kill never vanishes on screen. Removal acts only on a
// dead creature, so a living one leaving the view is left alone.
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace brine {

class Enemy;

class EnemyRenderer : public engine::Component {
 public:
  engine::Ref<Enemy> parent;

 protected:
  void DeclareRequiredFields(engine::RequiredFields& fields) const override;
  void OnBecameInvisible() override;
  void RemapReferences(const engine::CloneMap& map) override;
};

}  // namespace brine
