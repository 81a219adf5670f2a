#include "platform/physics/AwakeOnlyDynamicsWorld.h"

#include <algorithm>

namespace engine {

// Nothing to save: a kinematic body of this engine has no mass, which Bullet counts as static,
// so it is never among the moving bodies, and the engine gives it its velocity (zero) itself.
void AwakeOnlyDynamicsWorld::saveKinematicState(btScalar) {}

void AwakeOnlyDynamicsWorld::applyGravity() {
  awakeAtStart_.clear();
  for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
    btRigidBody* body = m_nonStaticRigidBodies[i];
    if (!body->isActive()) continue;
    awakeAtStart_.push_back(body);
    body->applyGravity();
  }
}

void AwakeOnlyDynamicsWorld::predictUnconstraintMotion(btScalar timeStep) {
  for (btRigidBody* body : awakeAtStart_) {
    if (body->isStaticOrKinematicObject()) continue;
    body->applyDamping(timeStep);
    body->predictIntegratedTransform(timeStep, body->getInterpolationWorldTransform());
  }
}

void AwakeOnlyDynamicsWorld::createPredictiveContacts(btScalar timeStep) {
  releasePredictiveContacts();
  if (awakeAtStart_.empty()) return;
  createPredictiveContactsInternal(awakeAtStart_.data(), static_cast<int>(awakeAtStart_.size()),
                                   timeStep);
}

void AwakeOnlyDynamicsWorld::updateActivationState(btScalar timeStep) {
  for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
    btRigidBody* body = m_nonStaticRigidBodies[i];
    if (body->getActivationState() != ISLAND_SLEEPING) UpdateActivation(*body, timeStep);
  }
  // Those that fell asleep in this step: their velocity is cleared now.
  for (btRigidBody* body : awakeAtStart_) {
    if (body->getActivationState() == ISLAND_SLEEPING) UpdateActivation(*body, timeStep);
  }
}

// Bullet's own rule for one body.
void AwakeOnlyDynamicsWorld::UpdateActivation(btRigidBody& body, btScalar timeStep) {
  body.updateDeactivation(timeStep);
  if (!body.wantsSleeping()) {
    if (body.getActivationState() != DISABLE_DEACTIVATION) body.setActivationState(ACTIVE_TAG);
    return;
  }
  if (body.isStaticOrKinematicObject()) {
    body.setActivationState(ISLAND_SLEEPING);
    return;
  }
  if (body.getActivationState() == ACTIVE_TAG) body.setActivationState(WANTS_DEACTIVATION);
  if (body.getActivationState() == ISLAND_SLEEPING) {
    body.setAngularVelocity(btVector3(0, 0, 0));
    body.setLinearVelocity(btVector3(0, 0, 0));
  }
}

void AwakeOnlyDynamicsWorld::clearForces() {
  for (btRigidBody* body : awakeAtStart_) body->clearForces();
  awakeAtStart_.clear();
}

void AwakeOnlyDynamicsWorld::removeRigidBody(btRigidBody* body) {
  if (!awakeAtStart_.empty()) std::erase(awakeAtStart_, body);
  btDiscreteDynamicsWorld::removeRigidBody(body);
}

}  // namespace engine
