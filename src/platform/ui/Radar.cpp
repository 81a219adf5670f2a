#include "platform/ui/Radar.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/ui/UISystem.h"

namespace engine {
namespace {

// Enabled radars of the current engine in enabling order; they leave it when disabled or
// destroyed.
struct RadarRegistry : EngineSystem {
  std::vector<Radar*> radars;
};

std::vector<Radar*>& Registry() { return Engine::Current().GetSystem<RadarRegistry>().radars; }

}  // namespace

Radar::Radar(const Radar& other)
    : Component(other),
      trackedTags(other.trackedTags),
      range(other.range),
      maxRange(other.maxRange),
      corner(other.corner),
      screenRadius(other.screenRadius),
      margin(other.margin),
      dotRadius(other.dotRadius),
      designSize(other.designSize),
      backgroundColor(other.backgroundColor),
      ownerColor(other.ownerColor) {}

Radar::~Radar() { Unregister(); }

float Radar::sizeScale() const {
  if (!(designSize.x > 0.0f) || !(designSize.y > 0.0f)) return 1.0f;
  const Vector2 screen = UISystem::Get().screenSize();
  return std::min(screen.x / designSize.x, screen.y / designSize.y);
}

Vector2 Radar::screenCentre() const {
  const Vector2 screen = UISystem::Get().screenSize();
  const float scale = sizeScale();
  const float offset = screenRadius * scale;
  const Vector2 gap = margin * scale;
  const bool isLeft = corner == RadarCorner::kTopLeft || corner == RadarCorner::kBottomLeft;
  const bool isBottom = corner == RadarCorner::kBottomLeft || corner == RadarCorner::kBottomRight;
  return {isLeft ? gap.x + offset : screen.x - gap.x - offset,
          isBottom ? gap.y + offset : screen.y - gap.y - offset};
}

Vector2 Radar::ToScreen(Vector2 radarPoint) const {
  return screenCentre() + radarPoint * (screenRadius * sizeScale());
}

void Radar::Refresh() {
  dots_.clear();
  currentRange_ = 0.0f;
  if (!(range > 0.0f)) {
    return;
  }
  const Vector3 origin = transform()->position();
  const Vector3 forward = transform()->forward();
  if (forward.x * forward.x + forward.z * forward.z > 1e-8f) {
    headingRadians_ = std::atan2(forward.x, forward.z);
  }
  const float cosHeading = std::cos(headingRadians_);
  const float sinHeading = std::sin(headingRadians_);
  struct Seen {
    Vector2 local;
    const RadarTag* tag;
  };
  std::vector<Seen> seen;
  float nearestFitted = std::numeric_limits<float>::max();
  // Each tag once, in the order of its first entry, with its entries in their order: an object
  // is matched against its own tag's entries only, not every tag's.
  std::vector<std::pair<const std::string*, std::vector<const RadarTag*>>> tags;
  for (const RadarTag& tracked : trackedTags) {
    auto sameTag = [&tracked](const auto& entry) { return *entry.first == tracked.tag; };
    auto found = std::find_if(tags.begin(), tags.end(), sameTag);
    if (found == tags.end()) {
      tags.push_back({&tracked.tag, {}});
      found = tags.end() - 1;
    }
    found->second.push_back(&tracked);
  }
  for (const auto& [tag, entries] : tags) {
    for (GameObject* object : GameObject::FindGameObjectsWithTag(*tag)) {
      if (object == gameObject()) {
        continue;
      }
      const RadarTag* match = nullptr;
      for (const RadarTag* tracked : entries) {
        if (object->name().ends_with(tracked->nameSuffix)) {
          match = tracked;
          break;
        }
      }
      if (match == nullptr) {
        continue;
      }
      const Vector3 offset = object->transform()->position() - origin;
      // Turns the ground-plane offset by minus the heading, so the owner's forward becomes +y.
      const Vector2 local{offset.x * cosHeading - offset.z * sinHeading,
                          offset.x * sinHeading + offset.z * cosHeading};
      if (match->isRangeFitted) nearestFitted = std::min(nearestFitted, local.magnitude());
      seen.push_back({local, match});
    }
  }
  currentRange_ = range;
  if (maxRange > range && nearestFitted < std::numeric_limits<float>::max()) {
    // A margin keeps the nearest one inside the rim rather than on it.
    currentRange_ = std::clamp(nearestFitted * 1.15f, range, maxRange);
  }
  for (const Seen& entry : seen) {
    if (entry.local.sqrMagnitude() > currentRange_ * currentRange_) {
      continue;
    }
    dots_.push_back({entry.local / currentRange_, entry.tag->color, entry.tag->dotScale});
  }
}

std::vector<Radar*> Radar::drawnRadars() { return Registry(); }

void Radar::OnEnable() {
  if (!isRegistered_) {
    Registry().push_back(this);
    isRegistered_ = true;
  }
}

void Radar::OnDisable() {
  Unregister();
  dots_.clear();
}

void Radar::OnDestroy() { Unregister(); }

void Radar::LateUpdate() { Refresh(); }

void Radar::Unregister() {
  if (isRegistered_) {
    std::erase(Registry(), this);
    isRegistered_ = false;
  }
}

}  // namespace engine
