#pragma once
// The base of the run's presentation components (flashes, shakes, pop-ups, the end summary): it
// hears what the game's rules have just decided, through the run controller, and may change
// only what is shown or heard. Contract:
// - The hooks are called after the rule has acted (the damage applied, the reward paid, the bar
//   lowered), so a listener reads settled state and never feeds back into it.
// - Register with GameController::AddFeedbackListener; the controller holds a weak reference, so
//   a listener destroyed first is simply skipped. Hooks arrive whether or not the listener's
//   object is active.
#include <cstdint>

#include "platform/core/Component.h"

namespace brine {

class Enemy;

class RunFeedbackListener : public engine::Component {
 public:
  // The orca's bite reached a living creature; isKill when it died of that bite.
  virtual void OnBiteLanded(Enemy& /*creature*/, bool /*isKill*/) {}
  // A creature died of damage and paid reward into the run (the run's meat already holds it).
  virtual void OnCreatureKilled(Enemy& /*creature*/, int32_t /*reward*/) {}
  // A creature's bite landed on the orca and lowered the stamina bar by damage.
  virtual void OnOrcaBitten(int32_t /*damage*/) {}

 protected:
  RunFeedbackListener() = default;
  RunFeedbackListener(const RunFeedbackListener& other) = default;
};

}  // namespace brine
