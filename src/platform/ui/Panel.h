#pragma once
// A container widget: groups children so they show, hide, slide and fade together. Its alpha
// multiplies the final alpha of every widget below it (and of other widgets on its own object), so
// fading a panel fades its contents without touching their colours. A panel's own size is its
// children's anchor rectangle; it draws nothing itself.
#include "platform/ui/Widget.h"

namespace engine {

class Panel : public Widget {
 public:
  // In [0, 1]; values outside still multiply, so keep them in range.
  float alpha = 1.0f;
};

}  // namespace engine
