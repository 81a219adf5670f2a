#pragma once
// The base of every UI element: a component that gives its object a rectangle on the screen.
// Contract:
// - Hierarchy and activity are the object's: children are the Transform's children, and a widget
//   shows only while its object is active in the hierarchy and the widget is enabled
//   (SetEnabled(false) hides this widget alone, SetActive(false) the object and its children).
// - Layout is in UI units, y up. Anchors are fractions of the parent's rectangle, a minimum and a
//   maximum per axis. Where they are equal (every named anchor but kStretch) the widget keeps its
//   size on that axis and its local position (x, y of its Transform) offsets its pivot from that
//   anchor line; where they differ the widget spans the part of the parent between them, its size
//   adds to that span (negative values inset) and its position shifts the span's centre. kNone
//   places the pivot at an offset from the parent's own origin. Local scale multiplies sizes down
//   the hierarchy; rotations are ignored by layout. The parent rectangle is that of the nearest
//   ancestor object: a widget's rect, a plain object's parent rect shifted by its position, or the
//   UIRoot's rectangle (the whole screen). Without a UIRoot above it, a widget is laid out on a
//   virtual root the size of the screen.
// - Screen rects are in screen pixels, origin bottom-left, y up (the Input convention), computed
//   on demand from the current hierarchy, so they are always fresh for hit tests and drawing.
// - Drawing order follows the hierarchy: everything under an object is drawn above the widgets
//   on the object itself, so a child can never end up beneath its panel. Depth orders siblings
//   (an object's depth is that of its first widget; ties in sibling order) and the widgets of one
//   object (ties in the order they were first enabled). The last one drawn is the topmost for
//   hit tests.
// - Subclasses overriding OnEnable / OnDisable / OnDestroy call the Widget versions first.
#include <cstdint>

#include "platform/core/Component.h"
#include "platform/math/Color.h"
#include "platform/math/Vector2.h"
#include "platform/ui/UIRect.h"

namespace engine {

class UIRoot;
class UISystem;

enum class UIAnchor {
  kNone,
  kCenter,
  kTopLeft,
  kTop,
  kTopRight,
  kLeft,
  kRight,
  kBottomLeft,
  kBottom,
  kBottomRight,
  // Fills the parent rectangle; size then adds to the parent's size (negative values inset).
  kStretch,
  // The widget's own anchorMin and anchorMax.
  kCustom,
};

class Widget : public Component {
 public:
  Widget() = default;
  Widget(const Widget& other);
  ~Widget() override;

  // UI units, before local scale.
  Vector2 size{100.0f, 100.0f};
  // Fraction of the size at the widget's position: (0.5, 0.5) centre, (0, 0) lower-left.
  Vector2 pivot{0.5f, 0.5f};
  UIAnchor anchor = UIAnchor::kNone;
  // Fractions of the parent's rectangle, (0, 0) lower-left; read with anchor kCustom only.
  Vector2 anchorMin{0.5f, 0.5f};
  Vector2 anchorMax{0.5f, 0.5f};
  // Relative to the siblings, never to the parent: children always draw above their parent.
  int depth = 0;
  // Tint; alpha in color.a, multiplied by the Panels above.
  Color color = Color::white;
  // Only raycast targets are hit by pointers (buttons and joysticks mark their widget).
  bool isRaycastTarget = false;

  // In the UIRoot's space (UI units, origin at the root's centre).
  UIRect layoutRect() const;
  // In screen pixels.
  UIRect screenRect() const;
  // Screen pixels per UI unit of this widget on each axis (root scale times local scales).
  Vector2 screenScale() const;
  // Where the widget is drawn, in screen pixels: its screen rect shrunk towards the centre of every
  // pressed button on or above it. Presentation only; hit tests use screenRect().
  UIRect drawRect() const;
  // The product of those buttons' draw scales (1 when none is pressed).
  float pressScale() const;
  // The colour to draw with: color with its alpha multiplied by every Panel's alpha above and on
  // this object.
  Color finalColor() const;
  // Active in the hierarchy and enabled.
  bool isShown() const { return isActiveAndEnabled(); }
  // Shown and drawn with some opacity.
  bool isDrawn() const;
  // The UIRoot above this widget (or on its object); null on the virtual root.
  UIRoot* root() const;
  // Position in the drawing order among widgets of equal depth on one object.
  uint64_t enableOrder() const { return enableOrder_; }

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  friend class UISystem;

  UISystem* system_ = nullptr;
  uint64_t enableOrder_ = 0;
};

}  // namespace engine
