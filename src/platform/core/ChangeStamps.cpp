#include "platform/core/ChangeStamps.h"

namespace engine {

int ChangeStamps::Acquire() {
  if (!freeSlots_.empty()) {
    const int slot = freeSlots_.back();
    freeSlots_.pop_back();
    return slot;
  }
  stamps_.push_back(0);
  return static_cast<int>(stamps_.size()) - 1;
}

void ChangeStamps::Release(int slot) {
  if (slot < 0 || static_cast<size_t>(slot) >= stamps_.size()) return;
  Bump(slot);
  freeSlots_.push_back(slot);
}

}  // namespace engine
