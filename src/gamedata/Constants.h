#pragma once
// The game's shared vocabulary: every enumeration the components talk in, the creature tables
// and the record of one adventure. Constants has no state; all of it lives in nested types.
//
// Contract:
// - Every enumeration is a 32-bit signed integer with fixed values: creature types select tags
//   and kill-counter numbers, and numbers end up inside preference keys, so values never move.
// - The creature tables answer for any value, including ones outside 1 to 9.
#include <cstdint>
#include <string>

namespace brine {

class Constants {
 public:
  enum class PlayerState : int32_t {
    kPlayerIdle = 0,
    kPlayerWalking = 1,
    kPlayerRunning = 2,
    kPlayerJumpingUp = 3,
    kPlayerJumpingDown = 4,
    kPlayerAttacking = 5,
    kPlayerTakingDamage = 6,
    // Most actions are refused in this state.
    kPlayerDead = 7,
  };

  enum class EnemyType : int32_t {
    // Marks the absence of a creature in placeholders.
    kEnemyNone = 0,
    kEnemyClownFish = 1,
    kEnemyPufferFish = 2,
    kEnemySeaHorse = 3,
    kEnemyOctopus = 4,
    kEnemyStingray = 5,
    kEnemySeaGull = 6,
    kEnemyShark = 7,
    kEnemyTurtle = 8,
    kEnemyDolphin = 9,
  };

  enum class EnemyState : int32_t {
    kEnemyFree = 0,
    kEnemyIdle = 1,
    kEnemyRunning = 2,
    kEnemyDead = 3,
    kEnemyChangingDirection = 4,
    kEnemyAttacking = 5,
  };

  enum class FamilyMemberState : int32_t {
    kFamilyMemberIdle = 0,
    kFamilyMemberRunning = 1,
    kFamilyMemberDead = 2,
    kFamilyMemberAttacking = 3,
    kFamilyMemberRunningBack = 4,
    kFamilyMemberFree = 5,
    kFamilyMemberChangingDirection = 6,
  };

  enum class GameType : int32_t {
    // Free roaming: the menu's wild play.
    kGameTypeNormal = 0,
    kGameTypeAdventures = 1,
    kGameTypeBattles = 2,
  };

  enum class AdventuresPanelType : int32_t {
    kAdventuresPanelStart = 0,
    kAdventuresPanelFailed = 1,
    kAdventuresPanelCompleted = 2,
  };

  enum class GameState : int32_t {
    kGameStateNotStarted = 0,
    kGameStateStarted = 1,
    kGameStatePaused = 2,
    // Game over shown; further game-over requests are ignored.
    kGameStateEnded = 3,
  };

  enum class ExtraType : int32_t {
    kExtraNone = 0,
    kExtraMate = 1,
    kExtraSpecialLion = 2,
    kExtraBabyElephant = 3,
    kExtraBabyWarthog = 4,
    // Demanded by an adventure, it accepts any marking.
    kExtraCount = 5,
  };

  enum class CameraState : int32_t {
    kCameraStarting = 0,
    kCameraBack = 1,
    kCameraTop = 2,
    kCameraRotating = 3,
  };

  enum class EnemyTriggerType : int32_t {
    kEnemyTriggerSmall = 0,
    kEnemyTriggerBig = 1,
  };

  enum class HelpState : int32_t {
    kHelpNoFamily = 0,
    // Also the answer while the orca is dead.
    kHelpNoEnemy = 1,
    kHelpOn = 2,
  };

  // Object tag a living creature of the type carries; empty for any value outside 1 to 9.
  static std::string EnemyTag(EnemyType type);
  // Kill-counter number of the type (a permutation of 1 to 9); 0 outside 1 to 9. Kills are
  // stored under this number, never under the type value.
  static int32_t EnemyCounterNumber(EnemyType type);
  // Whether a kill of a creature with this marking counts for an adventure demanding `demanded`.
  static bool ExtraMatches(ExtraType creatureExtra, ExtraType demanded);

  Constants() = delete;
};

}  // namespace brine
