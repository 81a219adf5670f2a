/*
 * Copies the run settings carried by a gameplay load into Controller's in-memory fields and
 * reports whether it did.
 */
#include "gamedata/RunSettings.h"

#include "gamedata/Controller.h"
#include "platform/core/Log.h"

namespace brine {

bool RunSettings::TakeFrom(const std::any& settings) {
  if (!settings.has_value()) return false;
  // The pointer form of any_cast yields null for another type instead of throwing.
  const auto* run = std::any_cast<RunSettings>(&settings);
  if (run == nullptr) {
    engine::Log::Error(std::string("RunSettings: the gameplay load carried a ") +
                       settings.type().name() + ", not run settings; the run held is played");
    return false;
  }
  Controller::SetGameType(run->gameType);
  Controller::SetBattleType(run->battleType);
  Controller::adventureNumber = run->adventureNumber;
  return true;
}

}  // namespace brine
