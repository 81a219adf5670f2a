#pragma once
// The physics queries and settings game code reaches statically; each call goes to the live
// engine's PhysicsWorld (created on first use).
// - Layer masks have one bit per object layer. DefaultRaycastLayers is every layer but 2
//   ("Ignore Raycast").
// - Queries see the colliders taking part in the world (enabled, on active objects), with moved
//   transforms synced first. Trigger colliders are seen while queriesHitTriggers is true (the
//   default), unless a query says otherwise.
// - A ray that starts inside a collider does not hit that collider.
// - A max distance of infinity (the default) is an unlimited ray; in practice it reaches
//   kUnlimitedRayLength metres.
#include <limits>
#include <vector>

#include "platform/math/Ray.h"
#include "platform/math/Vector3.h"
#include "platform/physics/QueryTriggerInteraction.h"
#include "platform/physics/RaycastHit.h"

namespace engine {

class Collider;

class Physics {
 public:
  static constexpr int kIgnoreRaycastLayer = 1 << 2;
  static constexpr int DefaultRaycastLayers = ~kIgnoreRaycastLayer;
  static constexpr int AllLayers = ~0;
  static constexpr float kInfinity = std::numeric_limits<float>::infinity();
  static constexpr float kUnlimitedRayLength = 1.0e6f;

  // Metres per second squared; (0, -9.81, 0) by default.
  static Vector3 gravity();
  static void SetGravity(Vector3 gravity);
  static bool queriesHitTriggers();
  static void SetQueriesHitTriggers(bool hitTriggers);

  // The first collider along the ray within maxDistance on the layers of layerMask. hit may be
  // null. A zero direction or a negative distance hits nothing.
  static bool Raycast(Vector3 origin, Vector3 direction, RaycastHit* hit,
                      float maxDistance = kInfinity, int layerMask = DefaultRaycastLayers,
                      QueryTriggerInteraction triggers = QueryTriggerInteraction::kUseGlobal);
  static bool Raycast(Vector3 origin, Vector3 direction, float maxDistance = kInfinity,
                      int layerMask = DefaultRaycastLayers,
                      QueryTriggerInteraction triggers = QueryTriggerInteraction::kUseGlobal);
  static bool Raycast(const Ray& ray, RaycastHit* hit, float maxDistance = kInfinity,
                      int layerMask = DefaultRaycastLayers,
                      QueryTriggerInteraction triggers = QueryTriggerInteraction::kUseGlobal);
  // The first collider between start and end.
  static bool Linecast(Vector3 start, Vector3 end, RaycastHit* hit = nullptr,
                       int layerMask = DefaultRaycastLayers,
                       QueryTriggerInteraction triggers = QueryTriggerInteraction::kUseGlobal);
  // Every collider touching or inside the sphere, each once, in a stable order.
  static std::vector<Collider*> OverlapSphere(
      Vector3 center, float radius, int layerMask = AllLayers,
      QueryTriggerInteraction triggers = QueryTriggerInteraction::kUseGlobal);
  // Pushes transforms moved by code into the simulation now (queries and steps do it anyway).
  static void SyncTransforms();
};

}  // namespace engine
