/*
 * Computes where a widget lies and how it is drawn, each time from the current Transform
 * hierarchy, with no cached result. OwnFrame climbs through FrameOf to the UIRoot, or to a virtual
 * root the size of the screen, and Place then applies one object after another on the way back
 * down. The public queries turn that frame into pixels, and drawRect adds the shrinking of pressed
 * buttons. Enabling registers the widget with UISystem; system_ decides whether there is a
 * registration to undo.
 */
#include "platform/ui/Widget.h"

#include "platform/core/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Panel.h"
#include "platform/ui/UIRoot.h"
#include "platform/ui/UISystem.h"

namespace engine {

namespace {

// Where an object sits in root space and what it hands its children: its origin, the scale its
// children inherit and the rectangle they anchor to.
struct Frame {
  Vector2 origin;
  Vector2 scale{1.0f, 1.0f};
  UIRect rect;
};

struct AnchorSpan {
  Vector2 min;
  Vector2 max;
};

AnchorSpan AnchorsOf(const Widget& widget) {
  auto point = [](float x, float y) { return AnchorSpan{{x, y}, {x, y}}; };
  switch (widget.anchor) {
    case UIAnchor::kTopLeft:
      return point(0.0f, 1.0f);
    case UIAnchor::kTop:
      return point(0.5f, 1.0f);
    case UIAnchor::kTopRight:
      return point(1.0f, 1.0f);
    case UIAnchor::kLeft:
      return point(0.0f, 0.5f);
    case UIAnchor::kRight:
      return point(1.0f, 0.5f);
    case UIAnchor::kBottomLeft:
      return point(0.0f, 0.0f);
    case UIAnchor::kBottom:
      return point(0.5f, 0.0f);
    case UIAnchor::kBottomRight:
      return point(1.0f, 0.0f);
    case UIAnchor::kStretch:
      return {{0.0f, 0.0f}, {1.0f, 1.0f}};
    case UIAnchor::kCustom:
      return {widget.anchorMin, widget.anchorMax};
    // kCenter ends here; kNone does not, because Place handles it before asking for anchors.
    default:
      return point(0.5f, 0.5f);
  }
}

// One axis of a widget's rectangle: a point anchor places the pivot, a span anchor stretches.
struct Extent {
  float origin = 0.0f;
  float start = 0.0f;
  float length = 0.0f;
};

// With a parent from -400 to 400, anchors 1 and 1, offset -10, size 100 and pivot 1 give origin
// 390 and an extent from 290 to 390. Anchors 0 and 1 with size -20 and offset 5 give length 780
// around centre 5, from -385 to 395; the pivot plays no part then.
Extent PlaceOnAxis(float parentStart, float parentLength, float anchorMin, float anchorMax,
                   float offset, float size, float pivot) {
  const float low = parentStart + parentLength * anchorMin;
  const float high = parentStart + parentLength * anchorMax;
  // Equal anchors run through the same arithmetic, so the exact comparison holds. A parent of zero
  // length also lands here, whatever the anchors.
  if (low == high) return {low + offset, low + offset - pivot * size, size};
  const float length = high - low + size;
  const float centre = (low + high) * 0.5f + offset;
  return {centre, centre - length * 0.5f, length};
}

UIRect RectAround(Vector2 corner, Vector2 size) {
  UIRect rect{corner.x, corner.y, size.x, size.y};
  // A negative scale mirrors the rectangle; hit tests need a positive extent.
  if (rect.width < 0.0f) {
    rect.x += rect.width;
    rect.width = -rect.width;
  }
  if (rect.height < 0.0f) {
    rect.y += rect.height;
    rect.height = -rect.height;
  }
  return rect;
}

Frame RootFrame(const UIRoot* root) {
  Frame frame;
  if (root) {
    frame.rect = root->rootRect();
  } else {
    const Vector2 screen = UISystem::Get().screenSize();
    frame.rect = {-screen.x * 0.5f, -screen.y * 0.5f, screen.x, screen.y};
  }
  return frame;
}

Frame Place(const Frame& parent, Vector2 localPosition, Vector2 localScale, const Widget* widget) {
  // The object's own scale does not affect its position, only its size and what its children
  // inherit.
  const Vector2 offset = parent.scale * localPosition;
  Frame frame;
  frame.scale = parent.scale * localScale;
  if (!widget) {
    frame.origin = parent.origin + offset;
    frame.rect = parent.rect;
    frame.rect.x += offset.x;
    frame.rect.y += offset.y;
    return frame;
  }
  if (widget->anchor == UIAnchor::kNone) {
    frame.origin = parent.origin + offset;
    const Vector2 size = widget->size * frame.scale;
    frame.rect = RectAround(frame.origin - widget->pivot * size, size);
    return frame;
  }
  const AnchorSpan anchors = AnchorsOf(*widget);
  const Vector2 size = widget->size * frame.scale;
  const Extent x = PlaceOnAxis(parent.rect.x, parent.rect.width, anchors.min.x, anchors.max.x,
                               offset.x, size.x, widget->pivot.x);
  const Extent y = PlaceOnAxis(parent.rect.y, parent.rect.height, anchors.min.y, anchors.max.y,
                               offset.y, size.y, widget->pivot.y);
  // Children with anchor kNone hang from this point: the pivot on a point axis, the centre on a
  // stretched one.
  frame.origin = {x.origin, y.origin};
  frame.rect = RectAround({x.start, y.start}, {x.length, y.length});
  return frame;
}

Vector2 Flat(Vector3 v) { return {v.x, v.y}; }

// The frame an object gives its children.
Frame FrameOf(const Transform* transform) {
  // The UIRoot ends the climb, so its own transform and those above it do not enter the layout.
  if (const UIRoot* root = transform->GetComponent<UIRoot>()) return RootFrame(root);
  const Frame parent = transform->parent() ? FrameOf(transform->parent()) : RootFrame(nullptr);
  return Place(parent, Flat(transform->localPosition()), Flat(transform->localScale()),
               transform->GetComponent<Widget>());
}

// Places this very widget. An object may carry several, while FrameOf lays out its children by the
// one that GetComponent returns.
Frame OwnFrame(const Widget& widget) {
  const Transform* transform = widget.transform();
  // A widget on the root object is laid out on the whole screen from the root's centre.
  if (const UIRoot* root = transform->GetComponent<UIRoot>()) {
    return Place(RootFrame(root), Vector2::zero, Vector2::one, &widget);
  }
  const Frame parent = transform->parent() ? FrameOf(transform->parent()) : RootFrame(nullptr);
  return Place(parent, Flat(transform->localPosition()), Flat(transform->localScale()), &widget);
}

}  // namespace

// Leaves system_ and enableOrder_ at their defaults, since a registration belongs to one object
// and the copy has none yet. A new layout or drawing field has to be added to this list, or copies
// lose it.
Widget::Widget(const Widget& other)
    : Component(other),
      size(other.size),
      pivot(other.pivot),
      anchor(other.anchor),
      anchorMin(other.anchorMin),
      anchorMax(other.anchorMax),
      depth(other.depth),
      color(other.color),
      isRaycastTarget(other.isRaycastTarget) {}

Widget::~Widget() {
  // Normally OnDisable already unregistered; the object may be half torn down by now.
  if (system_) system_->Forget(this);
}

UIRect Widget::layoutRect() const { return OwnFrame(*this).rect; }

UIRect Widget::screenRect() const {
  const UIRect rect = layoutRect();
  const UIRoot* uiRoot = root();
  const float scale = uiRoot ? uiRoot->uiScale() : 1.0f;
  // Without a UIRoot the layout origin is the screen's centre: at 1280 by 720 the corner (-640,
  // -360) becomes (0, 0).
  const Vector2 corner =
      uiRoot ? uiRoot->RootToScreen(rect.min()) : UISystem::Get().screenSize() * 0.5f + rect.min();
  return {corner.x, corner.y, rect.width * scale, rect.height * scale};
}

Vector2 Widget::screenScale() const {
  const UIRoot* uiRoot = root();
  const Vector2 scale = OwnFrame(*this).scale;
  return uiRoot ? scale * uiRoot->uiScale() : scale;
}

UIRect Widget::drawRect() const {
  UIRect rect = screenRect();
  for (const Transform* t = transform(); t; t = t->parent()) {
    if (const Button* button = t->GetComponent<Button>()) {
      const float scale = button->drawScale();
      const Widget* area = button->area();
      if (scale != 1.0f && area != nullptr) {
        const Vector2 centre = area->screenRect().center();
        // Scales position and size about the button's centre: with centre 200 and scale 0.9, a
        // rectangle at x 100 and 40 wide moves to 110 and is 36 wide. Nested buttons apply in
        // turn, innermost first.
        rect = {centre.x + (rect.x - centre.x) * scale, centre.y + (rect.y - centre.y) * scale,
                rect.width * scale, rect.height * scale};
      }
    }
    // Tested after the button, so a button on the root object itself still counts.
    if (t->GetComponent<UIRoot>()) break;
  }
  return rect;
}

float Widget::pressScale() const {
  float scale = 1.0f;
  for (const Transform* t = transform(); t; t = t->parent()) {
    if (const Button* button = t->GetComponent<Button>()) scale *= button->drawScale();
    if (t->GetComponent<UIRoot>()) break;
  }
  return scale;
}

Color Widget::finalColor() const {
  Color result = color;
  for (const Transform* t = transform(); t; t = t->parent()) {
    for (const Panel* panel : t->gameObject()->GetComponents<Panel>()) result.a *= panel->alpha;
    if (t->GetComponent<UIRoot>()) break;
  }
  return result;
}

bool Widget::isDrawn() const { return isShown() && finalColor().a > 0.0f; }

UIRoot* Widget::root() const { return GetComponentInParent<UIRoot>(true); }

void Widget::OnEnable() { UISystem::Get().Register(this); }

void Widget::OnDisable() {
  if (system_) system_->Unregister(this);
}

void Widget::OnDestroy() {
  if (system_) system_->Unregister(this);
}

}  // namespace engine
