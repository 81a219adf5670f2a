#pragma once
// Weather of a gameplay scene: when it starts it reads and bumps the stored count of gameplay
// scene loads, then switches on one random rain effect when the count is a multiple of 5 or one
// snow effect when it is a multiple of 6 (rain wins on multiples of both; counts 0 and 1 never).
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"

namespace brine {

class EffectsHandler : public engine::Component {
 public:
  // Complete weather effects, inactive until chosen.
  std::vector<engine::Ref<engine::GameObject>> rainEffects;
  std::vector<engine::Ref<engine::GameObject>> snowEffects;

  void PlaceRain();

 protected:
  void DeclareRequiredFields(engine::RequiredFields& fields) const override;
  void Start() override;
};

}  // namespace brine
