#include "platform/ui/UIRoot.h"

#include <algorithm>

#include "platform/ui/UISystem.h"

namespace engine {

UIRect UIRoot::designRect() const {
  return {-designWidth * 0.5f, -designHeight * 0.5f, designWidth, designHeight};
}

UIRect UIRoot::rootRect() const {
  const Vector2 size = UISystem::Get().screenSize() / uiScale();
  return {-size.x * 0.5f, -size.y * 0.5f, size.x, size.y};
}

float UIRoot::uiScale() const {
  // A root without a usable design size would divide by zero; it is shown unscaled instead.
  if (!(designWidth > 0.0f) || !(designHeight > 0.0f)) return 1.0f;
  const Vector2 screen = UISystem::Get().screenSize();
  return std::min(screen.x / designWidth, screen.y / designHeight);
}

Vector2 UIRoot::RootToScreen(Vector2 rootPoint) const {
  return UISystem::Get().screenSize() * 0.5f + rootPoint * uiScale();
}

Vector2 UIRoot::ScreenToRoot(Vector2 screenPoint) const {
  return (screenPoint - UISystem::Get().screenSize() * 0.5f) / uiScale();
}

}  // namespace engine
