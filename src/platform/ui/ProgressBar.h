#pragma once
// A bar showing a fraction: value is kept in [0, 1] (anything else is clamped, NaN reads as 0).
// The foreground widget's width follows the value: foregroundFullWidth × value, where the full
// width is taken from the foreground's size the first time the bar sizes it (unless set first).
// Anchor the foreground to the bar's left edge with pivot x 0 so it shrinks towards the left.
// A change of value calls OnValueChanged and then the onChange handlers in the order added.
#include <functional>
#include <vector>

#include "platform/core/Ref.h"
#include "platform/ui/Widget.h"

namespace engine {

class ProgressBar : public Widget {
 public:
  ProgressBar() = default;
  ProgressBar(const ProgressBar& other) = default;

  Ref<Widget> foreground;
  // UI units; below 0 means "not yet taken from the foreground".
  float foregroundFullWidth = -1.0f;

  float value() const { return value_; }
  void SetValue(float value);
  void AddOnChange(std::function<void(float)> handler);

 protected:
  virtual void OnValueChanged(float /*value*/) {}
  void Start() override;
  void RemapReferences(const CloneMap& map) override;

 private:
  void ApplyToForeground();

  std::vector<std::function<void(float)>> onChange_;
  float value_ = 1.0f;
};

}  // namespace engine
