/*
 * Start calls Refresh, which pairs the beaten flags from Controller with the marks by index, so
 * both lists must keep the same order.
 */
#include "scenes/BossCards.h"

#include <iterator>

#include "gamedata/Controller.h"
#include "platform/core/CloneMap.h"
#include "platform/core/GameObject.h"

namespace brine {

void BossCards::Start() { Refresh(); }

void BossCards::Refresh() {
  const bool beaten[] = {Controller::IsOrcaBossUnlocked(),     Controller::IsSeaGullBossUnlocked(),
                         Controller::IsStingRayBossUnlocked(), Controller::IsDolphinBossUnlocked(),
                         Controller::IsSharkBossUnlocked(),    Controller::IsOctoBossUnlocked()};
  // Stops at the shorter list, so a scene may wire fewer than six marks; an unset one is skipped.
  for (size_t i = 0; i < beatenMarks.size() && i < std::size(beaten); ++i) {
    if (engine::GameObject* mark = beatenMarks[i]) mark->SetActive(beaten[i]);
  }
}

void BossCards::RemapReferences(const engine::CloneMap& map) {
  for (auto& mark : beatenMarks) mark = map.Remap(mark);
}

}  // namespace brine
