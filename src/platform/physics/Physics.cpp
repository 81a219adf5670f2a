/*
 * Forwards static physics calls to the current engine's world and keeps no state of its own. The
 * Raycast overloads and Linecast all end in the same world raycast, differing in how they supply
 * the ray and the hit. The hit is filled only when the call returns true.
 */
#include "platform/physics/Physics.h"

#include "platform/core/Engine.h"
#include "platform/physics/PhysicsWorld.h"

namespace engine {

namespace {

// Looked up on each call, so no reference is carried from one engine to the next.
PhysicsWorld& World() { return Engine::Current().GetSystem<PhysicsWorld>(); }

}  // namespace

Vector3 Physics::gravity() { return World().gravity(); }

void Physics::SetGravity(Vector3 gravity) { World().SetGravity(gravity); }

bool Physics::queriesHitTriggers() { return World().queriesHitTriggers(); }

void Physics::SetQueriesHitTriggers(bool hitTriggers) {
  World().SetQueriesHitTriggers(hitTriggers);
}

bool Physics::Raycast(Vector3 origin, Vector3 direction, RaycastHit* hit, float maxDistance,
                      int layerMask, QueryTriggerInteraction triggers) {
  return World().Raycast(origin, direction, maxDistance, layerMask, triggers, hit);
}

bool Physics::Raycast(Vector3 origin, Vector3 direction, float maxDistance, int layerMask,
                      QueryTriggerInteraction triggers) {
  return World().Raycast(origin, direction, maxDistance, layerMask, triggers, nullptr);
}

bool Physics::Raycast(const Ray& ray, RaycastHit* hit, float maxDistance, int layerMask,
                      QueryTriggerInteraction triggers) {
  return World().Raycast(ray.origin, ray.direction, maxDistance, layerMask, triggers, hit);
}

bool Physics::Linecast(Vector3 start, Vector3 end, RaycastHit* hit, int layerMask,
                       QueryTriggerInteraction triggers) {
  // The world normalises the direction, so the raw delta will do: (3, 0, 4) gives a ray of length
  // 5. Equal points give a zero direction, which hits nothing.
  const Vector3 delta = end - start;
  return World().Raycast(start, delta, delta.magnitude(), layerMask, triggers, hit);
}

std::vector<Collider*> Physics::OverlapSphere(Vector3 center, float radius, int layerMask,
                                              QueryTriggerInteraction triggers) {
  return World().OverlapSphere(center, radius, layerMask, triggers);
}

void Physics::SyncTransforms() { World().SyncTransforms(); }

}  // namespace engine
