#pragma once
// A radar overlay for the object it sits on (the orca): a disc in a corner of the screen with a
// dot for every object carrying one of the tracked tags within range. Contract:
// - Radar space is the owner's: x to its right, y ahead along its heading (its forward flattened
//   onto the ground plane), both as fractions of range, so every dot lies in the unit disc.
//   Heights are ignored; objects farther than range on the ground plane get no dot; the owner's
//   own object never does. Only objects active in the hierarchy are seen (FindGameObjectsWithTag).
// - Dots are gathered late in each frame while the radar is enabled (the scene may add it
//   disabled and enable it later); a disabled radar has no dots and draws nothing.
// - The painter draws every radar of drawnRadars(): the disc of screenRadius around
//   screenCentre() in backgroundColor, each dot in its tag's colour and size, and the owner as
//   an arrow at the centre pointing ahead.
// - With maxRange above range, the covered range reaches out (up to maxRange) to the nearest
//   object of the tags marked isRangeFitted, so the nearest prey is on the disc even when it is
//   far; currentRange() is the range of the last refresh.
// - A refresh reads again only the tracked objects whose change stamp moved (pose, activity,
//   name, destroy mark) since the last one, and gathers the tracked objects anew when a tag
//   list of the scenes or trackedTags changed: a crowd at rest costs its dense stamps only.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/math/Color.h"
#include "platform/math/Vector2.h"

namespace engine {

enum class RadarCorner { kTopLeft, kTopRight, kBottomLeft, kBottomRight };

// Objects with the tag (and, when nameSuffix is set, a name ending in it) show as dots. An object
// matching several entries takes the first, so put the narrower entries first.
struct RadarTag {
  std::string tag;
  Color color = Color::red;
  // Multiplies dotRadius for this tag's dots.
  float dotScale = 1.0f;
  bool isRangeFitted = false;
  std::string nameSuffix{};
};

bool operator==(const RadarTag& a, const RadarTag& b);

struct RadarDot {
  // Radar space: x right, y ahead, length at most 1.
  Vector2 position;
  Color color;
  float scale = 1.0f;
};

class Scene;

class Radar : public Component {
 public:
  Radar() = default;
  Radar(const Radar& other);
  ~Radar() override;

  std::vector<RadarTag> trackedTags;
  // World units on the ground plane covered by the disc's radius; 0 or below tracks nothing.
  float range = 100.0f;
  // World units; at or below range the range is fixed.
  float maxRange = 0.0f;
  RadarCorner corner = RadarCorner::kTopRight;
  // UI screen pixels (times sizeScale()).
  float screenRadius = 70.0f;
  // UI screen pixels between the disc and the screen's edges (times sizeScale()).
  Vector2 margin{16.0f, 16.0f};
  // UI screen pixels (times sizeScale()).
  float dotRadius = 4.0f;
  // When both sides are set, the sizes above are for a screen of this size and scale with the
  // real one the way a UIRoot's design rectangle does (fitted inside); otherwise they are pixels.
  Vector2 designSize{0.0f, 0.0f};
  Color backgroundColor{0.0f, 0.15f, 0.1f, 0.55f};
  Color ownerColor = Color::white;

  const std::vector<RadarDot>& dots() const { return dots_; }
  float currentRange() const { return currentRange_; }
  // Screen pixels per size unit: 1 without a design size.
  float sizeScale() const;
  // Centre of the disc in UI screen pixels (origin bottom-left), from the current screen size.
  Vector2 screenCentre() const;
  // A radar-space point in UI screen pixels.
  Vector2 ToScreen(Vector2 radarPoint) const;

  // Gathers the dots now (LateUpdate does it each frame).
  void Refresh();

  // Enabled radars on active objects, in the order they were enabled.
  static std::vector<Radar*> drawnRadars();

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;
  void LateUpdate() override;

 private:
  // One object of a tracked tag, with what was read of it at its change stamp.
  struct Tracked {
    GameObject* object;
    int stampSlot;
    uint32_t stamp;
    // Alive, active in the hierarchy and matched by an entry of its tag.
    bool isSeen;
    const RadarTag* match;
    Vector3 position;
  };

  void Unregister();
  bool IsIndexCurrent() const;
  void BuildIndex();
  void Reread(Tracked& tracked) const;

  std::vector<RadarDot> dots_;
  // Tracked objects in the order the dots are gathered: tag by tag (the order of their first
  // entries), each tag's objects as the scenes list them.
  std::vector<Tracked> tracked_;
  // For each tag, the entries of it in trackedTags, in their order; entriesIndex_ gives each
  // tracked_ element's place in it.
  std::vector<std::vector<const RadarTag*>> entriesOf_;
  std::vector<size_t> entriesIndex_;
  // What tracked_ was built from.
  std::vector<RadarTag> indexedTags_;
  uint64_t indexedTagListRevision_ = 0;
  const Scene* indexedScenes_[2] = {nullptr, nullptr};
  bool isIndexBuilt_ = false;
  bool hasUntaggedTag_ = false;
  bool isRegistered_ = false;
  // Kept when the owner points straight up or down, where the heading is undefined.
  float headingRadians_ = 0.0f;
  float currentRange_ = 0.0f;
};

}  // namespace engine
