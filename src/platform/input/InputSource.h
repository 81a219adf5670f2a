#pragma once
// Where input comes from: the window's event queue (SDL, with the window) or a script (tests,
// bots, replays). The InputSystem polls its source once at the start of every frame, so the
// events of one poll make up one frame of input.
#include <vector>

#include "platform/input/InputEvent.h"

namespace engine {

class InputSource {
 public:
  virtual ~InputSource() = default;

  // Appends the events that happened since the previous call, oldest first.
  virtual void Poll(std::vector<InputEvent>& events) = 0;
};

}  // namespace engine
