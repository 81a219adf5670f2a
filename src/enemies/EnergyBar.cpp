/*
 * Each setter stores its value first and then lets HandOn pass the state to the engine's bar,
 * shown or hidden.
 */
#include "enemies/EnergyBar.h"

#include <algorithm>

#include "platform/ui/HealthBar.h"

namespace brine {

void EnergyBar::Show(int32_t maximum, int32_t current, engine::Color color) {
  // The maximum must be set before SetValue, which clamps to it: a maximum of 100 with a current
  // of 130 stores 100, and a negative maximum becomes 0, so the value is 0 too.
  maxValue = std::max(maximum, 0);
  SetValue(current);
  barColor = color;
  isShown = true;
  HandOn();
}

void EnergyBar::Hide() {
  isShown = false;
  HandOn();
}

void EnergyBar::SetValue(int32_t value) {
  currentValue = std::clamp(value, 0, maxValue);
  HandOn();
}

void EnergyBar::SetColor(engine::Color color) {
  barColor = color;
  HandOn();
}

void EnergyBar::HandOn() {
  engine::HealthBar* bar = GetComponent<engine::HealthBar>();
  if (bar == nullptr) return;
  if (isShown) {
    bar->Show(static_cast<float>(maxValue), static_cast<float>(currentValue), barColor);
  } else {
    bar->Hide();
    bar->SetValue(static_cast<float>(currentValue));
    bar->SetColor(barColor);
  }
}

float EnergyBar::Fraction() const {
  if (maxValue <= 0) return 0.0f;
  return static_cast<float>(currentValue) / static_cast<float>(maxValue);
}

}  // namespace brine
