#pragma once
// The run a load of the gameplay scene is to play, handed to the load itself by whoever starts
// the run (the menu, --mode, a replay, the bot): engine::SceneManager::LoadScene(name, settings).
// The scene's builder passes what its load carried to TakeFrom, which puts it into Controller,
// where the run's components read it. A load without settings (play again, the next adventure)
// plays on with the run Controller holds.
#include <any>
#include <cstdint>

#include "gamedata/Constants.h"

namespace brine {

struct RunSettings {
  Constants::GameType gameType = Constants::GameType::kGameTypeNormal;
  // The battle's kind; kEnemyNone outside battles.
  Constants::EnemyType battleType = Constants::EnemyType::kEnemyNone;
  // 1 to 12 in an adventure, 0 otherwise.
  int32_t adventureNumber = 0;

  // True, with Controller holding them, when settings are RunSettings; false for an empty load.
  // Anything else is logged and changes nothing.
  static bool TakeFrom(const std::any& settings);
};

}  // namespace brine
