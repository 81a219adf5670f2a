/*
 * Clamps a fraction, sizes the foreground by it and reports real changes to the subclass hook and
 * the handlers.
 */
#include "platform/ui/ProgressBar.h"

#include <algorithm>
#include <utility>

namespace engine {

void ProgressBar::SetValue(float value) {
  const float clamped = value > 0.0f ? std::min(value, 1.0f) : 0.0f;
  // Sized with the old value first, so an unchanged value still fits a foreground assigned since.
  ApplyToForeground();
  if (clamped == value_) return;
  value_ = clamped;
  ApplyToForeground();
  OnValueChanged(value_);
  // A handler may add handlers; they hear the next change.
  const auto handlers = onChange_;
  for (const auto& handler : handlers) handler(value_);
}

void ProgressBar::AddOnChange(std::function<void(float)> handler) {
  if (handler) onChange_.push_back(std::move(handler));
}

void ProgressBar::Start() { ApplyToForeground(); }

void ProgressBar::RemapReferences(const CloneMap& map) { foreground = map.Remap(foreground); }

void ProgressBar::ApplyToForeground() {
  Widget* bar = foreground;
  if (!bar) return;
  // Taken before the first scaling: 200 wide at 0.25 becomes 50, and later calls still multiply
  // 200.
  if (foregroundFullWidth < 0.0f) foregroundFullWidth = bar->size.x;
  bar->size.x = foregroundFullWidth * value_;
}

}  // namespace engine
