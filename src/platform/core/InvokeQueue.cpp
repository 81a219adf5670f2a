/*
 * Calls component methods by name at set times, once or repeatedly. An operation sits in a slot of
 * entries_, is chained to its owner's other operations by slot number, and is found by due time
 * through a heap of nodes. Cancelling frees the slot but leaves the node in the heap; IsCurrent
 * spots such stale nodes by their order number, which differs once the slot is reused.
 */
#include "platform/core/InvokeQueue.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Component.h"
#include "platform/core/FreeSlots.h"

namespace engine {
namespace {

// Heap order: the earliest due time on top, ties by order of scheduling.
struct RunsLater {
  template <typename Node>
  bool operator()(const Node& a, const Node& b) const {
    // The standard heap functions keep the greatest element in front, so "greater" has to mean
    // later. Of two nodes due at 2.0, order 5 comes out before order 7.
    return a.due != b.due ? a.due > b.due : a.order > b.order;
  }
};

// Stale nodes are dropped once they outnumber the live operations by this many.
constexpr size_t kStaleNodeSlack = 64;

}  // namespace

void InvokeQueue::Add(Component* owner, const std::string& name, double due, double rate) {
  const uint32_t slot = TakeSlot();
  Entry& entry = entries_[slot];
  entry.owner = owner;
  entry.name = name;
  entry.due = due;
  entry.rate = rate;
  entry.order = nextOrder_++;
  entry.isLive = true;
  LinkToOwner(slot);
  // Held back until the pass ends, so a method that schedules itself with no delay waits for the
  // next RunDue instead of running again in this one.
  if (isRunning_) {
    addedWhileRunning_.push_back(DueNode{due, entry.order, slot});
  } else {
    PushDue(slot);
    DropStaleNodes();
  }
}

uint32_t InvokeQueue::TakeSlot() { return TakeFreeSlot(entries_, freeSlots_); }

void InvokeQueue::LinkToOwner(uint32_t slot) {
  Entry& entry = entries_[slot];
  // The map holds the owner's newest operation, and older ones follow through nextOfOwner.
  auto [it, isNew] = firstOfOwner_.try_emplace(entry.owner, slot);
  entry.previousOfOwner = kNoSlot;
  entry.nextOfOwner = isNew ? kNoSlot : it->second;
  if (!isNew) {
    entries_[it->second].previousOfOwner = slot;
    it->second = slot;
  }
}

void InvokeQueue::Release(uint32_t slot) {
  Entry& entry = entries_[slot];
  // The slot must be live, as releasing it twice would hand it out twice. The map entry goes with
  // the owner's last operation, which Has(owner) relies on.
  if (entry.previousOfOwner != kNoSlot) {
    entries_[entry.previousOfOwner].nextOfOwner = entry.nextOfOwner;
  } else if (entry.nextOfOwner != kNoSlot) {
    firstOfOwner_[entry.owner] = entry.nextOfOwner;
  } else {
    firstOfOwner_.erase(entry.owner);
  }
  if (entry.nextOfOwner != kNoSlot)
    entries_[entry.nextOfOwner].previousOfOwner = entry.previousOfOwner;
  entry.isLive = false;
  freeSlots_.push_back(slot);
}

bool InvokeQueue::IsCurrent(uint32_t slot, uint64_t order) const {
  return slot < entries_.size() && entries_[slot].isLive && entries_[slot].order == order;
}

void InvokeQueue::PushDue(uint32_t slot) {
  const Entry& entry = entries_[slot];
  // A due time that is not a number never comes; it would also break the heap's order.
  if (std::isnan(entry.due)) return;
  dueHeap_.push_back(DueNode{entry.due, entry.order, slot});
  std::push_heap(dueHeap_.begin(), dueHeap_.end(), RunsLater{});
}

void InvokeQueue::Cancel(const Component* owner, const std::string& name) {
  auto it = firstOfOwner_.find(owner);
  if (it == firstOfOwner_.end()) return;
  for (uint32_t slot = it->second; slot != kNoSlot;) {
    const uint32_t next = entries_[slot].nextOfOwner;
    if (entries_[slot].name == name) Release(slot);
    slot = next;
  }
}

void InvokeQueue::CancelAll(const Component* owner) {
  auto it = firstOfOwner_.find(owner);
  if (it == firstOfOwner_.end()) return;
  uint32_t slot = it->second;
  // The whole chain goes, so no slot needs unlinking; LinkToOwner overwrites the old links on
  // reuse. Owners are raw pointers, so their operations must be cancelled before the component is
  // freed.
  firstOfOwner_.erase(it);
  while (slot != kNoSlot) {
    Entry& entry = entries_[slot];
    const uint32_t next = entry.nextOfOwner;
    entry.isLive = false;
    freeSlots_.push_back(slot);
    slot = next;
  }
}

bool InvokeQueue::Has(const Component* owner, const std::string& name) const {
  auto it = firstOfOwner_.find(owner);
  if (it == firstOfOwner_.end()) return false;
  for (uint32_t slot = it->second; slot != kNoSlot; slot = entries_[slot].nextOfOwner) {
    if (entries_[slot].name == name) return true;
  }
  return false;
}

bool InvokeQueue::Has(const Component* owner) const { return firstOfOwner_.count(owner) != 0; }

void InvokeQueue::RunDue(double until) {
  isRunning_ = true;
  while (!dueHeap_.empty() && dueHeap_.front().due <= until) {
    std::pop_heap(dueHeap_.begin(), dueHeap_.end(), RunsLater{});
    const DueNode node = dueHeap_.back();
    dueHeap_.pop_back();
    if (!IsCurrent(node.slot, node.order)) continue;
    // Runs one operation's missed calls in a row: due at 1.0 with rate 0.5 and until 2.2, it runs
    // for 1.0, 1.5 and 2.0 and is left due at 2.5. Another operation due at 1.2 comes after all
    // three.
    RunCatchingUp(node.slot, node.order, until);
    // Rescheduled past until, so it does not come up again in this pass.
    if (IsCurrent(node.slot, node.order)) PushDue(node.slot);
  }
  isRunning_ = false;
  for (const DueNode& added : addedWhileRunning_) {
    if (IsCurrent(added.slot, added.order)) PushDue(added.slot);
  }
  addedWhileRunning_.clear();
  DropStaleNodes();
}

void InvokeQueue::RunCatchingUp(uint32_t slot, uint64_t order, double until) {
  // The method may schedule or cancel anything, reallocating entries_: nothing is held across it.
  while (IsCurrent(slot, order) && entries_[slot].due <= until) {
    Entry& entry = entries_[slot];
    Component* owner = entry.owner;
    std::string name;
    // A negative rate means run once. Releasing or advancing the entry before the call lets the
    // method cancel or reschedule under the same name without being overwritten afterwards.
    if (entry.rate < 0.0) {
      name = std::move(entry.name);
      Release(slot);
    } else {
      name = entry.name;
      entry.due += entry.rate;
    }
    owner->CallMethod(name);
  }
}

void InvokeQueue::DropStaleNodes() {
  const size_t liveCount = entries_.size() - freeSlots_.size();
  // With 10 live operations the heap is rebuilt once it exceeds 84 nodes, which spreads the cost
  // of the full pass over many cancellations.
  if (dueHeap_.size() <= 2 * liveCount + kStaleNodeSlack) return;
  dueHeap_.erase(
      std::remove_if(dueHeap_.begin(), dueHeap_.end(),
                     [this](const DueNode& node) { return !IsCurrent(node.slot, node.order); }),
      dueHeap_.end());
  std::make_heap(dueHeap_.begin(), dueHeap_.end(), RunsLater{});
}

void InvokeQueue::Clear() {
  // nextOrder_ is not reset, so a node held from before cannot match an entry added later in the
  // same slot.
  entries_.clear();
  freeSlots_.clear();
  firstOfOwner_.clear();
  dueHeap_.clear();
  addedWhileRunning_.clear();
}

}  // namespace engine
