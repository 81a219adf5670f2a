#include "scenes/OrcaRadar.h"

#include <string>

#include "gamedata/Constants.h"
#include "platform/core/GameObject.h"
#include "platform/math/Color.h"
#include "platform/ui/Radar.h"
#include "scenes/CreatureTemplates.h"
#include "scenes/FamilyRig.h"

namespace brine {

namespace {

using EnemyType = Constants::EnemyType;

// The kinds whose creatures chase and bite.
bool IsPredator(EnemyType type) { return CreatureTemplates::ValuesOf(type).canAttack; }

}  // namespace

engine::Radar* OrcaRadar::Build(engine::GameObject* orca, EnemyType battleKind) {
  auto* radar = orca->AddComponent<engine::Radar>();
  radar->range = kRange;
  radar->maxRange = kMaxRange;
  radar->corner = engine::RadarCorner::kTopRight;
  radar->screenRadius = 72.0f;
  // Clear of the camera and pause buttons above it.
  radar->margin = {24.0f, 118.0f};
  radar->dotRadius = 4.0f;
  // Sized for the 1280 x 720 design of the gameplay screen, and grown with it.
  radar->designSize = {1280.0f, 720.0f};
  radar->backgroundColor = engine::Color::FromBytes(15, 61, 82, 200);
  radar->ownerColor = engine::Color::white;
  const engine::Color prey = engine::Color::FromBytes(120, 230, 110);
  const engine::Color predator = engine::Color::FromBytes(230, 57, 70);
  const engine::Color boss = engine::Color::FromBytes(200, 90, 255);
  // Bosses carry their kind's tag; their names end in "Big", so they are matched first.
  for (int value = 1; value <= 9; ++value) {
    const std::string tag = Constants::EnemyTag(static_cast<EnemyType>(value));
    radar->trackedTags.push_back({tag, boss, 1.8f, false, "Big"});
  }
  for (int value = 1; value <= 9; ++value) {
    const auto type = static_cast<EnemyType>(value);
    const bool isPredator = IsPredator(type);
    const bool isTarget = !isPredator || type == battleKind;
    radar->trackedTags.push_back(
        {Constants::EnemyTag(type), isPredator ? predator : prey, 1.0f, isTarget, ""});
  }
  radar->trackedTags.push_back(
      {FamilyRig::kTag, engine::Color::FromBytes(150, 220, 255), 1.4f, false, ""});
  radar->SetEnabled(false);
  return radar;
}

}  // namespace brine
