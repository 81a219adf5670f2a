#pragma once
// Stand-in of the cloud platform's remote configuration: in-app defaults, a fetch from
// <backend>/cloud-config.json (a JSON object; values become text) throttled by a cache expiry,
// and an explicit Activate that makes fetched values the ones GetValue reads.
// Contract:
// - FetchAsync completes on the main loop in a later frame. Offline, on a transfer error or on a
//   body that is not a JSON object it completes faulted with the reason; the values fetched
//   earlier stay. Within cacheExpiry (the engine's real time,
//   Time::realtimeSinceStartup) of the last successful fetch it completes at
//   once with those values, without a request.
// - GetValue: the active fetched value, else the default, else an empty static value.
#include <chrono>
#include <functional>
#include <map>
#include <string>

#include "platform/services/ConfigValue.h"
#include "platform/services/TaskResult.h"

namespace engine {

class CloudRemoteConfig {
 public:
  // The 100 ns unit cache expiries are often written in.
  using Ticks = std::chrono::duration<int64_t, std::ratio<1, 10000000>>;
  static constexpr const char* kConfigPath = "cloud-config.json";

  static void SetDefaults(const std::map<std::string, std::string>& defaults);
  static void FetchAsync(std::chrono::nanoseconds cacheExpiry,
                         std::function<void(const TaskResult& result)> completion);
  // True when fetched values not yet active were made active.
  static bool Activate();
  static ConfigValue GetValue(const std::string& key);
};

}  // namespace engine
