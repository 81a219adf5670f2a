#pragma once
// The engine's random numbers: one seedable generator for the whole game, so a headless run with
// the same seed and inputs is the same run. Each engine starts its own on the same fixed seed.
#include <cstdint>

namespace engine {

class Random {
 public:
  static void InitState(uint64_t seed);
  // Integer from min to max, both included (Range(3, 5) may give 3, 4 or 5); min when max < min.
  static int Range(int min, int max);
  // Float in [min, max].
  static float Range(float min, float max);
  // Float in [0, 1].
  static float value();
};

}  // namespace engine
