#include "menus/LiveSceneHandler.h"

#include <cstdint>
#include <string>

#include "gamedata/Controller.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"

namespace brine {

void LiveSceneHandler::Awake() {
  int32_t value = Controller::GetCombinationValue();
  if (value < 0 || static_cast<size_t>(value) >= liveCombinations.size()) {
    engine::Log::Write("LiveSceneHandler: no background arrangement " + std::to_string(value) +
                       " among " + std::to_string(liveCombinations.size()) +
                       "; starting again from the first");
    // Advancing a damaged value would not bring it back into range (a negative one only creeps
    // up), so the alternation starts over as on a fresh install.
    value = 0;
    Controller::SetValue(Controller::combinationKey, value);
  }
  if (!liveCombinations.empty() && liveCombinations[value])
    liveCombinations[value]->SetActive(true);
  Controller::UpdateCombinationValue();
}

}  // namespace brine
