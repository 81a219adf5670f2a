#pragma once
// A colour transition of one widget: from -> to over duration seconds, linear, then the tween
// disables itself. It runs in real (unscaled) time by default, as UI feedback must go on while the
// game is paused; set isIgnoringTimeScale false for game time. Begin() reuses the tween already
// attached for that widget, so a new transition replaces a running one from the current colour.
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/math/Color.h"

namespace engine {

class Widget;

class TweenColor : public Component {
 public:
  Color from = Color::white;
  Color to = Color::white;
  // Seconds; 0 or less jumps to `to` at once.
  float duration = 1.0f;
  bool isIgnoringTimeScale = true;

  // Starts (or restarts) a transition of target from its current colour. Null logs and gives null.
  static TweenColor* Begin(Widget* target, float duration, Color to);

  Widget* target() const { return target_; }
  // The target's colour (white when the target is gone).
  Color value() const;
  void SetValue(Color color);
  // Fraction of the transition done, in [0, 1].
  float factor() const;
  bool isFinished() const { return elapsed_ >= duration; }
  // Jumps to `to` and stops.
  void Finish();

 protected:
  void Update() override;
  void RemapReferences(const CloneMap& map) override;

 private:
  Ref<Widget> target_;
  float elapsed_ = 0.0f;
};

}  // namespace engine
