#pragma once
// The creature spawner of a run. Contract:
// - One per gameplay scene, owned by the run controller. Idle until Init; in free-roaming runs
//   and adventures Init copies the templates into a pool (every creature of the run is made
//   then), places a first batch around the orca and tops the population up every 5 s
//   ("PlaceRegularEnemies"); in battles it makes no pool and places nothing. StopGeneration
//   cancels every scheduled call (placed creatures live on).
// - Placement drops a creature from height 200 behind or beside the orca; the creature's own
//   Init lands it on the water or discards it.
// - ReduceEnemies takes a dead pooled creature back: unmarked ones are reset for reuse, marked
//   ones leave the pool and are destroyed.
// - The kind search is bounded: when no drawable kind has a free creature, or the draws keep
//   missing, the slot gets nothing, whatever the frame time.
#include <array>
#include <cstdint>
#include <vector>

#include "gamedata/Constants.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/math/Vector3.h"

namespace brine {

class Enemy;

class EnemyGenerator : public engine::Component {
 public:
  // The names its methods are scheduled and sent by.
  static constexpr const char* kPlaceRegularEnemies = "PlaceRegularEnemies";

  static constexpr int kKindCount = 9;
  static constexpr float kDropHeight = 200.0f;
  static constexpr float kPlacementPeriod = 5.0f;
  // Seconds of frame time one draw may spend redrawing the kind it must avoid.
  static constexpr float kDrawTimeLimit = 0.24f;
  // Bounds the search when frame time does not grow (a frame time of 0 would never give up).
  static constexpr int kMaxDrawAttempts = 64;
  static constexpr int kMaxKindTries = 64;

  struct Slot {
    engine::Vector3 direction;
    // Whether the slot gets the random world offset, and its sign in x (z is always minus).
    bool hasOffset = false;
    float offsetSignX = 0.0f;
  };
  static const std::array<Slot, 5>& Slots();

  EnemyGenerator();

  // Tunable fields.
  engine::Ref<engine::Transform> enemyPool;
  // Nine templates in EnemyType order (index 0 is the clown fish).
  std::vector<engine::Ref<Enemy>> enemies;
  float placementDifference = 0.0f;
  int32_t maxClownFish = 0;
  int32_t maxPufferFish = 0;
  int32_t maxSeaHorse = 0;
  int32_t maxOctopus = 0;
  int32_t maxStingray = 0;
  int32_t maxSeaGull = 0;
  int32_t maxShark = 0;
  int32_t maxTurtle = 0;
  int32_t maxDolphin = 0;

  // Run-time fields.
  // Sum of the first eight counts: dolphins are pooled but never placed.
  int32_t maxEnemies = 0;
  // Placed-creature count: whole batches, minus every creature given back.
  int32_t totalEnemies = 0;
  // The pool, in creation order.
  std::vector<engine::Ref<Enemy>> enemyList;
  bool isGenerating = false;
  bool isStopped = false;

  // The three values are handed over by the run controller and not used by the generator.
  void Init(Constants::ExtraType extra, int32_t extraCount, Constants::EnemyType parentType);
  void StopGeneration();
  void ReduceEnemies(Enemy* enemy);
  void PlaceRegularEnemies() { PlaceEnemies(false); }
  // One batch; isInitial brings the first batch closer.
  void PlaceEnemies(bool isInitial);
  // A free pooled creature of a drawn kind, or null.
  Enemy* GetEnemy();
  // kEnemyNone when the draw gives up.
  Constants::EnemyType DrawEnemyType(Constants::EnemyType avoid) const;
  // The kind a draw of n (1 to maxEnemies) stands for.
  static Constants::EnemyType KindOfDraw(int n);
  Enemy* FirstFree(Constants::EnemyType kind) const;
  int32_t PoolCount(int index) const;

 protected:
  void RemapReferences(const engine::CloneMap& map) override;

 private:
  void MakePool();
  bool HasFreeDrawableKind() const;
  void Place(Enemy& enemy, const Slot& slot, bool isInitial);
};

}  // namespace brine
