/*
 * Turns the tracked objects into dots once per frame from a cached list. Refresh rebuilds that
 * list when the tags or scenes behind it changed, rereads the entries whose stamps moved, turns
 * their offsets into the owner's heading, and settles the range before it scales them. The cached
 * entries point into indexedTags_ through entriesOf_, so these members are replaced only together,
 * in BuildIndex. Registration is separate: enabling puts the radar on a per-engine list, and
 * disabling or destroying it takes it off.
 */
#include "platform/ui/Radar.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/ChangeStamps.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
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

// Copies the settings only. The cached pointers refer to the other radar's own indexedTags_, and a
// copied isRegistered_ would make OnEnable skip the registration of this one.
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

// The registry holds raw pointers, so the radar must leave it before its memory goes.
Radar::~Radar() { Unregister(); }

float Radar::sizeScale() const {
  // The negated tests also catch NaN. For a design of 800 x 600 on a 1600 x 900 screen the ratios
  // are 2 and 1.5, and the smaller one, 1.5, is used.
  if (!(designSize.x > 0.0f) || !(designSize.y > 0.0f)) return 1.0f;
  const Vector2 screen = UISystem::Get().screenSize();
  return std::min(screen.x / designSize.x, screen.y / designSize.y);
}

// The disc's edge, not its centre, stands margin away from the screen's edges. With the default
// sizes on a 1280 x 720 screen, the top right centre is (1280 - 16 - 70, 720 - 16 - 70) = (1194,
// 634).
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

// Exact, colour included (Color's own == forgives rounding): a tag changed by the least bit
// must build the index again, or its dots would keep the old values.
bool operator==(const RadarTag& a, const RadarTag& b) {
  return a.tag == b.tag && a.color.r == b.color.r && a.color.g == b.color.g &&
         a.color.b == b.color.b && a.color.a == b.color.a && a.dotScale == b.dotScale &&
         a.isRangeFitted == b.isRangeFitted && a.nameSuffix == b.nameSuffix;
}

// The full comparison of the tag entries comes last, so it runs only when the cheaper checks pass.
// Tracking the untagged tag makes this false every time, and each Refresh then builds the index
// anew.
bool Radar::IsIndexCurrent() const {
  Engine& engine = Engine::Current();
  // Untagged objects are in no tag list, so no revision tells when one comes or goes.
  return isIndexBuilt_ && !hasUntaggedTag_ && indexedTagListRevision_ == engine.tagListRevision() &&
         indexedScenes_[0] == &engine.activeScene() &&
         indexedScenes_[1] == &engine.dontDestroyScene() && indexedTags_ == trackedTags;
}

void Radar::BuildIndex() {
  Engine& engine = Engine::Current();
  // The index points into this private copy, so edits to the public trackedTags cannot leave its
  // pointers dangling before the next rebuild.
  indexedTags_ = trackedTags;
  indexedTagListRevision_ = engine.tagListRevision();
  indexedScenes_[0] = &engine.activeScene();
  indexedScenes_[1] = &engine.dontDestroyScene();
  isIndexBuilt_ = true;
  hasUntaggedTag_ = false;
  tracked_.clear();
  entriesOf_.clear();
  entriesIndex_.clear();
  // Each tag once, in the order of its first entry, with its entries in their order: an object
  // is matched against its own tag's entries only, not every tag's.
  std::vector<const std::string*> tags;
  for (const RadarTag& entry : indexedTags_) {
    auto sameTag = [&entry](const std::string* tag) { return *tag == entry.tag; };
    const auto found = std::find_if(tags.begin(), tags.end(), sameTag);
    if (found == tags.end()) {
      tags.push_back(&entry.tag);
      entriesOf_.push_back({&entry});
    } else {
      entriesOf_[static_cast<size_t>(found - tags.begin())].push_back(&entry);
    }
  }
  for (size_t t = 0; t < tags.size(); ++t) {
    if (*tags[t] == GameObject::kUntaggedTag) {
      hasUntaggedTag_ = true;
      for (GameObject* object : GameObject::FindGameObjectsWithTag(*tags[t])) {
        if (object == gameObject()) continue;
        tracked_.push_back({object, object->transform()->changeStampSlot(), 0, false, nullptr, {}});
        // Pushed in step with tracked_: both vectors must keep the same length and order, as
        // Reread uses one index for both.
        entriesIndex_.push_back(t);
      }
      continue;
    }
    for (const Scene* scene : indexedScenes_) {
      const std::vector<GameObject*>* listed = scene->TaggedObjects(*tags[t]);
      if (!listed) continue;
      for (GameObject* object : *listed) {
        if (object == gameObject()) continue;
        tracked_.push_back({object, object->transform()->changeStampSlot(), 0, false, nullptr, {}});
        entriesIndex_.push_back(t);
      }
    }
  }
  for (size_t i = 0; i < tracked_.size(); ++i) Reread(tracked_[i]);
}

