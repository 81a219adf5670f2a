#pragma once
// Bullet's sequential impulse solver that tells its owner when a step's contacts are final: just
// before the island pass, which reads every contact manifold of the world. Nothing after that
// point adds, drops or moves a contact point (the solver writes only impulses), so a reader of
// all manifolds can run there and find them in the cache that pass is about to use, instead of
// reading them again once the solver and the bodies' poses have pushed them out.
#include <btBulletDynamicsCommon.h>

#include <functional>

namespace engine {

class ContactsFinalSolver final : public btSequentialImpulseConstraintSolver {
 public:
  void SetContactsFinalHandler(std::function<void()> handler) { handler_ = std::move(handler); }

  void prepareSolve(int numBodies, int numManifolds) override;

 private:
  std::function<void()> handler_;
};

}  // namespace engine
