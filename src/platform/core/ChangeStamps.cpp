/*
 * Hands out counter slots and bumps each on release, so copies taken before it no longer match.
 */
#include "platform/core/ChangeStamps.h"

#include "platform/core/FreeSlots.h"

namespace engine {

int ChangeStamps::Acquire() { return TakeFreeSlot(stamps_, freeSlots_); }

void ChangeStamps::Release(int slot) {
  if (slot < 0 || static_cast<size_t>(slot) >= stamps_.size()) return;
  Bump(slot);
  freeSlots_.push_back(slot);
}

}  // namespace engine
