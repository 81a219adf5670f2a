#include "platform/net/Reachability.h"

#include <optional>

namespace engine {

namespace {
std::optional<NetworkReachability> forced;
}  // namespace

NetworkReachability Reachability::internetReachability() {
  return forced.value_or(NetworkReachability::kReachableViaLocalAreaNetwork);
}

void Reachability::Force(NetworkReachability state) { forced = state; }

void Reachability::ClearForced() { forced.reset(); }

}  // namespace engine
