/*
 * Keeps configuration values in three layers: a fetch fills fetched, Activate copies that into
 * active, and GetValue looks in active first and then in defaults. Fetched values therefore stay
 * invisible until Activate is called. A failed fetch changes none of the layers and does not start
 * the cache period, so the next call may ask again at once.
 */
#include "platform/services/CloudRemoteConfig.h"

#include <nlohmann/json.hpp>
#include <optional>
#include <utility>

#include "platform/core/Engine.h"
#include "platform/core/Time.h"
#include "platform/net/HttpClient.h"
#include "platform/net/MainThreadQueue.h"
#include "platform/services/Services.h"

namespace engine {

namespace {

struct State : EngineSystem {
  std::map<std::string, std::string> defaults;
  std::map<std::string, std::string> fetched;
  std::map<std::string, std::string> active;
  bool hasUnactivatedValues = false;
  // Time::realtimeSinceStartup of the last successful fetch: the engine's real time, so a
  // replayed session throttles exactly as the recorded one did.
  std::optional<double> lastFetch;
};

State& TheState() { return Engine::Current().GetSystem<State>(); }

// Posts the result, so that a completion does not run inside the FetchAsync call that caused it.
void Deliver(const std::function<void(const TaskResult&)>& completion, TaskResult result) {
  MainThreadQueue::Post([completion, result] {
    if (completion) completion(result);
  });
}

TaskResult TakeFetched(const HttpRequest& request) {
  if (!request.isSuccess()) return TaskResult::Fault(request.error());
  nlohmann::json parsed = nlohmann::json::parse(request.text(), nullptr, false);
  if (parsed.is_discarded() || !parsed.is_object()) {
    return TaskResult::Fault("the configuration at " + request.url() + " is not a JSON object");
  }
  std::map<std::string, std::string> values;
  for (const auto& item : parsed.items()) {
    // Strings keep their bare text and other values become JSON text, so the number 5 and the
    // string "5" both end up as 5.
    values[item.key()] =
        item.value().is_string() ? item.value().get<std::string>() : item.value().dump();
  }
  State& state = TheState();
  // Replaces the whole set, so a key gone from the backend's answer falls back to its default
  // after the next Activate.
  state.fetched = std::move(values);
  state.hasUnactivatedValues = true;
  state.lastFetch = Time::realtimeSinceStartup();
  return TaskResult::Success();
}

}  // namespace

void CloudRemoteConfig::SetDefaults(const std::map<std::string, std::string>& defaults) {
  TheState().defaults = defaults;
}

void CloudRemoteConfig::FetchAsync(std::chrono::nanoseconds cacheExpiry,
                                   std::function<void(const TaskResult& result)> completion) {
  State& state = TheState();
  const double expiry = std::chrono::duration<double>(cacheExpiry).count();
  // After a fetch at 100 s, a call with an expiry of 60 s succeeds without a request until 160 s;
  // an expiry of zero does not stop here.
  if (state.lastFetch && Time::realtimeSinceStartup() - *state.lastFetch < expiry) {
    Deliver(completion, TaskResult::Success());
    return;
  }
  if (Services::backendUrl().empty()) {
    Deliver(completion, TaskResult::Fault("offline: no backend is set"));
    return;
  }
  if (!Services::isOnline()) {
    Deliver(completion, TaskResult::Fault("offline: the network is not reachable"));
    return;
  }
  HttpClient::Get(Services::UrlFor(kConfigPath), [completion](const HttpRequest& request) {
    TaskResult result = TakeFetched(request);
    if (completion) completion(result);
  });
}

bool CloudRemoteConfig::Activate() {
  State& state = TheState();
  // A successful fetch counts as new even when its values equal the active ones.
  if (!state.hasUnactivatedValues) return false;
  state.active = state.fetched;
  state.hasUnactivatedValues = false;
  return true;
}

ConfigValue CloudRemoteConfig::GetValue(const std::string& key) {
  const State& state = TheState();
  if (auto it = state.active.find(key); it != state.active.end()) {
    return ConfigValue(it->second, ValueSource::kRemoteValue);
  }
  if (auto it = state.defaults.find(key); it != state.defaults.end()) {
    return ConfigValue(it->second, ValueSource::kDefaultValue);
  }
  // A key found in neither map gives an empty text; its source tells it apart from a value that is
  // really empty.
  return ConfigValue("", ValueSource::kStaticValue);
}

}  // namespace engine
