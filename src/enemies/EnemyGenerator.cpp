/*
 * Fills a pool once, then moves free creatures from it into the world in batches. Init builds the
 * pool, places the first batch and schedules the repeat; PlaceEnemies asks GetEnemy for a creature
 * per slot, and Place positions and starts it. Kinds are picked by a random number mapped through
 * fixed bands, then matched against the free pool entries. totalEnemies is the shared budget:
 * PlaceEnemies raises it and ReduceEnemies lowers it, which opens room for later batches.
 */
#include "enemies/EnemyGenerator.h"

#include <algorithm>

#include "enemies/Enemy.h"
#include "gamedata/Controller.h"
#include "gameplay/GameController.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "player/BrinePlayer.h"

namespace brine {

namespace {

using engine::Vector3;
using EnemyType = Constants::EnemyType;

// Upper end of each kind's band of draws, in the order the bands follow.
struct Band {
  int last;
  EnemyType kind;
};
// Each band starts one past the previous last, so the entries must stay in ascending order: a draw
// of 16 passes 8 and 14 and stops at 18, the sea horse.
constexpr Band kBands[] = {
    {8, EnemyType::kEnemyClownFish}, {14, EnemyType::kEnemyPufferFish},
    {18, EnemyType::kEnemySeaHorse}, {21, EnemyType::kEnemyOctopus},
    {24, EnemyType::kEnemyStingray}, {28, EnemyType::kEnemySeaGull},
    {31, EnemyType::kEnemyShark},    {34, EnemyType::kEnemyTurtle},
};

}  // namespace

// PlaceEnemies takes slots from the front, so a batch of 3 fills back, left and right, and only
// larger batches reach the two offset slots.
const std::array<EnemyGenerator::Slot, 5>& EnemyGenerator::Slots() {
  static const std::array<Slot, 5> slots = {{
      {Vector3::back, false, 0.0f},
      {Vector3::left, false, 0.0f},
      {Vector3::right, false, 0.0f},
      {Vector3::right, true, 1.0f},
      {Vector3::left, true, -1.0f},
  }};
  return slots;
}

EnemyGenerator::EnemyGenerator() {
  RegisterMethod(kPlaceRegularEnemies, &EnemyGenerator::PlaceRegularEnemies);
}

void EnemyGenerator::RemapReferences(const engine::CloneMap& map) {
  enemyPool = map.Remap(enemyPool);
  for (auto& enemy : enemies) enemy = map.Remap(enemy);
  enemyList.clear();
}

int32_t EnemyGenerator::PoolCount(int index) const {
  const int32_t counts[kKindCount] = {maxClownFish, maxPufferFish, maxSeaHorse,
                                      maxOctopus,   maxStingray,   maxSeaGull,
                                      maxShark,     maxTurtle,     maxDolphin};
  return index >= 0 && index < kKindCount ? counts[index] : 0;
}

void EnemyGenerator::Init(Constants::ExtraType /*extra*/, int32_t /*extraCount*/,
                          Constants::EnemyType /*parentType*/) {
  // StopGeneration leaves this flag set, so a later Init does nothing.
  if (isStopped) return;
  isGenerating = true;
  // The pool goes to the top level, so creatures move in world space whatever the generator does.
  if (enemyPool) enemyPool->SetParent(nullptr);
  totalEnemies = 0;
  maxEnemies = maxClownFish + maxPufferFish + maxSeaHorse + maxOctopus + maxStingray + maxSeaGull +
               maxShark + maxTurtle;
  enemyList.clear();
  if (Controller::GetGameType() == Constants::GameType::kGameTypeBattles) return;
  MakePool();
  PlaceEnemies(true);
  InvokeRepeating(kPlaceRegularEnemies, kPlacementPeriod, kPlacementPeriod);
}

void EnemyGenerator::MakePool() {
  for (int i = 0; i < kKindCount; ++i) {
    const int32_t count = PoolCount(i);
    Enemy* original = i < static_cast<int>(enemies.size()) ? enemies[i].get() : nullptr;
    if (!original) {
      if (count > 0) {
        engine::Log::Write("EnemyGenerator - no template at index " + std::to_string(i) + "; its " +
                           std::to_string(count) + " creatures are not made");
      }
      continue;
    }
    // Kinds count from 1 and templates from 0, so index 2 is expected to hold kind 3. A mismatch
    // is only logged; the copies are still made.
    if (original->type != static_cast<EnemyType>(i + 1)) {
      engine::Log::Write("EnemyGenerator - template '" + original->name() + "' at index " +
                         std::to_string(i) + " is of another kind; placement matches by kind");
    }
    for (int32_t n = 0; n < count; ++n) {
      Enemy* copy = engine::Object::Instantiate(original);
      if (!copy) continue;
      copy->Reset();
      copy->gameObject()->SetActive(false);
      enemyList.emplace_back(copy);
      if (enemyPool) copy->transform()->SetParent(enemyPool.get());
    }
  }
}

void EnemyGenerator::StopGeneration() {
  CancelInvoke();
  isGenerating = false;
  isStopped = true;
}

void EnemyGenerator::PlaceEnemies(bool isInitial) {
  if (maxEnemies <= totalEnemies) return;
  const int32_t free = maxEnemies - totalEnemies;
  // With six or more places free, a batch of up to 5 cannot pass the maximum, and it also stays
  // within the five slots. With fewer free, creatures come one at a time.
  const int batchSize = free >= 6 ? engine::Random::Range(3, 5) : 1;
  for (int i = 0; i < batchSize; ++i) {
    if (Enemy* enemy = GetEnemy()) Place(*enemy, Slots()[static_cast<size_t>(i)], isInitial);
  }
  // Counted in full even when a slot found no creature.
  totalEnemies += batchSize;
}

void EnemyGenerator::Place(Enemy& enemy, const Slot& slot, bool isInitial) {
  // With a placementDifference of 40 and draws of 20 and 15, a regular creature is put 60 away and
  // an initial one 45.
  float d = placementDifference + static_cast<float>(engine::Random::Range(10, 29));
  if (isInitial) d -= static_cast<float>(engine::Random::Range(10, 29));
  Vector3 offset;
  if (slot.hasOffset) {
    int a = engine::Random::Range(30, 69);
    int b = engine::Random::Range(30, 69);
    if (isInitial) {
      a -= engine::Random::Range(30, 49);
      b -= engine::Random::Range(30, 49);
    }
    offset = Vector3(slot.offsetSignX * static_cast<float>(a), 0.0f, -static_cast<float>(b));
  }
  GameController* controller = GameController::SharedController();
  BrinePlayer* player = controller ? controller->player.get() : nullptr;
  const Vector3 local = slot.direction * d;
  // The direction is taken in the orca's own space and turns with it, while the offset is added
  // along the world axes. Without a player, the distance counts from the world origin.
  const Vector3 p = player ? player->transform()->TransformPoint(local) : local;
  enemy.transform()->SetPosition(Vector3(p.x + offset.x, kDropHeight, p.z + offset.z));
  enemy.gameObject()->SetActive(true);
  enemy.Init();
}

Enemy* EnemyGenerator::GetEnemy() {
  if (!HasFreeDrawableKind()) return nullptr;
  EnemyType kind = DrawEnemyType(EnemyType::kEnemyNone);
  for (int tries = 0; tries < kMaxKindTries && kind != EnemyType::kEnemyNone; ++tries) {
    if (Enemy* enemy = FirstFree(kind)) return enemy;
    // The kind that had no free creature is the one to avoid next. A draw may still return to a
    // kind tried earlier, so the try limit is what ends the search.
    kind = DrawEnemyType(kind);
  }
  return nullptr;
}

EnemyType EnemyGenerator::KindOfDraw(int n) {
  for (const Band& band : kBands) {
    if (n <= band.last) return band.kind;
  }
  return EnemyType::kEnemyClownFish;
}

EnemyType EnemyGenerator::DrawEnemyType(EnemyType avoid) const {
  float spent = 0.0f;
  for (int attempt = 0; attempt < kMaxDrawAttempts; ++attempt) {
    const EnemyType kind = KindOfDraw(engine::Random::Range(1, maxEnemies));
    // Frame time does not change within a frame, so this caps the number of draws: at 0.05 s a
    // frame, the fifth attempt reaches 0.25 and gives up.
    spent += engine::Time::deltaTime();
    if (spent > kDrawTimeLimit) return EnemyType::kEnemyNone;
    if (kind != avoid) return kind;
  }
  return EnemyType::kEnemyNone;
}

Enemy* EnemyGenerator::FirstFree(EnemyType kind) const {
  for (const auto& ref : enemyList) {
    Enemy* enemy = ref.get();
    if (enemy && enemy->IsFree() && enemy->type == kind) return enemy;
  }
  return nullptr;
}

bool EnemyGenerator::HasFreeDrawableKind() const {
  // Draws reach n = 1 at least, so the clown fish can always be drawn.
  const int highest = std::max(maxEnemies, 1);
  for (const Band& band : kBands) {
    // With a maxEnemies of 12, clown fish (1 to 8) and puffer fish (9 to 14) are checked; the sea
    // horse starts at 15 and ends the loop.
    const int first = &band == kBands ? 1 : (&band - 1)->last + 1;
    if (first > highest) break;
    if (FirstFree(band.kind)) return true;
  }
  // Draws beyond the last band are clown fish, which the first band already checked.
  return false;
}

void EnemyGenerator::ReduceEnemies(Enemy* enemy) {
  if (enemy == nullptr) return;
  totalEnemies -= 1;
  if (enemy->extra == Constants::ExtraType::kExtraNone) {
    enemy->Reset();
    return;
  }
  auto it = std::find_if(enemyList.begin(), enemyList.end(),
                         [enemy](const engine::Ref<Enemy>& ref) { return ref.get() == enemy; });
  if (it == enemyList.end()) return;
  // The entry leaves the list before the creature is destroyed, so FirstFree cannot meet it again.
  enemyList.erase(it);
  engine::Object::Destroy(enemy->gameObject());
}

}  // namespace brine
