/*
 * Keeps the list of registered widgets and a record per pointer, and turns presses, moves and
 * releases into calls on the PointerHandler components of the widget concerned. HitTest and
 * DrawList compare the same ordering keys, so pointer hits agree with what is drawn on top. Events
 * come from Input through BeginFrame or from direct calls, and both take the same Pointer methods.
 * Handlers may call back into this class, so a pointer's state is updated before they are called.
 */
#include "platform/ui/UISystem.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <utility>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Transform.h"
#include "platform/input/Input.h"
#include "platform/ui/Button.h"
#include "platform/ui/PointerHandler.h"
#include "platform/ui/Widget.h"

namespace engine {

namespace {

// Tap() uses its own pointer so a scripted tap never disturbs the mouse's press or hover.
constexpr int kTapPointerId = -2;

// Handlers may add components while they run, so the list is taken before the first call.
template <class Call>
void Dispatch(const Widget* widget, Call call) {
  // A null widget is a normal case: a press or hover over empty space has no one to tell.
  if (!widget) return;
  std::vector<PointerHandler*> handlers;
  for (const auto& component : widget->gameObject()->components()) {
    if (auto* handler = dynamic_cast<PointerHandler*>(component.get())) handlers.push_back(handler);
  }
  for (PointerHandler* handler : handlers) call(*handler);
}

// Where a widget comes in the drawing order, compared entry by entry: one entry per object from
// the top of its hierarchy down to the widget's object, then one for the widget itself. An entry
// of the widget's own object sorts before any of its children's, so everything under an object is
// drawn above the widgets on it (a panel's backdrop or face can never cover its own contents).
using OrderEntry = std::array<int64_t, 3>;
using OrderKey = std::vector<OrderEntry>;

// An object without a widget ranks as depth 0 among its siblings, and the depth found here moves
// the object's whole subtree, not just the widget.
int64_t ObjectDepth(const Transform* transform) {
  const Widget* first = transform->GetComponent<Widget>();
  return first ? first->depth : 0;
}

// Suppose a top-level panel has instance id 5 and a child at sibling index 2, all depths 0. The
// panel's key is {1,0,5},{0,0,e} and the child's is {1,0,5},{1,0,2},{0,0,f}, where e and f are
// enable orders. The second entries decide, 0 before 1, so the child comes later whatever depth it
// has. Between siblings depth is compared before the index.
OrderKey OrderOf(const Widget* widget) {
  OrderKey key;
  for (const Transform* t = widget->transform(); t; t = t->parent()) {
    // Top-level objects have no sibling index; their creation order stands in for it.
    const int64_t place = t->parent() ? t->GetSiblingIndex() : t->gameObject()->instanceId();
    key.push_back({1, ObjectDepth(t), place});
  }
  // The walk runs from the widget upwards, but comparison must start at the top of the hierarchy.
  std::reverse(key.begin(), key.end());
  key.push_back({0, widget->depth, static_cast<int64_t>(widget->enableOrder())});
  return key;
}

bool IsOver(const Widget* widget, Vector2 point) {
  return widget && widget->isShown() && widget->screenRect().Contains(point);
}

}  // namespace

UISystem& UISystem::Get() { return Engine::Current().GetSystem<UISystem>(); }

void UISystem::BeginFrame() {
  if (isReadingInput_) ReadInput();
}

void UISystem::OnSceneUnloaded() {
  // The objects that held captures are gone with their scene.
  pointers_.clear();
}

void UISystem::SetScreenSize(Vector2 pixels) {
  // The negated comparisons also reject NaN, which would pass a plain "less than 1" test.
  if (!(pixels.x >= 1.0f) || !(pixels.y >= 1.0f)) {
    Log::Write("UISystem: ignored screen size " + std::to_string(pixels.x) + " x " +
               std::to_string(pixels.y) + " (both sides must be at least 1 pixel)");
    return;
  }
  screenSize_ = pixels;
}

void UISystem::PointerDown(Vector2 screenPoint, int pointerId) {
  // A press without the release of the previous one (events lost by the window) ends that one.
  if (Pointer* stale = FindPointer(pointerId); stale && stale->isPressed) PointerCancel(pointerId);
  // Fetched only after the cancel above, which may erase records and would leave an earlier
  // reference dangling.
  Pointer& pointer = PointerFor(pointerId);
  pointer.position = screenPoint;
  Widget* hit = HitTest(screenPoint);
  pointer.isPressed = true;
  pointer.pressed = hit;
  // The record is complete by now and is not touched after this call, since a handler may add or
  // remove pointers and so invalidate the reference.
  Dispatch(hit, [&](PointerHandler& h) { h.OnPointerDown(pointerId, screenPoint); });
}

void UISystem::PointerMove(Vector2 screenPoint, int pointerId) {
  Pointer& pointer = PointerFor(pointerId);
  pointer.position = screenPoint;
  if (!pointer.isPressed) {
    if (pointerId == kMousePointerId) UpdateHover(pointer);
    return;
  }
  Widget* pressed = pointer.pressed;
  // The captured widget keeps getting drags when the pointer leaves it; isOver tells it which case
  // applies. Only its own rectangle and visibility are tested, not whether another widget covers
  // it.
  const bool isOver = IsOver(pressed, screenPoint);
  Dispatch(pressed, [&](PointerHandler& h) { h.OnPointerDrag(pointerId, screenPoint, isOver); });
}

void UISystem::PointerUp(Vector2 screenPoint, int pointerId) {
  Pointer* pointer = FindPointer(pointerId);
  // A release without a press is ignored, which is also how a cancelled press ends without a
  // release call.
  if (!pointer || !pointer->isPressed) return;
  pointer->position = screenPoint;
  pointer->isPressed = false;
  Widget* pressed = pointer->pressed;
  // The capture is cleared before the handlers run, so they already see the pointer as free and
  // may press it again.
  pointer->pressed.reset();
  const bool isOver = IsOver(pressed, screenPoint);
  Dispatch(pressed, [&](PointerHandler& h) { h.OnPointerUp(pointerId, screenPoint, isOver); });
  // A handler may have pressed again or loaded a scene; look the pointer up afresh.
  pointer = FindPointer(pointerId);
  if (!pointer || pointer->isPressed) return;
  // The mouse keeps its record, and its hover is refreshed because it was not updated while the
  // button was down. Other pointers do not hover, so their records end with the release.
  if (pointerId == kMousePointerId) {
    UpdateHover(*pointer);
  } else {
    std::erase_if(pointers_, [&](const Pointer& p) { return p.id == pointerId; });
  }
}

void UISystem::PointerCancel(int pointerId) {
  Pointer* pointer = FindPointer(pointerId);
  if (!pointer) return;
  // Read out before the record may be erased below; pointer must not be used after that.
  Widget* pressed = pointer->pressed;
  pointer->isPressed = false;
  pointer->pressed.reset();
  if (pointerId != kMousePointerId) {
    std::erase_if(pointers_, [&](const Pointer& p) { return p.id == pointerId; });
  }
  Dispatch(pressed, [&](PointerHandler& h) { h.OnPointerCancel(pointerId); });
}

bool UISystem::Tap(Button* button) {
  Widget* area = button ? button->area() : nullptr;
  if (!area || !area->isShown()) {
    Log::Write("UISystem: tap on " + (button ? "button '" + button->name() + "'" : "no button") +
               " ignored: nothing shown to tap");
    return false;
  }
  // The click counter is the evidence that the tap worked, as the press may have gone to a
  // covering widget or a button that did not react.
  const int clicksBefore = button->clickCount();
  // Computed once, so press and release share a point even if a press handler moves the button.
  const Vector2 centre = area->screenRect().center();
  PointerDown(centre, kTapPointerId);
  PointerUp(centre, kTapPointerId);
  if (button->clickCount() > clicksBefore) return true;
  Log::Write("UISystem: tap on button '" + button->name() +
             "' did not click it (disabled, or covered by another widget)");
  return false;
}

bool UISystem::Click(Button* button) {
  if (!button) {
    Log::Write("UISystem: click on no button ignored");
    return false;
  }
  return button->Click();
}

Widget* UISystem::HitTest(Vector2 screenPoint) const {
  Widget* top = nullptr;
  OrderKey topKey;
  for (Widget* widget : widgets_) {
    // These tests come first because OrderOf climbs the hierarchy and allocates a key.
    if (!widget->isRaycastTarget || !IsOver(widget, screenPoint)) continue;
    OrderKey key = OrderOf(widget);
    if (!top || topKey < key) {
      top = widget;
      topKey = std::move(key);
    }
  }
  return top;
}

std::vector<Widget*> UISystem::DrawList() const {
  std::vector<std::pair<OrderKey, Widget*>> ordered;
  for (Widget* widget : widgets_) {
    // Each key is built once and stored with its widget, instead of being rebuilt for each
    // comparison of the sort.
    if (widget->isDrawn()) ordered.emplace_back(OrderOf(widget), widget);
  }
  std::sort(ordered.begin(), ordered.end(),
            [](const auto& a, const auto& b) { return a.first < b.first; });
  std::vector<Widget*> list;
  list.reserve(ordered.size());
  for (const auto& [key, widget] : ordered) list.push_back(widget);
  return list;
}

GameObject* UISystem::CapturedBy(int pointerId) const {
  for (const Pointer& pointer : pointers_) {
    if (pointer.id != pointerId || !pointer.isPressed) continue;
    Widget* pressed = pointer.pressed;
    // A pressed pointer may have captured nothing, so null does not prove that the pointer is up.
    return pressed ? pressed->gameObject() : nullptr;
  }
  return nullptr;
}

void UISystem::Register(Widget* widget) {
  // system_ doubles as the registered mark, so a repeated call adds no duplicate entry.
  if (widget->system_ == this) return;
  widget->system_ = this;
  // Orders are handed out from 1, leaving 0 to mean none yet. A widget that returns with a number
  // keeps it, and with it its place among widgets on the same object.
  if (widget->enableOrder_ == 0) widget->enableOrder_ = nextEnableOrder_++;
  widgets_.push_back(widget);
}

void UISystem::Unregister(Widget* widget) {
  if (widget->system_ != this) return;
  widget->system_ = nullptr;
  std::erase(widgets_, widget);
  // Done after the widget has left the list, so cancel handlers that trigger a hit test cannot
  // find it again.
  ReleasePointersOf(widget->gameObject());
}

void UISystem::Forget(Widget* widget) {
  widget->system_ = nullptr;
  std::erase(widgets_, widget);
}

// The reference is valid only until pointers_ gains or loses an entry.
UISystem::Pointer& UISystem::PointerFor(int pointerId) {
  if (Pointer* existing = FindPointer(pointerId)) return *existing;
  Pointer& created = pointers_.emplace_back();
  created.id = pointerId;
  return created;
}

UISystem::Pointer* UISystem::FindPointer(int pointerId) {
  for (Pointer& pointer : pointers_) {
    if (pointer.id == pointerId) return &pointer;
  }
  return nullptr;
}

void UISystem::UpdateHover(Pointer& pointer) {
  Widget* hit = HitTest(pointer.position);
  Widget* old = pointer.hovered;
  if (hit == old) return;
  // The id is copied and the new hover stored before the calls, because a handler may invalidate
  // pointer.
  const int id = pointer.id;
  pointer.hovered = hit;
  Dispatch(old, [&](PointerHandler& h) { h.OnPointerExit(id); });
  Dispatch(hit, [&](PointerHandler& h) { h.OnPointerEnter(id); });
}

void UISystem::ReleasePointersOf(const GameObject* object) {
  // A widget of a dying object must not get calls; its pointers are simply forgotten.
  const bool isDying = !object || object->isMarkedForDestroy() || !object->isAlive();
  // The ids are collected first because PointerCancel can erase entries and run handlers, which
  // would break the loop over pointers_.
  std::vector<int> cancelled;
  for (Pointer& pointer : pointers_) {
    Widget* pressed = pointer.pressed;
    if (pressed && pressed->gameObject() == object) cancelled.push_back(pointer.id);
    Widget* hovered = pointer.hovered;
    if (hovered && hovered->gameObject() == object) pointer.hovered.reset();
  }
  for (int id : cancelled) {
    if (isDying) {
      if (Pointer* pointer = FindPointer(id)) {
        // With the press cleared, a later PointerUp for this id returns early and calls nobody.
        pointer->isPressed = false;
        pointer->pressed.reset();
      }
    } else {
      PointerCancel(id);
    }
  }
}

void UISystem::ReadInput() {
  const Vector3 mouse3 = Input::mousePosition();
  const Vector2 mouse{mouse3.x, mouse3.y};
  Pointer* mousePointer = FindPointer(kMousePointerId);
  // With no mouse record yet, the mouse counts as moved, so hover is set up even if it has not
  // stirred.
  const bool hasMoved = !mousePointer || !(mousePointer->position == mouse);
  if (Input::GetMouseButtonDown(0)) {
    // Moving first lets the hover reach the widget under the mouse before the press does.
    if (hasMoved) PointerMove(mouse);
    PointerDown(mouse);
    // A quick click can begin and end within one frame; both flags are then set and are handled as
    // press, then release.
    if (Input::GetMouseButtonUp(0)) PointerUp(mouse);
  } else if (Input::GetMouseButtonUp(0)) {
    PointerUp(mouse);
  } else if (hasMoved) {
    PointerMove(mouse);
  }
  for (int i = 0; i < Input::touchCount(); ++i) {
    const Touch touch = Input::GetTouch(i);
    switch (touch.phase) {
      case TouchPhase::Began:
        PointerDown(touch.position, touch.fingerId);
        break;
      case TouchPhase::Moved:
        PointerMove(touch.position, touch.fingerId);
        break;
      case TouchPhase::Stationary:
        break;
      case TouchPhase::Ended:
        PointerUp(touch.position, touch.fingerId);
        break;
      case TouchPhase::Canceled:
        // Ends the touch through OnPointerCancel instead of OnPointerUp, so its widget sees no
        // release.
        PointerCancel(touch.fingerId);
        break;
    }
  }
}

}  // namespace engine
