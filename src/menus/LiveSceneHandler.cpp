#include "menus/LiveSceneHandler.h"

#include <cstdint>
#include <string>

#include "gamedata/Controller.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"

namespace brine {

void LiveSceneHandler::Awake() {
  const int32_t value = Controller::GetCombinationValue();
  const bool isInRange = value >= 0 && static_cast<size_t>(value) < liveCombinations.size();
  engine::GameObject* combination = isInRange ? liveCombinations[value].get() : nullptr;
  if (combination != nullptr) {
    combination->SetActive(true);
  } else {
    engine::Log::Write("LiveSceneHandler: no background arrangement " + std::to_string(value) +
                       " among " + std::to_string(liveCombinations.size()));
  }
  Controller::UpdateCombinationValue();
}

}  // namespace brine
