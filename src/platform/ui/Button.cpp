/*
 * Turns pointer events and direct Click calls into clicks, and shows the button's state through a
 * colour tween and an eased scale. Pointer handlers choose a state and pass it to SetState, which
 * records it, restarts the scale ease when the pressed state begins or ends, and has
 * OnStateChanged tint the target widget. One pointer at a time owns a press, and releasing it over
 * the button leads to Fire, as Click does. Fire plays the sound and runs the handlers while
 * current() names this button. The target's own colour must be captured by EnsureInit before the
 * first tint, since it serves as the normal colour.
 */
#include "platform/ui/Button.h"

#include <utility>

#include "platform/audio/AudioSource.h"
#include "platform/core/Assert.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/math/Mathf.h"
#include "platform/ui/TweenColor.h"
#include "platform/ui/UIRoot.h"
#include "platform/ui/UISystem.h"
#include "platform/ui/Widget.h"

namespace engine {

namespace {

// The button of the current engine whose click handlers are running.
struct ClickingButton : EngineSystem {
  // Null while no click is being handled; Fire sets it and puts the earlier value back.
  Button* button = nullptr;
};

Button*& Clicking() { return Engine::Current().GetSystem<ClickingButton>().button; }

}  // namespace

Button* Button::current() { return Clicking(); }

// Press, hover, initialisation and click count are not copied, so a copy made mid-press does not
// inherit the press. The copied target and handlers still refer to the source's objects until
// RemapReferences runs.
Button::Button(const Button& other)
    : Component(other),
      PointerHandler(other),
      tweenTarget(other.tweenTarget),
      hover(other.hover),
      pressed(other.pressed),
      disabledColor(other.disabledColor),
      duration(other.duration),
      pressedScale(other.pressedScale),
      pressSeconds(other.pressSeconds),
      onClick_(other.onClick_),
      defaultColor_(other.defaultColor_),
      isEnabled_(other.isEnabled_) {}

void Button::AddOnClick(std::function<void()> handler) {
  if (!handler) {
    Log::Write("Button '" + name() + "': empty click handler ignored");
    return;
  }
  onClick_.push_back({std::move(handler), nullptr, nullptr, {}});
}

void Button::AddOnClick(Component* target, const std::string& methodName) {
  if (!BRINE_ASSERT(target,
                    "Button '" + name() + "': click handler '" + methodName + "' has no target")) {
    return;
  }
  BRINE_ASSERT(target->HasMethod(methodName), "Button '" + name() + "': click handler '" +
                                                  methodName + "' is not a method of '" +
                                                  target->name() + "'");
  onClick_.push_back({nullptr, target, nullptr, methodName});
}

void Button::AddOnClick(GameObject* target, const std::string& methodName) {
  if (!BRINE_ASSERT(target,
                    "Button '" + name() + "': click handler '" + methodName + "' has no target")) {
    return;
  }
  // Unlike the Component overload, the method name is not checked here.
  onClick_.push_back({nullptr, nullptr, target, methodName});
}

// Runs the handlers without passing through the pressed state; true means Fire ran, false that the
// click was refused and logged.
bool Button::Click() {
  if (!isActiveAndEnabled()) {
    Log::Write("Button '" + name() + "' not clicked: it is hidden or its component disabled");
    return false;
  }
  if (!isEnabled_) {
    Log::Write("Button '" + name() + "' not clicked: it is disabled");
    return false;
  }
  Fire();
  return true;
}

void Button::SetIsEnabled(bool enabled) {
  if (enabled == isEnabled_) return;
  isEnabled_ = enabled;
  // Forgets the press, so the later release of that pointer no longer matches and cannot click.
  if (!enabled) pressPointer_ = kNoPointer;
  SetState(RestingState(), false);
}

void Button::SetState(ButtonState state, bool instant) {
  EnsureInit();
  if (state == state_) return;
  if ((state == ButtonState::kPressed) != (state_ == ButtonState::kPressed)) {
    // Must run before state_ and pressEaseStart_ change, because drawScale reads both. An
    // interrupted ease then goes on from the scale now shown: with pressedScale 0.9, a release at
    // 0.95 eases from 0.95 back to 1. An instant change starts at its target, leaving nothing to
    // ease.
    pressEaseFrom_ = instant ? (state == ButtonState::kPressed ? pressedScale : 1.0f) : drawScale();
    pressEaseStart_ = Time::realtimeSinceStartup();
  }
  state_ = state;
  OnStateChanged(state, instant);
}

float Button::drawScale() const {
  const float target = state_ == ButtonState::kPressed ? pressedScale : 1.0f;
  // Written as a negation so that zero, negative and NaN durations all skip the division and jump
  // to the target.
  if (!(pressSeconds > 0.0f)) return target;
  const float t = (Time::realtimeSinceStartup() - pressEaseStart_) / pressSeconds;
  return Mathf::Lerp(pressEaseFrom_, target, t);
}

Color Button::ColorOf(ButtonState state) const {
  switch (state) {
    case ButtonState::kHover:
      return hover;
    case ButtonState::kPressed:
      return pressed;
    case ButtonState::kDisabled:
      return disabledColor;
    case ButtonState::kNormal:
      break;
  }
  return defaultColor_;
}

Widget* Button::area() const { return GetComponent<Widget>(); }

void Button::OnInit() {
  Widget* own = area();
  if (!own) {
    Log::Write("Button '" + name() + "' has no widget on its object: pointers cannot reach it");
  } else {
    own->isRaycastTarget = true;
  }
  if (!tweenTarget) tweenTarget = own;
  // Read before any tint is applied; captured later, a hover or pressed colour would become the
  // normal one.
  if (Widget* target = tweenTarget) defaultColor_ = target->color;
}

void Button::OnStateChanged(ButtonState state, bool instant) {
  Widget* target = tweenTarget;
  if (!target) return;
  TweenColor* tween = TweenColor::Begin(target, instant ? 0.0f : duration, ColorOf(state));
  // Finishes the tween now, so the colour does not wait for a later update.
  if (tween && instant) tween->Finish();
}

void Button::Awake() {
  // Marked at once so the button is hit even before it initialises.
  if (Widget* own = area()) own->isRaycastTarget = true;
}

void Button::Start() {
  EnsureInit();
  hasStarted_ = true;
  // Assigned directly because SetState returns early when the state is unchanged, which would
  // leave the starting colour unapplied.
  state_ = RestingState();
  OnStateChanged(state_, true);
}

void Button::OnEnable() {
  // The first enable is handled by Start, once the scene has set the button up.
  if (!hasStarted_) return;
  state_ = RestingState();
  OnStateChanged(state_, true);
}

void Button::OnDisable() {
  pressPointer_ = kNoPointer;
  isHovered_ = false;
  // A button that was never initialised has had no tint applied, so there is nothing to reset.
  if (isInitialised_ && state_ != RestingState()) {
    state_ = RestingState();
    OnStateChanged(state_, true);
  }
}

void Button::RemapReferences(const CloneMap& map) {
  tweenTarget = map.Remap(tweenTarget);
  for (ClickHandler& handler : onClick_) {
    handler.component = map.Remap(handler.component);
    handler.object = map.Remap(handler.object);
  }
}

void Button::OnPointerEnter(int /*pointerId*/) {
  // Recorded even when the button cannot be used, so enabling it under the pointer goes straight
  // to hover through RestingState.
  isHovered_ = true;
  if (isInteractable() && state_ == ButtonState::kNormal) SetState(ButtonState::kHover, false);
}

void Button::OnPointerExit(int /*pointerId*/) {
  isHovered_ = false;
  // A held press keeps its look here; OnPointerDrag decides when it changes.
  if (state_ == ButtonState::kHover) SetState(ButtonState::kNormal, false);
}

void Button::OnPointerDown(int pointerId, Vector2 /*screenPoint*/) {
  // A second pointer is ignored until the first is released, cancelled or dropped by disabling.
  if (!isInteractable() || pressPointer_ != kNoPointer) return;
  pressPointer_ = pointerId;
  SetState(ButtonState::kPressed, false);
}

void Button::OnPointerDrag(int pointerId, Vector2 /*screenPoint*/, bool isOver) {
  if (pointerId != pressPointer_) return;
  // Sliding off only changes the look; the pointer still owns the press, so sliding back on and
  // releasing clicks.
  SetState(isOver ? ButtonState::kPressed : ButtonState::kNormal, false);
}

void Button::OnPointerUp(int pointerId, Vector2 /*screenPoint*/, bool isOver) {
  if (pointerId != pressPointer_) return;
  // Cleared before Fire, so handlers already see the press as over and may disable or hide the
  // button.
  pressPointer_ = kNoPointer;
  // Only the mouse stays over the button after release; other pointers go back to normal.
  const bool isMouseOver = isOver && pointerId == UISystem::kMousePointerId;
  SetState(isMouseOver ? ButtonState::kHover : ButtonState::kNormal, false);
  if (isOver && isInteractable()) Fire();
}

void Button::OnPointerCancel(int pointerId) {
  if (pointerId != pressPointer_) return;
  pressPointer_ = kNoPointer;
  SetState(RestingState(), false);
}

void Button::EnsureInit() {
  if (isInitialised_) return;
  // Set before OnInit, so a call that comes back here during initialisation returns instead of
  // recursing.
  isInitialised_ = true;
  OnInit();
}

void Button::Fire() {
  EnsureInit();
  ++clickCount_;
  // Before the handlers: one of them may load another scene or hide the button's panel.
  PlayClickSound();
  // Restores the outer button even when a handler throws.
  struct CurrentScope {
    // Clicks can nest: if a handler of button A clicks B, current() is B during B's handlers and A
    // again afterwards.
    Button*& clicking;
    Button* previous;
    explicit CurrentScope(Button* button) : clicking(Clicking()), previous(clicking) {
      clicking = button;
    }
    ~CurrentScope() { clicking = previous; }
  } scope(this);
  // Handlers may add or clear handlers; this click runs the list as it was.
  const std::vector<ClickHandler> handlers = onClick_;
  for (const ClickHandler& handler : handlers) CallHandler(handler);
}

// Tries the callback, then the component, then the object; AddOnClick fills just one of them. A
// handler whose target now reads as null is logged and skipped, and the remaining handlers still
// run.
void Button::CallHandler(const ClickHandler& handler) const {
  if (handler.callback) {
    handler.callback();
    return;
  }
  if (Component* component = handler.component) {
    component->CallMethod(handler.methodName);
    return;
  }
  if (GameObject* object = handler.object) {
    object->SendMessage(handler.methodName);
    return;
  }
  Log::Write("Button '" + name() + "': the target of click handler '" + handler.methodName +
             "' is gone");
}

// Silent when the widget, its root or the root's click sound is absent.
void Button::PlayClickSound() const {
  Widget* own = area();
  UIRoot* root = own != nullptr ? own->root() : nullptr;
  AudioSource* sound = root != nullptr ? root->clickSound.get() : nullptr;
  if (sound != nullptr) sound->Play();
}

// The state without a press; disabled takes priority over hover.
ButtonState Button::RestingState() const {
  if (!isEnabled_) return ButtonState::kDisabled;
  return isHovered_ ? ButtonState::kHover : ButtonState::kNormal;
}

}  // namespace engine
