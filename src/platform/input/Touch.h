#pragma once
// One finger on the screen as one frame sees it. Positions are screen pixels with the origin at
// the bottom-left corner and y up, like the mouse position.
#include "platform/math/Vector2.h"

namespace engine {

enum class TouchPhase {
  // The finger touched the screen this frame.
  Began,
  // The finger moved since the previous frame.
  Moved,
  // The finger rests on the screen and did not move since the previous frame.
  Stationary,
  // The finger was lifted this frame; the touch is gone next frame.
  Ended,
  // The system took the touch away (focus lost, too many fingers); gone next frame.
  Canceled,
};

struct Touch {
  // Stable while the finger stays down; the source reuses small numbers.
  int fingerId = 0;
  TouchPhase phase = TouchPhase::Canceled;
  Vector2 position;
  // Movement since the previous frame in pixels; zero in the frame the touch began.
  Vector2 deltaPosition;
};

}  // namespace engine
