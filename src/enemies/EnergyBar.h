#pragma once
// The floating health bar above a creature: a current value, a maximum and a bar colour. The
// creature shows it at activation and hides it at death; the value is what the bar reads,
// clamped to [0, maximum] so a killing hit reads as an empty bar rather than a negative one.
// Every change is handed on to the engine's HealthBar on the same object, when there is one,
// which draws the bar over the creature; without one the bar is plain data.
#include <cstdint>

#include "platform/core/Component.h"
#include "platform/math/Color.h"

namespace brine {

class EnergyBar : public engine::Component {
 public:
  int32_t currentValue = 0;
  int32_t maxValue = 0;
  engine::Color barColor = engine::Color::green;
  bool isShown = false;

  void Show(int32_t maximum, int32_t current, engine::Color color);
  void Hide();
  void SetValue(int32_t value);
  void SetColor(engine::Color color);
  // Full bar is 1; an unset maximum reads as empty.
  float Fraction() const;

 private:
  void HandOn();
};

}  // namespace brine
