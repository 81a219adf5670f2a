#pragma once
// A body the physics moves: it gathers the colliders of its object and of descendants that have
// no Rigidbody of their own into one simulated body whose origin is the object's position.
// Contract:
// - Each physics step: drag first (v <- v / (1 + drag · dt), the same for angular drag), then
//   gravity when useGravity, then the solver; the resulting pose is written to the transform.
// - Code that moves the transform moves the body at the next step or query; its velocity stays.
// - Kinematic bodies are moved only by code and push dynamic bodies without being pushed.
// - Frozen position axes keep their coordinate; frozen rotation axes are never turned by the
//   physics (all three frozen: the rotation is exactly what code last set). Velocity components
//   along frozen axes read as 0.
// - Settings may change at any time; the world applies them before its next step.
// - A body left at rest falls asleep and costs nothing until a non-zero velocity or a force is
//   given to it, its transform is moved by code, or an awake body touches it.
#include "platform/core/Component.h"
#include "platform/math/Vector3.h"
#include "platform/physics/ForceMode.h"
#include "platform/physics/RigidbodyConstraints.h"

namespace engine {

class PhysicsWorld;
struct BodyProxy;

class Rigidbody final : public Component {
 public:
  Rigidbody() = default;
  // Copies the settings and the velocity, not the pending forces.
  Rigidbody(const Rigidbody& other);

  // Kilograms; values that are not positive are logged and ignored.
  float mass() const { return mass_; }
  void SetMass(float mass);
  // Metres per second, world space.
  Vector3 velocity() const { return velocity_; }
  void SetVelocity(Vector3 velocity);
  // Radians per second about world axes.
  Vector3 angularVelocity() const { return angularVelocity_; }
  void SetAngularVelocity(Vector3 angularVelocity);
  // Per second; negative values are taken as 0.
  float drag() const { return drag_; }
  void SetDrag(float drag);
  float angularDrag() const { return angularDrag_; }
  void SetAngularDrag(float angularDrag);
  bool useGravity() const { return isUsingGravity_; }
  void SetUseGravity(bool useGravity);
  bool isKinematic() const { return isKinematic_; }
  void SetIsKinematic(bool isKinematic);
  RigidbodyConstraints constraints() const { return constraints_; }
  void SetConstraints(RigidbodyConstraints constraints);

  // Applied at the next physics step (see ForceMode); ignored by kinematic bodies.
  void AddForce(Vector3 force, ForceMode mode = ForceMode::kForce);

  // The transform's world position and rotation.
  Vector3 position() const;

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class PhysicsWorld;

  // Drops velocity components along frozen axes.
  Vector3 FilterLinear(Vector3 v) const;
  Vector3 FilterAngular(Vector3 v) const;
  void SettingsChanged();
  void RequestWake();

  // What the world reads and writes of an awake body in every step, on one cache line.
  alignas(64) Vector3 velocity_;
  Vector3 angularVelocity_;
  // Sums of AddForce until the next step: per-step accelerations (m/s²) and instant changes
  // (m/s).
  Vector3 pendingAcceleration_;
  Vector3 pendingVelocityChange_;
  float drag_ = 0.0f;
  float angularDrag_ = 0.05f;
  RigidbodyConstraints constraints_ = RigidbodyConstraints::kNone;
  bool isKinematic_ = false;
  // Set by code that gives the body motion; the next step wakes it and restarts its rest timer.
  bool isWakeRequested_ = false;
  // Kept by the world: the next step looks at this body already, so a request for motion has
  // nothing to tell it.
  bool isStepCandidate_ = false;
  float mass_ = 1.0f;
  bool isUsingGravity_ = true;
  // Owned by the world while the body takes part in it.
  BodyProxy* proxy_ = nullptr;
};

}  // namespace engine
