#pragma once
// The UI's engine service: knows every shown widget, routes pointers to them and orders them for
// drawing. Contract:
// - Widgets register themselves while enabled and active; nothing else needs to.
// - Each frame (BeginFrame, after input is sampled) the mouse (left button) and every touch from
//   the Input facade become pointer events: the topmost raycast-target widget under a press
//   captures that pointer until it is released; its object's PointerHandler components get the
//   calls. The mouse also hovers. Tests may feed pointers directly with PointerDown/Move/Up (set
//   SetReadsInput(false) to keep the Input facade out) or click a button with Click().
// - A pointer whose captured object is hidden or destroyed is cancelled: no click can follow.
// - Screen size is in pixels (default 1280 x 720); the window sets the real one.
#include <cstdint>
#include <vector>

#include "platform/core/EngineSystem.h"
#include "platform/core/Ref.h"
#include "platform/math/Vector2.h"

namespace engine {

class Button;
class GameObject;
class Widget;

class UISystem : public EngineSystem {
 public:
  static constexpr int kMousePointerId = -1;

  // The current engine's UI system (created on first use).
  static UISystem& Get();

  // After the input system (priority 0 or below) has sampled the frame.
  int priority() const override { return 100; }
  void BeginFrame() override;
  void OnSceneUnloaded() override;

  Vector2 screenSize() const { return screenSize_; }
  // Sizes below one pixel are logged and ignored.
  void SetScreenSize(Vector2 pixels);
  bool readsInput() const { return isReadingInput_; }
  void SetReadsInput(bool reads) { isReadingInput_ = reads; }

  void PointerDown(Vector2 screenPoint, int pointerId = kMousePointerId);
  void PointerMove(Vector2 screenPoint, int pointerId = kMousePointerId);
  void PointerUp(Vector2 screenPoint, int pointerId = kMousePointerId);
  void PointerCancel(int pointerId);
  // A press and release on the button's centre routed as a real tap would be (so a widget above
  // it takes the tap instead). False, with a log line, when the button did not click.
  bool Tap(Button* button);
  // Calls the button's click handlers as a tap on it would, without hit testing. False when the
  // button is hidden, disabled or null.
  bool Click(Button* button);

  // The topmost shown raycast target containing the point, or null.
  Widget* HitTest(Vector2 screenPoint) const;
  // Shown widgets with some opacity, back to front.
  std::vector<Widget*> DrawList() const;
  // Every registered (shown) widget, in registration order.
  const std::vector<Widget*>& widgets() const { return widgets_; }
  // The object a pointer is captured by (null when none).
  GameObject* CapturedBy(int pointerId) const;

 private:
  friend class Widget;

  struct Pointer {
    int id = 0;
    Vector2 position;
    bool isPressed = false;
    Ref<Widget> pressed;
    Ref<Widget> hovered;
  };

  void Register(Widget* widget);
  void Unregister(Widget* widget);
  // Drops a widget without touching its object (called from its destructor).
  void Forget(Widget* widget);
  Pointer& PointerFor(int pointerId);
  Pointer* FindPointer(int pointerId);
  void UpdateHover(Pointer& pointer);
  void ReleasePointersOf(const GameObject* object);
  void ReadInput();

  Vector2 screenSize_{1280.0f, 720.0f};
  bool isReadingInput_ = true;
  std::vector<Widget*> widgets_;
  std::vector<Pointer> pointers_;
  uint64_t nextEnableOrder_ = 1;
};

}  // namespace engine
