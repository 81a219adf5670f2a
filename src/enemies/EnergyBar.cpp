#include "enemies/EnergyBar.h"

#include <algorithm>

namespace brine {

void EnergyBar::Show(int32_t maximum, int32_t current, engine::Color color) {
  maxValue = std::max(maximum, 0);
  SetValue(current);
  barColor = color;
  isShown = true;
}

void EnergyBar::Hide() { isShown = false; }

void EnergyBar::SetValue(int32_t value) { currentValue = std::clamp(value, 0, maxValue); }

float EnergyBar::Fraction() const {
  if (maxValue <= 0) return 0.0f;
  return static_cast<float>(currentValue) / static_cast<float>(maxValue);
}

}  // namespace brine
