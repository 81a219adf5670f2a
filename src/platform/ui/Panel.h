#pragma once
// A container widget: groups children so they show, hide, slide and fade together. Its alpha
// multiplies the final alpha of every widget below it (and of other widgets on its own object), so
// fading a panel fades its contents without touching their colours. A panel's own size is its
// children's anchor rectangle. It draws only its backdrop, a fill of its rect that dims what lies
// behind; being the panel's own drawing, the backdrop is always beneath the panel's contents.
#include "platform/math/Color.h"
#include "platform/ui/Widget.h"

namespace engine {

class Panel : public Widget {
 public:
  // In [0, 1]; values outside still multiply, so keep them in range.
  float alpha = 1.0f;
  // Transparent: no backdrop. Its alpha is multiplied like any widget's colour.
  Color backdropColor = Color::clear;
};

}  // namespace engine
