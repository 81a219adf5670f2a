#pragma once
// One number for the state of the engine's world: every object of the active scene and of the
// kept (DontDestroyOnLoad) scene, in creation order, by name, activity and world position, folded
// with FNV-1a over that text. Determinism tests and replays compare it: the same seed and inputs
// must give the same number, and a world that drifted gives another. Positions are printed to
// four decimals, so the number does not depend on how the compiler orders float operations
// below that. Objects the filter names are left out (each judged on its own, children too):
// observers such as bots, or what only shows the game (its on-screen widgets), so that a change
// of the looks leaves the number alone.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace engine {

class GameObject;

class StateHash {
 public:
  // True for an object the hash leaves out.
  using Filter = std::function<bool(const GameObject&)>;

  static uint64_t OfWorld(const Filter& isLeftOut = {});
  // Folds more state (say, a hash of stored values) into a hash; Combine(h, 0) is h.
  static uint64_t Combine(uint64_t hash, uint64_t more);
  // FNV-1a of bytes, continuing from hash.
  static uint64_t OfBytes(const std::string& bytes, uint64_t hash = 1469598103934665603ull);
  // 16 lower-case hex digits.
  static std::string ToText(uint64_t hash);
};

}  // namespace engine
