#include "platform/ui/HealthBar.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Engine.h"
#include "platform/core/Transform.h"
#include "platform/rendering/Camera.h"
#include "platform/ui/UISystem.h"

namespace engine {
namespace {

// Enabled bars of the current engine in enabling order; bars leave it when disabled or destroyed.
struct HealthBarRegistry : EngineSystem {
  std::vector<HealthBar*> bars;
};

std::vector<HealthBar*>& Registry() {
  return Engine::Current().GetSystem<HealthBarRegistry>().bars;
}

float Sanitized(float value) { return std::isnan(value) ? 0.0f : value; }

}  // namespace

HealthBar::HealthBar(const HealthBar& other)
    : Component(other),
      size(other.size),
      screenOffset(other.screenOffset),
      backgroundColor(other.backgroundColor),
      worldSize(other.worldSize),
      isHiddenWhenFull(other.isHiddenWhenFull),
      value_(other.value_),
      maxValue_(other.maxValue_),
      color_(other.color_),
      isShown_(other.isShown_) {}

HealthBar::~HealthBar() { Unregister(); }

void HealthBar::Show(float maxValue, float current, Color color) {
  maxValue_ = std::max(0.0f, Sanitized(maxValue));
  color_ = color;
  isShown_ = true;
  SetValue(current);
}

void HealthBar::SetValue(float current) {
  value_ = std::clamp(Sanitized(current), 0.0f, maxValue_);
  Rearm();
}

void HealthBar::SetColor(Color color) {
  color_ = color;
  Rearm();
}

void HealthBar::Hide() { isShown_ = false; }

float HealthBar::fraction() const { return maxValue_ > 0.0f ? value_ / maxValue_ : 0.0f; }

bool HealthBar::isDrawn() const {
  if (!isShown_ || !isActiveAndEnabled()) return false;
  if (isHiddenWhenFull && value_ >= maxValue_) return false;
  // A world bar is clipped by the renderer against each camera's own view.
  return isWorldBar() || isOnScreen();
}

UIRect HealthBar::backgroundRect() const {
  const Vector2 centre = screenPosition();
  return {centre.x - size.x * 0.5f, centre.y - size.y * 0.5f, size.x, size.y};
}

UIRect HealthBar::fillRect() const {
  UIRect rect = backgroundRect();
  rect.width *= fraction();
  return rect;
}

void HealthBar::UpdateScreenPosition() {
  isInFront_ = false;
  if (isWorldBar()) return;
  Rearm();
  const Camera* camera = Camera::main();
  if (camera == nullptr) {
    return;
  }
  const Vector3 point = camera->WorldToViewportPoint(transform()->position());
  // Behind the camera the projection mirrors x and y, so such a point must never be drawn.
  isInFront_ = point.z > 0.0f && std::isfinite(point.x) && std::isfinite(point.y);
  viewportPosition_ = {point.x, point.y};
}

Vector2 HealthBar::screenPosition() const {
  const Vector2 uiSize = UISystem::Get().screenSize();
  return Vector2{viewportPosition_.x * uiSize.x, viewportPosition_.y * uiSize.y} + screenOffset;
}

bool HealthBar::isOnScreen() const {
  if (!isInFront_) {
    return false;
  }
  const Vector2 uiSize = UISystem::Get().screenSize();
  const UIRect rect = backgroundRect();
  return rect.x + rect.width > 0.0f && rect.y + rect.height > 0.0f && rect.x < uiSize.x &&
         rect.y < uiSize.y;
}

std::vector<HealthBar*> HealthBar::drawnBars() {
  std::vector<HealthBar*> drawn;
  for (HealthBar* bar : Registry()) {
    if (!bar->isWorldBar() && bar->isDrawn()) {
      drawn.push_back(bar);
    }
  }
  return drawn;
}

std::vector<HealthBar*> HealthBar::drawnWorldBars() {
  std::vector<HealthBar*> drawn;
  for (HealthBar* bar : Registry()) {
    if (bar->isWorldBar() && bar->isDrawn()) drawn.push_back(bar);
  }
  return drawn;
}

void HealthBar::OnEnable() {
  Register();
  Rearm();
}

void HealthBar::OnDisable() {
  Unregister();
  isInFront_ = false;
}

void HealthBar::OnDestroy() { Unregister(); }

void HealthBar::LateUpdate() {
  UpdateScreenPosition();
  // Every creature carries a world bar, which is never projected: even visiting them all each
  // frame for nothing was a share of a crowded frame that grew faster than the crowd.
  if (isWorldBar()) SetHookPaused(FrameHook::kLateUpdate, true);
}

void HealthBar::Rearm() { SetHookPaused(FrameHook::kLateUpdate, false); }

void HealthBar::Register() {
  if (!isRegistered_) {
    Registry().push_back(this);
    isRegistered_ = true;
  }
}

void HealthBar::Unregister() {
  if (isRegistered_) {
    std::erase(Registry(), this);
    isRegistered_ = false;
  }
}

}  // namespace engine
