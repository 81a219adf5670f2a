/*
 * Turns an answer that comes by callback into a plain yes or no: it asks for the older save's
 * entries, then steps the engine until the callback has set a shared flag or the game-time limit
 * has passed.
 */
#include "app/OlderSaveCollector.h"

#include <memory>

#include "gamedata/BrinePlayerPrefs.h"
#include "gamedata/Controller.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"

namespace brine {

bool OlderSaveCollector::Collect(engine::Engine& engine) {
  if (Controller::isInitialized) return true;
  // Shared with the callback, which the wrapper keeps after this returns.
  auto isDelivered = std::make_shared<bool>(false);
  BrinePlayerPrefs::UpgradePrefs([isDelivered] { *isDelivered = true; });
  // An answer given inside the call above ends the wait before a single step.
  const double start = engine::Time::time();
  while (!*isDelivered && engine::Time::time() - start < kMaxWaitSeconds) engine.Step();
  if (!*isDelivered) {
    engine::Log::Write(
        "brine: the older save was not delivered; the run does not start, so that no first-run "
        "value is written over it");
  }
  return *isDelivered;
}

}  // namespace brine
