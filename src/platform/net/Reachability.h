#pragma once
// Whether the game may try the network. The desktop has no cheap, honest probe, so the state is
// "reachable via local area network" unless forced (tests, or a command line that starts the game
// offline); a request that then fails reports its own error.
namespace engine {

enum class NetworkReachability {
  kNotReachable,
  kReachableViaCarrierDataNetwork,
  kReachableViaLocalAreaNetwork,
};

class Reachability {
 public:
  static NetworkReachability internetReachability();
  static bool isReachable() { return internetReachability() != NetworkReachability::kNotReachable; }
  // Overrides the state until ClearForced or the engine ends.
  static void Force(NetworkReachability state);
  static void ClearForced();
};

}  // namespace engine
