#pragma once
// What a ray or line query found: the first collider along it, where and how far.
#include "platform/math/Vector3.h"

namespace engine {

class Collider;
class Rigidbody;
class Transform;

struct RaycastHit {
  Collider* collider = nullptr;
  // World space; normal is of unit length and faces the ray's origin.
  Vector3 point;
  Vector3 normal;
  // Metres from the ray's origin to point.
  float distance = 0.0f;
  // The collider's transform; the object and its tag are reached through it.
  Transform* transform = nullptr;
  // The body the collider is attached to; null for a static collider.
  Rigidbody* rigidbody = nullptr;
};

}  // namespace engine
