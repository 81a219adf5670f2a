#pragma once
// What a component learns about a collision that began or ended with its object: the other
// side's collider, object, transform and rigid body (null when it has none), and the contact
// points in world space. Filled in by the physics; Collider and Rigidbody are defined there.
#include <vector>

#include "platform/math/Vector3.h"

namespace engine {

class Collider;
class GameObject;
class Rigidbody;
class Transform;

struct Collision {
  Collider* collider = nullptr;
  GameObject* gameObject = nullptr;
  Transform* transform = nullptr;
  Rigidbody* rigidbody = nullptr;
  // World-space contact points of the step that raised the event; empty for an ended contact.
  std::vector<Vector3> contacts;
  // Velocity of the other body relative to this one, metres per second.
  Vector3 relativeVelocity;
};

}  // namespace engine