// Takes only an element of tracked_ itself, never a copy, because its index is worked out from its
// address.
void Radar::Reread(Tracked& tracked) const {
  const size_t index = static_cast<size_t>(&tracked - tracked_.data());
  GameObject* object = tracked.object;
  if (tracked.stampSlot >= 0) {
    // Recorded even when the object turns out inactive or unmatched, so it is not read again until
    // its stamp moves. An object without a slot (below 0) is reread on every Refresh.
    tracked.stamp = Engine::Current().changeStamps().stamp(tracked.stampSlot);
  }
  tracked.match = nullptr;
  tracked.isSeen = false;
  if (!object->isAlive() || !object->activeInHierarchy()) return;
  for (const RadarTag* entry : entriesOf_[entriesIndex_[index]]) {
    // An empty suffix ends every name, so such an entry takes all objects of its tag that earlier
    // entries left.
    if (object->name().ends_with(entry->nameSuffix)) {
      tracked.match = entry;
      break;
    }
  }
  if (tracked.match == nullptr) return;
  tracked.isSeen = true;
  tracked.position = object->transform()->position();
}

void Radar::Refresh() {
  dots_.clear();
  currentRange_ = 0.0f;
  if (!(range > 0.0f)) {
    return;
  }
  const Vector3 origin = transform()->position();
  const Vector3 forward = transform()->forward();
  // Looking almost straight up or down leaves too little ground direction to measure, so the last
  // heading stays.
  if (forward.x * forward.x + forward.z * forward.z > 1e-8f) {
    // Heading 0 is +z and a quarter turn is +x. An owner facing +x has cosine 0 and sine 1, so an
    // object 5 units along +x gets local (0, 5), straight ahead.
    headingRadians_ = std::atan2(forward.x, forward.z);
  }
  const float cosHeading = std::cos(headingRadians_);
  const float sinHeading = std::sin(headingRadians_);
  if (!IsIndexCurrent()) BuildIndex();
  const ChangeStamps& stamps = Engine::Current().changeStamps();
  struct Seen {
    Vector2 local;
    const RadarTag* tag;
  };
  // Offsets are held back until the loop ends, since the range that scales them depends on the
  // nearest fitted object of all.
  std::vector<Seen> seen;
  float nearestFitted = std::numeric_limits<float>::max();
  for (Tracked& tracked : tracked_) {
    if (tracked.stampSlot < 0 || stamps.stamp(tracked.stampSlot) != tracked.stamp) {
      Reread(tracked);
    }
    if (!tracked.isSeen) continue;
    const Vector3 offset = tracked.position - origin;
    // Turns the ground-plane offset by minus the heading, so the owner's forward becomes +y.
    const Vector2 local{offset.x * cosHeading - offset.z * sinHeading,
                        offset.x * sinHeading + offset.z * cosHeading};
    if (tracked.match->isRangeFitted) nearestFitted = std::min(nearestFitted, local.magnitude());
    seen.push_back({local, tracked.match});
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

// Returns a copy of the list, so radars enabled or disabled while a caller walks it do not disturb
// the walk.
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

// May be called repeatedly: disabling, OnDestroy and the destructor all come here, and the flag
// lets only the first one touch the registry.
void Radar::Unregister() {
  if (isRegistered_) {
    std::erase(Registry(), this);
    isRegistered_ = false;
  }
}

}  // namespace engine
