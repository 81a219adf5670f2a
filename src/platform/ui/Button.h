#pragma once
// A clickable control. It needs a Widget on its own object: that widget's rect is where pointers
// hit it (the button marks it as a raycast target). Contract:
// - Click handlers run in the order they were added: plain callbacks, a method registered on a
//   component (called on that component), or a method name sent to an object (SendMessage). While
//   they run, Button::current() is the button being clicked (restored afterwards, so a click made
//   inside a handler does not lose the outer one).
// - A press and release over the button clicks it; releasing elsewhere does not. A button that is
//   disabled (SetIsEnabled(false)), whose component is disabled or whose object is inactive never
//   clicks.
// - States normal, hover (mouse over), pressed and disabled tint tweenTarget (default: the button's
//   own widget) towards the state's colour with a TweenColor over `duration` seconds of real time,
//   so buttons of a paused game still respond. The normal colour is the target's colour when the
//   button initialises (first Start, state change or click).
// - While pressed, the button's widget and everything under it are drawn shrunk to pressedScale
//   about the widget's centre, eased over pressSeconds of real time; hit tests keep the full rect,
//   so the shrinking never moves an edge out from under the finger.
// - Every click, by pointer or by Click(), first plays the clickSound of the UIRoot above the
//   button, when it has one.
// - Subclasses extend OnInit and OnStateChanged, calling the Button versions first; components that
//   also override Start / OnEnable / OnDisable call the Button versions too.
#include <functional>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/math/Color.h"
#include "platform/ui/PointerHandler.h"

namespace engine {

class Widget;

enum class ButtonState { kNormal, kHover, kPressed, kDisabled };

class Button : public Component, public PointerHandler {
 public:
  Button() = default;
  Button(const Button& other);

  // The widget tinted by the state colours; null: the widget on this object.
  Ref<Widget> tweenTarget;
  Color hover = Color::FromBytes(225, 200, 150);
  Color pressed = Color::FromBytes(183, 163, 123);
  Color disabledColor = Color::grey;
  // Seconds (real time) of a colour transition between states.
  float duration = 0.2f;
  // Fraction of its size the face is drawn at while pressed; 1 keeps it still.
  float pressedScale = 0.96f;
  // Seconds (real time) the face takes to shrink or to grow back.
  float pressSeconds = 0.08f;

  // The button whose click handlers are running, or null.
  static Button* current();

  void AddOnClick(std::function<void()> handler);
  // The target must have registered methodName already (an assertion checks it).
  void AddOnClick(Component* target, const std::string& methodName);
  void AddOnClick(GameObject* target, const std::string& methodName);
  void ClearOnClick() { onClick_.clear(); }
  int onClickCount() const { return static_cast<int>(onClick_.size()); }

  // Runs the click handlers now, as a completed tap would. False (with a log line) when the button
  // is disabled, hidden or not enabled.
  bool Click();
  // Clicks so far, by pointer or by Click().
  int clickCount() const { return clickCount_; }

  bool isEnabled() const { return isEnabled_; }
  void SetIsEnabled(bool enabled);
  ButtonState state() const { return state_; }
  // instant: the target takes the state's colour at once instead of over `duration`.
  void SetState(ButtonState state, bool instant);
  Color defaultColor() const { return defaultColor_; }
  void SetDefaultColor(Color color) { defaultColor_ = color; }
  Color ColorOf(ButtonState state) const;
  // The scale the face is drawn at now: 1 at rest, pressedScale once the press has eased in.
  float drawScale() const;

  // The widget on this object that pointers hit; null when there is none.
  Widget* area() const;
  // Enabled, active and not disabled: pointers and Click() can reach it.
  bool isInteractable() const { return isEnabled_ && isActiveAndEnabled(); }

 protected:
  // Runs once, before the button's first state change or click.
  virtual void OnInit();
  virtual void OnStateChanged(ButtonState state, bool instant);

  void Awake() override;
  void Start() override;
  void OnEnable() override;
  void OnDisable() override;
  void RemapReferences(const CloneMap& map) override;

  void OnPointerEnter(int pointerId) override;
  void OnPointerExit(int pointerId) override;
  void OnPointerDown(int pointerId, Vector2 screenPoint) override;
  void OnPointerDrag(int pointerId, Vector2 screenPoint, bool isOver) override;
  void OnPointerUp(int pointerId, Vector2 screenPoint, bool isOver) override;
  void OnPointerCancel(int pointerId) override;

 private:
  struct ClickHandler {
    std::function<void()> callback;
    Ref<Component> component;
    Ref<GameObject> object;
    std::string methodName;
  };
  static constexpr int kNoPointer = -1000;

  void EnsureInit();
  void Fire();
  void PlayClickSound() const;
  void CallHandler(const ClickHandler& handler) const;
  ButtonState RestingState() const;

  std::vector<ClickHandler> onClick_;
  ButtonState state_ = ButtonState::kNormal;
  Color defaultColor_ = Color::white;
  int clickCount_ = 0;
  int pressPointer_ = kNoPointer;
  // The press ease: the draw scale when the state last entered or left kPressed, and when.
  float pressEaseFrom_ = 1.0f;
  float pressEaseStart_ = 0.0f;
  bool isEnabled_ = true;
  bool isHovered_ = false;
  bool isInitialised_ = false;
  bool hasStarted_ = false;
};

}  // namespace engine
