#pragma once
// Dense tables whose users keep indices rather than pointers: a slot given back is taken again
// before the table grows, the last one given back first, so that the order slots are handed out
// in (which some results depend on) follows only the order of takes and gives.
#include <vector>

namespace engine {

// The index of a free slot of items, or of a new default-made item at the end.
template <typename Slot, typename Item>
Slot TakeFreeSlot(std::vector<Item>& items, std::vector<Slot>& freeSlots) {
  if (freeSlots.empty()) {
    items.emplace_back();
    return static_cast<Slot>(items.size() - 1);
  }
  const Slot slot = freeSlots.back();
  freeSlots.pop_back();
  return slot;
}

}  // namespace engine
