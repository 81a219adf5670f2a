#pragma once
// The hand-placed fights of the gameplay scene. Each place holds three small trigger creatures
// around its middle, maybe one boss (the six "…Big" creatures, found by these exact object names
// when they die), and trigger volumes on the "Ignore Raycast" layer: an outer one that wakes the
// small creatures and, where there is a boss, an inner one that wakes it. Trigger creatures wake
// themselves when they are created and rest, kinematic, on the water until their volume fires.
// Which places a load lays out follows the run settings:
// - a wild run or an adventure: the six mixed places (one boss of each kind with guards of its
//   kind), the bosses to find; a wild run also gets the starter shoal, three clown fish resting
//   in open water just ahead of the start, so the first prey is in view from the first second
//   and within a short swim;
// - a battle of one creature kind: battle places whose creatures are all of that kind, with that
//   kind's boss where the kind has one. Battles have no pool, so these are its only opponents.
// Nothing that bites waits on the straight line ahead of the orca's start, so a new player's
// first swim meets the spawner's creatures, most of them prey, before any fight it did not seek.
#include <string>
#include <vector>

#include "gamedata/Constants.h"
#include "platform/math/Vector3.h"

namespace engine {
class GameObject;
}  // namespace engine

namespace brine {

class Enemy;

class BattlePlaces {
 public:
  static constexpr int kSmallPerPlace = 3;
  // Metres: predators wake when the orca is this close to the place's middle, so they come at
  // it from a distance it can see...
  static constexpr float kPredatorTriggerRadius = 60.0f;
  // ...and prey only when it is this close, as a shoal bolts only at the last moment: from
  // farther out a fleeing fish could not be caught before the stamina runs out.
  static constexpr float kPreyTriggerRadius = 25.0f;
  // The boss wakes when the orca is this close.
  static constexpr float kBigTriggerRadius = 30.0f;
  // Ring of the small creatures around the middle.
  static constexpr float kSmallRingRadius = 15.0f;

  struct Layout {
    // The boss's exact object name; null for a place without a boss.
    const char* bossName;
    Constants::EnemyType type;
    engine::Vector3 centre;
  };

  struct Place {
    engine::GameObject* root = nullptr;
    // Null where the place has no boss.
    Enemy* bigEnemy = nullptr;
    std::vector<Enemy*> smallEnemies;
    engine::GameObject* smallTrigger = nullptr;
    engine::GameObject* bigTrigger = nullptr;
  };

  std::vector<Place> places;

  // The six mixed places of wild runs and adventures.
  static const std::vector<Layout>& Layouts();
  // The prey waiting ahead of the start of a wild run.
  static Layout StarterShoal();
  // The places of a battle of kind; empty when kind is not one of the nine creature kinds.
  static std::vector<Layout> BattleLayouts(Constants::EnemyType kind);
  // The boss object name of a kind, or null for the kinds without a boss.
  static const char* BossNameOf(Constants::EnemyType kind);
  // The small trigger volume's radius for creatures of kind.
  static float SmallTriggerRadius(Constants::EnemyType kind);
  // The places for a run of gameType (a battle of battleType). A battle of no known kind is
  // reported in the log and gets the mixed places, so the run still has opponents.
  static BattlePlaces Build(Constants::GameType gameType, Constants::EnemyType battleType);

 private:
  static Place BuildPlace(const Layout& layout, int number);
  static engine::GameObject* AddTrigger(const std::string& name, engine::GameObject* parent,
                                        float radius);
};

}  // namespace brine
