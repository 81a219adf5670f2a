#include "platform/ui/Widget.h"

#include "platform/core/GameObject.h"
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

Vector2 AnchorFraction(UIAnchor anchor) {
  switch (anchor) {
    case UIAnchor::kTopLeft:
      return {0.0f, 1.0f};
    case UIAnchor::kTop:
      return {0.5f, 1.0f};
    case UIAnchor::kTopRight:
      return {1.0f, 1.0f};
    case UIAnchor::kLeft:
      return {0.0f, 0.5f};
    case UIAnchor::kRight:
      return {1.0f, 0.5f};
    case UIAnchor::kBottomLeft:
      return {0.0f, 0.0f};
    case UIAnchor::kBottom:
      return {0.5f, 0.0f};
    case UIAnchor::kBottomRight:
      return {1.0f, 0.0f};
    default:
      return {0.5f, 0.5f};
  }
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
    frame.rect = root->designRect();
  } else {
    const Vector2 screen = UISystem::Get().screenSize();
    frame.rect = {-screen.x * 0.5f, -screen.y * 0.5f, screen.x, screen.y};
  }
  return frame;
}

Frame Place(const Frame& parent, Vector2 localPosition, Vector2 localScale, const Widget* widget) {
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
  if (widget->anchor == UIAnchor::kStretch) {
    frame.origin = parent.rect.center() + offset;
    const Vector2 size = parent.rect.size() + widget->size * frame.scale;
    frame.rect = RectAround(frame.origin - size * 0.5f, size);
    return frame;
  }
  const Vector2 base =
      widget->anchor == UIAnchor::kNone
          ? parent.origin
          : parent.rect.min() + parent.rect.size() * AnchorFraction(widget->anchor);
  frame.origin = base + offset;
  const Vector2 size = widget->size * frame.scale;
  frame.rect = RectAround(frame.origin - widget->pivot * size, size);
  return frame;
}

Vector2 Flat(Vector3 v) { return {v.x, v.y}; }

// The frame an object gives its children.
Frame FrameOf(const Transform* transform) {
  if (const UIRoot* root = transform->GetComponent<UIRoot>()) return RootFrame(root);
  const Frame parent = transform->parent() ? FrameOf(transform->parent()) : RootFrame(nullptr);
  return Place(parent, Flat(transform->localPosition()), Flat(transform->localScale()),
               transform->GetComponent<Widget>());
}

Frame OwnFrame(const Widget& widget) {
  const Transform* transform = widget.transform();
  // A widget on the root object covers the design rectangle from the root's centre.
  if (const UIRoot* root = transform->GetComponent<UIRoot>()) {
    return Place(RootFrame(root), Vector2::zero, Vector2::one, &widget);
  }
  const Frame parent = transform->parent() ? FrameOf(transform->parent()) : RootFrame(nullptr);
  return Place(parent, Flat(transform->localPosition()), Flat(transform->localScale()), &widget);
}

}  // namespace

Widget::Widget(const Widget& other)
    : Component(other),
      size(other.size),
      pivot(other.pivot),
      anchor(other.anchor),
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
  const Vector2 corner =
      uiRoot ? uiRoot->RootToScreen(rect.min()) : UISystem::Get().screenSize() * 0.5f + rect.min();
  return {corner.x, corner.y, rect.width * scale, rect.height * scale};
}

Vector2 Widget::screenScale() const {
  const UIRoot* uiRoot = root();
  const Vector2 scale = OwnFrame(*this).scale;
  return uiRoot ? scale * uiRoot->uiScale() : scale;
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
