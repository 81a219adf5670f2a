/*
 * Holds a body's motion state and settings between physics steps and tells the world when they
 * need attention. Velocity writes are filtered through the frozen axes, forces are summed into two
 * pending vectors, and a non-zero push raises a wake request. Changes to mass, gravity, kinematic
 * state or constraints go through SettingsChanged, which marks the body in the world, while drag
 * is simply stored. OnEnable registers the body with the world and OnDisable unregisters it.
 */
#include "platform/physics/Rigidbody.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Transform.h"
#include "platform/physics/PhysicsWorld.h"

namespace engine {

namespace {

// Passes on null when there is no current engine or no world in it, so callers must test the
// result; OnEnable asks for the world through GetSystem instead.
PhysicsWorld* ExistingWorld() {
  Engine* engine = Engine::TryCurrent();
  return engine ? engine->FindSystem<PhysicsWorld>() : nullptr;
}

Vector3 DropAxes(Vector3 v, RigidbodyConstraints flags, RigidbodyConstraints x,
                 RigidbodyConstraints y, RigidbodyConstraints z) {
  if (HasAll(flags, x)) v.x = 0.0f;
  if (HasAll(flags, y)) v.y = 0.0f;
  if (HasAll(flags, z)) v.z = 0.0f;
  return v;
}

}  // namespace

// The proxy, the pending sums and the wake flags keep their defaults, so a copy never shares the
// original's BodyProxy and is registered by its own OnEnable.
Rigidbody::Rigidbody(const Rigidbody& other)
    : Component(other),
      velocity_(other.velocity_),
      angularVelocity_(other.angularVelocity_),
      drag_(other.drag_),
      angularDrag_(other.angularDrag_),
      constraints_(other.constraints_),
      isKinematic_(other.isKinematic_),
      mass_(other.mass_),
      isUsingGravity_(other.isUsingGravity_) {}

void Rigidbody::SetMass(float mass) {
  // Written as a negated comparison so that NaN is refused too. AddForce divides by mass_ and
  // relies on this.
  if (!(mass > 0.0f) || !std::isfinite(mass)) {
    Log::Write("Rigidbody on \"" + name() + "\": mass must be a positive number, kept " +
               std::to_string(mass_));
    return;
  }
  mass_ = mass;
  SettingsChanged();
}

// A zero velocity given to a resting body changes nothing, so it lets the body sleep.
void Rigidbody::SetVelocity(Vector3 velocity) {
  velocity_ = FilterLinear(velocity);
  // Tests the filtered value: with X frozen, (3, 0, 0) becomes (0, 0, 0) and wakes nothing.
  if (!(velocity_.x == 0.0f && velocity_.y == 0.0f && velocity_.z == 0.0f)) RequestWake();
}

void Rigidbody::SetAngularVelocity(Vector3 angularVelocity) {
  angularVelocity_ = FilterAngular(angularVelocity);
  if (!(angularVelocity_.x == 0.0f && angularVelocity_.y == 0.0f && angularVelocity_.z == 0.0f)) {
    RequestWake();
  }
}

void Rigidbody::SetDrag(float drag) { drag_ = std::max(drag, 0.0f); }

void Rigidbody::SetAngularDrag(float angularDrag) { angularDrag_ = std::max(angularDrag, 0.0f); }

void Rigidbody::SetUseGravity(bool useGravity) {
  if (isUsingGravity_ == useGravity) return;
  isUsingGravity_ = useGravity;
  SettingsChanged();
}

void Rigidbody::SetIsKinematic(bool isKinematic) {
  if (isKinematic_ == isKinematic) return;
  isKinematic_ = isKinematic;
  SettingsChanged();
}

void Rigidbody::SetConstraints(RigidbodyConstraints constraints) {
  if (constraints_ == constraints) return;
  constraints_ = constraints;
  // Drops motion already held along a newly frozen axis, so the getters read 0 there at once.
  velocity_ = FilterLinear(velocity_);
  angularVelocity_ = FilterAngular(angularVelocity_);
  SettingsChanged();
}

void Rigidbody::AddForce(Vector3 force, ForceMode mode) {
  if (!(force.x == 0.0f && force.y == 0.0f && force.z == 0.0f)) RequestWake();
  switch (mode) {
    case ForceMode::kForce:
      // Mass is divided out at the call: a force of 10 on a mass of 2 adds 5, and a later SetMass
      // does not rescale what is pending.
      pendingAcceleration_ += force / mass_;
      break;
    case ForceMode::kAcceleration:
      pendingAcceleration_ += force;
      break;
    case ForceMode::kImpulse:
      pendingVelocityChange_ += force / mass_;
      break;
    case ForceMode::kVelocityChange:
      pendingVelocityChange_ += force;
      break;
  }
}

Vector3 Rigidbody::position() const { return transform()->position(); }

void Rigidbody::OnEnable() { Engine::Current().GetSystem<PhysicsWorld>().Register(this); }

void Rigidbody::OnDisable() {
  if (PhysicsWorld* world = ExistingWorld()) world->Unregister(this);
}

Vector3 Rigidbody::FilterLinear(Vector3 v) const {
  return DropAxes(v, constraints_, RigidbodyConstraints::kFreezePositionX,
                  RigidbodyConstraints::kFreezePositionY, RigidbodyConstraints::kFreezePositionZ);
}

Vector3 Rigidbody::FilterAngular(Vector3 v) const {
  return DropAxes(v, constraints_, RigidbodyConstraints::kFreezeRotationX,
                  RigidbodyConstraints::kFreezeRotationY, RigidbodyConstraints::kFreezeRotationZ);
}

void Rigidbody::RequestWake() {
  isWakeRequested_ = true;
  if (!isStepCandidate_) PhysicsWorld::NoteWakeRequest(proxy_);
}

void Rigidbody::SettingsChanged() {
  // Without a proxy there is nothing in the world to mark; the new value just stays in the member.
  if (!proxy_) return;
  if (PhysicsWorld* world = ExistingWorld()) world->MarkChanged(this);
}

}  // namespace engine
