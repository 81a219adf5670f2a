#pragma once
// A trigger volume (the sphere collider on its object) that wakes the small creatures or the big
// one of its EnemyCreatorPlace when the orca (tagged "Player") swims in; then it switches its own
// volume off, so it fires once per run. Every other collider is ignored.
#include "gamedata/Constants.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace brine {

class EnemyCreatorPlace;

class EnemyTrigger : public engine::Component {
 public:
  engine::Ref<EnemyCreatorPlace> creatorPlace;
  Constants::EnemyTriggerType type = Constants::EnemyTriggerType::kEnemyTriggerSmall;

 protected:
  void DeclareRequiredFields(engine::RequiredFields& fields) const override;
  void OnTriggerEnter(engine::Collider* other) override;
  void RemapReferences(const engine::CloneMap& map) override;
};

}  // namespace brine
