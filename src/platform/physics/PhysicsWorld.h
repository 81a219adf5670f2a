#pragma once
// The engine system that owns the simulation (Bullet, behind this interface). Colliders and
// Rigidbodies register themselves while they are active and enabled; the world builds their
// simulation objects lazily, before its next step or query.
// Each PhysicsStep(dt), after the components' FixedUpdate:
//   1. transforms moved by code and changed settings are pushed into the simulation;
//   2. drag, forces and gravity are applied and the simulation advances by exactly dt;
//   3. dynamic bodies' poses go back to their transforms (silently, not as a move by code);
//   3b. with interpolation on (windowed engines), after each frame's LateUpdate every body the
//      last step moved gets a drawn pose between its poses before and after that step, by how
//      far the frame's time has gone past the step; game code keeps reading the step's pose;
//   4. contacts are compared with the previous step's and the changes are delivered: trigger
//      exits, trigger enters, collision exits, collision enters, each pair of colliders once,
//      to every component of both objects (and of a body's object when it differs from the
//      collider's). Objects that are inactive or destroyed by then receive nothing, and an exit
//      whose partner was destroyed is dropped.
// The order of everything depends only on the order of registration, so a run is repeatable.
#include <memory>
#include <vector>

#include "platform/core/EngineSystem.h"
#include "platform/math/Vector3.h"
#include "platform/physics/QueryTriggerInteraction.h"
#include "platform/physics/RaycastHit.h"

namespace engine {

class Collider;
class Rigidbody;
struct BodyProxy;

class PhysicsWorld final : public EngineSystem {
 public:
  PhysicsWorld();
  ~PhysicsWorld() override;
  PhysicsWorld(const PhysicsWorld&) = delete;
  PhysicsWorld& operator=(const PhysicsWorld&) = delete;

  void PhysicsStep(float fixedDeltaTime) override;
  void AfterLateUpdate() override;

  Vector3 gravity() const { return gravity_; }
  void SetGravity(Vector3 gravity);
  // Whether queries see trigger colliders when they do not say; true by default.
  bool queriesHitTriggers() const { return doQueriesHitTriggers_; }
  void SetQueriesHitTriggers(bool hitTriggers) { doQueriesHitTriggers_ = hitTriggers; }
  // Whether drawn poses are interpolated between fixed steps; on in windowed engines. Turned
  // on, it draws bodies between their poses from the next step on.
  bool isInterpolating() const { return isInterpolating_; }
  void SetInterpolating(bool isInterpolating) { isInterpolating_ = isInterpolating; }

  // See Physics for the meaning; direction need not be of unit length.
  bool Raycast(Vector3 origin, Vector3 direction, float maxDistance, int layerMask,
               QueryTriggerInteraction triggers, RaycastHit* hit);
  std::vector<Collider*> OverlapSphere(Vector3 center, float radius, int layerMask,
                                       QueryTriggerInteraction triggers);
  void SyncTransforms();

  // Colliders and bodies taking part in the world now.
  int colliderCount() const;
  int bodyCount() const;
  // Bodies the next step moves; a body at rest for a while sleeps (Bullet's rule) until code
  // gives it a velocity or a force, moves it, or something touches it.
  int awakeBodyCount() const;
  bool IsSleeping(const Rigidbody* body) const;

 private:
  friend class Collider;
  friend class Rigidbody;
  struct Impl;

  void Register(Collider* collider);
  void Unregister(Collider* collider);
  void MarkChanged(Collider* collider);
  void Register(Rigidbody* body);
  void Unregister(Rigidbody* body);
  void MarkChanged(Rigidbody* body);
  // Code gave a body motion: the next step looks at it, asleep or not.
  static void NoteWakeRequest(BodyProxy* proxy);
  bool HitsTriggers(QueryTriggerInteraction triggers) const;

  std::unique_ptr<Impl> impl_;
  Vector3 gravity_{0.0f, -9.81f, 0.0f};
  bool doQueriesHitTriggers_ = true;
  bool isInterpolating_ = false;
};

}  // namespace engine
