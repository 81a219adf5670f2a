#include "platform/core/Random.h"

#include <random>

#include "platform/core/Engine.h"

namespace engine {

namespace {

// A fixed default seed keeps a run that never calls InitState repeatable too.
constexpr uint64_t kDefaultSeed = 0x5eed'b41e'0000'0001ULL;

struct RandomState : EngineSystem {
  std::mt19937_64 generator{kDefaultSeed};
};

std::mt19937_64& Generator() { return Engine::Current().GetSystem<RandomState>().generator; }

// 24 random bits map exactly onto floats in [0, 1], both ends reachable.
float UnitFloat() {
  constexpr uint64_t kSteps = (1ULL << 24) - 1;
  uint64_t bits = Generator()() >> 40;
  return static_cast<float>(bits) / static_cast<float>(kSteps);
}

}  // namespace

void Random::InitState(uint64_t seed) { Generator().seed(seed); }

int Random::Range(int min, int max) {
  if (max <= min) return min;
  // Our own mapping instead of std::uniform_int_distribution, whose output differs between
  // standard libraries; a seed must give the same run everywhere.
  uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(max) - min) + 1;
  // Rejection keeps every value equally likely.
  uint64_t limit = UINT64_MAX - (UINT64_MAX % span);
  uint64_t draw;
  do {
    draw = Generator()();
  } while (draw >= limit);
  return static_cast<int>(static_cast<int64_t>(min) + static_cast<int64_t>(draw % span));
}

float Random::Range(float min, float max) {
  float result = min + (max - min) * UnitFloat();
  // Rounding of the product may step past an end by one ulp; swapped ends are allowed.
  float low = min < max ? min : max;
  float high = min < max ? max : min;
  return result < low ? low : (result > high ? high : result);
}

float Random::value() { return UnitFloat(); }

}  // namespace engine
