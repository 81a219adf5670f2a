#pragma once
// What a component implements to hear the pointer (mouse or finger) that the UISystem routes to
// its object. The UISystem hit-tests widgets marked isRaycastTarget; the components of the hit
// widget's object that implement this interface get the calls. A press captures the pointer: its
// drags and its release go to the same object wherever the pointer moves, with isOver telling
// whether the pointer is still on the pressed widget. Pointer ids: UISystem::kMousePointerId for
// the mouse, the finger id for touches.
#include "platform/math/Vector2.h"

namespace engine {

class PointerHandler {
 public:
  virtual ~PointerHandler() = default;

  // Mouse only: the pointer came over or left the object's widget with no button held.
  virtual void OnPointerEnter(int /*pointerId*/) {}
  virtual void OnPointerExit(int /*pointerId*/) {}
  virtual void OnPointerDown(int /*pointerId*/, Vector2 /*screenPoint*/) {}
  virtual void OnPointerDrag(int /*pointerId*/, Vector2 /*screenPoint*/, bool /*isOver*/) {}
  virtual void OnPointerUp(int /*pointerId*/, Vector2 /*screenPoint*/, bool /*isOver*/) {}
  // The pointer was taken away (touch cancelled, object hidden, scene left): no click follows.
  virtual void OnPointerCancel(int /*pointerId*/) {}
};

}  // namespace engine
