#pragma once
// The engine's count of drawn-pose frames and of drawn poses set, which every Transform's drawn
// pose and cached drawn matrix are keyed on: starting a frame drops every pose set before it,
// and setting any pose invalidates the drawn matrices of the transforms below it.
#include <cstdint>

namespace engine {

class DrawnPoseClock {
 public:
  void BeginFrame() {
    ++frame_;
    ++changes_;
  }
  void NoteChange() { ++changes_; }
  uint64_t frame() const { return frame_; }
  uint64_t changes() const { return changes_; }

 private:
  // Start at 1: a transform's never-set pose (frame 0) and never-computed matrix never match.
  uint64_t frame_ = 1;
  uint64_t changes_ = 1;
};

}  // namespace engine
