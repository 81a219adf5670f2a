/*
 * Runs Bullet's own preparation first, then calls the handler, if one is set.
 */
#include "platform/physics/ContactsFinalSolver.h"

namespace engine {

void ContactsFinalSolver::prepareSolve(int numBodies, int numManifolds) {
  btSequentialImpulseConstraintSolver::prepareSolve(numBodies, numManifolds);
  if (handler_) handler_();
}

}  // namespace engine
