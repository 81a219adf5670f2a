#pragma once
// Stand-in of the remote configuration service the ads settings come from.
// Contract:
// - FetchConfigs asks for the configuration; every call ends with exactly one fetch-completed
//   event, raised on the main thread in a later frame, after appConfig() was replaced:
//   * kRemote: GET <backend>/config.json answered 2xx with a JSON object; it is applied and
//     written to the cache file in the data folder (replaced whole, never half-written);
//   * kCached: no backend, no network, or the fetch failed (logged) — the cache file of an
//     earlier run is applied;
//   * kDefault: neither — an empty configuration is applied, so every read gives its fallback.
//   A damaged cache file is logged and treated as absent; it is left where it is.
// - Handlers are called in subscription order; one may unsubscribe itself (or others) while
//   being called.
#include <functional>
#include <string>

#include "platform/services/RuntimeConfig.h"

namespace engine {

struct UserAttributes {};
struct AppAttributes {};

enum class ConfigOrigin { kDefault = 0, kCached = 1, kRemote = 2 };

struct ConfigResponse {
  ConfigOrigin requestOrigin = ConfigOrigin::kDefault;
  // Why the remote fetch did not apply (empty for kRemote and when there was no backend).
  std::string error;
};

class RemoteConfigService {
 public:
  using FetchCompletedHandler = std::function<void(const ConfigResponse&)>;
  // Inside Application::persistentDataPath().
  static constexpr const char* kCacheFileName = "remote-config-cache.json";
  static constexpr const char* kConfigPath = "config.json";

  static void FetchConfigs(const UserAttributes& userAttributes,
                           const AppAttributes& appAttributes);
  // Returns an id for RemoveFetchCompletedHandler (ids are never 0 and never reused).
  static int AddFetchCompletedHandler(FetchCompletedHandler handler);
  static void RemoveFetchCompletedHandler(int id);
  // The applied configuration; empty before the first completion.
  static const RuntimeConfig& appConfig();
};

}  // namespace engine
