/*
 * Answers from an override stored in the current engine, or with the local-network default when
 * none is set.
 */
#include "platform/net/Reachability.h"

#include <optional>

#include "platform/core/Engine.h"

namespace engine {

namespace {

struct ForcedReachability : EngineSystem {
  std::optional<NetworkReachability> state;
};

// Returned by reference so that Force and ClearForced change the stored value itself.
std::optional<NetworkReachability>& Forced() {
  return Engine::Current().GetSystem<ForcedReachability>().state;
}

}  // namespace

NetworkReachability Reachability::internetReachability() {
  return Forced().value_or(NetworkReachability::kReachableViaLocalAreaNetwork);
}

void Reachability::Force(NetworkReachability state) { Forced() = state; }

void Reachability::ClearForced() { Forced().reset(); }

}  // namespace engine
