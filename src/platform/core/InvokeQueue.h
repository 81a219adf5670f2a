#pragma once
// The named operations (Invoke, InvokeRepeating) of every component, for the Scheduler.
// A crowd of components each asking, cancelling and re-arming its own operations every few
// frames must not pay for everybody else's: each owner's operations are chained together, and
// the due ones come off a heap ordered by (due time, order of scheduling), so a frame touches
// only the operations that run in it.
// Contract of RunDue(until):
// - Operations due at or before until run in order of due time, ties in the order they were
//   scheduled; a repeating one that fell behind catches up completely before the next one runs.
// - One scheduled while RunDue runs waits for the next RunDue, even if it is due already.
// - One cancelled while RunDue runs (by itself or anything else) is not called again.
// - A one-shot is no longer scheduled by the time its method runs; a repeating one is, for its
//   next due time.
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

namespace engine {

class Component;

class InvokeQueue {
 public:
  // rate < 0: once. An operation whose due time is not a number stays scheduled and never runs.
  void Add(Component* owner, const std::string& name, double due, double rate);
  void Cancel(const Component* owner, const std::string& name);
  void CancelAll(const Component* owner);
  bool Has(const Component* owner, const std::string& name) const;
  bool Has(const Component* owner) const;

  void RunDue(double until);
  void Clear();

 private:
  static constexpr uint32_t kNoSlot = UINT32_MAX;

  struct Entry {
    Component* owner = nullptr;
    std::string name;
    double due = 0.0;
    double rate = -1.0;
    // Unique per scheduling: tells a heap node or a remembered slot from a later reuse of it.
    uint64_t order = 0;
    uint32_t previousOfOwner = kNoSlot;
    uint32_t nextOfOwner = kNoSlot;
    bool isLive = false;
  };
  // The due time is copied so that keeping the heap in order reads no entry.
  struct DueNode {
    double due;
    uint64_t order;
    uint32_t slot;
  };

  uint32_t TakeSlot();
  void LinkToOwner(uint32_t slot);
  void Release(uint32_t slot);
  bool IsCurrent(uint32_t slot, uint64_t order) const;
  void PushDue(uint32_t slot);
  void RunCatchingUp(uint32_t slot, uint64_t order, double until);
  void DropStaleNodes();

  std::vector<Entry> entries_;
  std::vector<uint32_t> freeSlots_;
  std::unordered_map<const Component*, uint32_t> firstOfOwner_;
  // A min-heap; nodes of cancelled operations stay in it until they come up or it is rebuilt.
  std::vector<DueNode> dueHeap_;
  // Scheduled while RunDue runs; they join the heap when it is done.
  std::vector<DueNode> addedWhileRunning_;
  uint64_t nextOrder_ = 0;
  bool isRunning_ = false;
};

}  // namespace engine
