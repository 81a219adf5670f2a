#pragma once
// A system that keeps its own copy of some transforms' poses (the physics world) and wants to
// hear which of them changed, instead of comparing every one before each use. A transform has
// at most one watcher; the slot is the watcher's own handle for it.
namespace engine {

class TransformWatcher {
 public:
  // The world pose of the transform registered under slot may have changed (by code, by a
  // parent, or by a silent write-back).
  virtual void TransformMoved(int slot) = 0;

 protected:
  ~TransformWatcher() = default;
};

}  // namespace engine
