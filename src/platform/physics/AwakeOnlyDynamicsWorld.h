#pragma once
// Bullet's dynamics world with its per-body passes narrowed to the bodies that can change: a
// crowd that is mostly asleep costs the step only the few fields of each sleeper that Bullet's
// own collision and island passes read, not its velocities, forces and predicted pose as well.
// Results are exactly Bullet's, but for the kinematic state:
// - it is saved for no body: a kinematic body of this engine has no mass, which Bullet counts as
//   static, so it is never among the moving bodies; where Bullet's own pass over every object
//   would give such a body a velocity derived from its poses, it keeps the one the engine gives
//   it (zero);
// - before the solver, only bodies awake when the step begins are given gravity, damped and
//   predicted, for their pose and for continuous collision (a sleeper's velocity is zero, and
//   its predicted pose is not read before it is set again);
// - after it, a body that slept through the whole step is left alone: it has no velocity to
//   clear and no force (forces come from gravity alone, applied to awake bodies only), so only
//   bodies awake at some point of the step have their activation updated and forces cleared.
#include <btBulletDynamicsCommon.h>

#include <vector>

namespace engine {

class AwakeOnlyDynamicsWorld final : public btDiscreteDynamicsWorld {
 public:
  using btDiscreteDynamicsWorld::btDiscreteDynamicsWorld;

  void applyGravity() override;
  void clearForces() override;
  void removeRigidBody(btRigidBody* body) override;

 protected:
  void predictUnconstraintMotion(btScalar timeStep) override;
  void createPredictiveContacts(btScalar timeStep) override;
  void saveKinematicState(btScalar timeStep) override;
  void updateActivationState(btScalar timeStep) override;

 private:
  static void UpdateActivation(btRigidBody& body, btScalar timeStep);

  // Awake when the step began (collected while gravity is applied, the step's first pass over
  // the bodies); emptied when the step ends.
  std::vector<btRigidBody*> awakeAtStart_;
};

}  // namespace engine
