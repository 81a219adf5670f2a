#pragma once
// One counter per game object, packed together, that moves whenever something a cache of the
// object's drawn state depends on changes: its world pose (its own, an ancestor's, its parent),
// its layer, its name, whether it or a component of it is active, its destroy mark. A system keeping derived
// values for many objects (the visibility pass) compares stamps in this dense array instead of
// visiting every object's scattered memory each frame to find the few that changed.
// Slots are reused; a released slot keeps counting, so a stale copy never matches the next user.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine {

class ChangeStamps {
 public:
  int Acquire();
  void Release(int slot);
  void Bump(int slot) {
    if (slot >= 0) ++stamps_[static_cast<size_t>(slot)];
  }
  uint32_t stamp(int slot) const { return stamps_[static_cast<size_t>(slot)]; }

 private:
  std::vector<uint32_t> stamps_;
  std::vector<int> freeSlots_;
};

}  // namespace engine
