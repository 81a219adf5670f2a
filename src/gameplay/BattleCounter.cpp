/*
 * Turns the run's kill count into label text. Start either hides the object or writes the zero
 * count; after that LateUpdate compares the capped count with shownKills_, and Show updates that
 * field and the text together.
 */
#include "gameplay/BattleCounter.h"

#include <algorithm>

#include "gamedata/Controller.h"
#include "gameplay/GameController.h"
#include "platform/core/GameObject.h"
#include "platform/core/RequiredFields.h"
#include "platform/ui/Label.h"

namespace brine {

std::string BattleCounter::TextFor(int kills) const {
  // Kills after the win (a family member may still finish a creature) change nothing on screen.
  const int shown = std::clamp(kills, 0, static_cast<int>(Controller::battleEnemyCount));
  return caption + ": " + std::to_string(shown) + "/" +
         std::to_string(Controller::battleEnemyCount);
}

void BattleCounter::Start() {
  if (Controller::GetGameType() != Constants::GameType::kGameTypeBattles) {
    gameObject()->SetActive(false);
    return;
  }
  Show(0);
}

void BattleCounter::LateUpdate() {
  const GameController* controller = GameController::SharedController();
  if (controller == nullptr) return;
  // Capped before the comparison, so kills past the win do not rebuild the text: with 3 to win, a
  // fourth kill still compares as 3.
  const int kills = std::min(controller->battleWonCount, Controller::battleEnemyCount);
  if (kills != shownKills_) Show(kills);
}

void BattleCounter::Show(int kills) {
  // Recorded even without a label, so a missing label does not bring Show back every frame.
  shownKills_ = kills;
  if (engine::Label* text = label) text->text = TextFor(kills);
}

void BattleCounter::RemapReferences(const engine::CloneMap& map) { label = map.Remap(label); }

void BattleCounter::DeclareRequiredFields(engine::RequiredFields& fields) const {
  fields.Require("label", label);
}

}  // namespace brine
