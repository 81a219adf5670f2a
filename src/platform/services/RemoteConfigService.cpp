/*
 * Fetches a JSON configuration from the backend, falls back to the cache file and then to an empty
 * configuration, and tells the subscribers which of the three was applied. Each path ends in
 * Complete, which replaces the shared configuration before it calls the handlers. Handlers and
 * configuration live in one state object that belongs to the current engine.
 */
#include "platform/services/RemoteConfigService.h"

#include <utility>
#include <vector>

#include "platform/core/Application.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/net/HttpClient.h"
#include "platform/net/MainThreadQueue.h"
#include "platform/services/AtomicFile.h"
#include "platform/services/Services.h"

namespace engine {

namespace {

struct State : EngineSystem {
  std::vector<std::pair<int, RemoteConfigService::FetchCompletedHandler>> handlers;
  int nextId = 1;
  RuntimeConfig appConfig;
  // Fetches started before a reset must not complete into the fresh state.
};

State& TheState() { return Engine::Current().GetSystem<State>(); }

std::string CachePath() {
  return Application::persistentDataPath() + "/" + RemoteConfigService::kCacheFileName;
}

void Complete(ConfigOrigin origin, const RuntimeConfig& config, std::string error) {
  // Replaced before the handlers run, so a handler that reads appConfig() sees the new values.
  TheState().appConfig = config;
  ConfigResponse response{origin, std::move(error)};
  // Handlers may change the list while it is being walked, so the round goes by a snapshot of ids
  // and looks each one up again. With handlers 1, 2 and 3, if 1 removes 2, then 2 is not found and
  // 3 still runs; one added meanwhile waits for the next completion.
  std::vector<int> ids;
  for (const auto& [id, handler] : TheState().handlers) ids.push_back(id);
  for (int id : ids) {
    for (const auto& [liveId, handler] : TheState().handlers) {
      if (liveId != id) continue;
      // A copy: the handler may unsubscribe itself and so destroy the stored one.
      RemoteConfigService::FetchCompletedHandler call = handler;
      call(response);
      // The call may have changed the vector and invalidated this loop's iterators, so the loop
      // must end here.
      break;
    }
  }
}

void CompleteFromCache(std::string error) {
  std::string text;
  RuntimeConfig cached;
  std::string why;
  if (AtomicFile::Read(CachePath(), &text)) {
    if (cached.LoadJson(text, &why)) {
      Complete(ConfigOrigin::kCached, cached, std::move(error));
      return;
    }
    Log::Warning("RemoteConfigService - cache " + CachePath() + " is damaged (" + why +
                 "); using defaults");
  }
  Complete(ConfigOrigin::kDefault, RuntimeConfig(), std::move(error));
}

void CompleteFromResponse(const HttpRequest& request) {
  RuntimeConfig fetched;
  std::string why = request.error();
  // LoadJson runs only when the transfer reported no error, and puts its own reason into why when
  // the body is refused.
  if (why.empty() && fetched.LoadJson(request.text(), &why)) {
    std::string writeError;
    // A failed cache write is only logged; the fetched configuration still applies to this run.
    if (!AtomicFile::Write(CachePath(), fetched.ToJson(), &writeError)) {
      Log::Warning("RemoteConfigService - cannot cache the configuration: " + writeError);
    }
    Complete(ConfigOrigin::kRemote, fetched, "");
    return;
  }
  Log::Warning("RemoteConfigService - fetch of " + request.url() + " failed: " + why);
  CompleteFromCache(why);
}

}  // namespace

void RemoteConfigService::FetchConfigs(const UserAttributes& /*userAttributes*/,
                                       const AppAttributes& /*appAttributes*/) {
  if (!Services::isOnline()) {
    // Posted so that the handlers do not run inside FetchConfigs. The error stays empty, since no
    // fetch was tried.
    MainThreadQueue::Post([] { CompleteFromCache(""); });
    return;
  }
  HttpClient::Get(Services::UrlFor(kConfigPath),
                  [](const HttpRequest& request) { CompleteFromResponse(request); });
}

int RemoteConfigService::AddFetchCompletedHandler(FetchCompletedHandler handler) {
  int id = TheState().nextId++;
  TheState().handlers.emplace_back(id, std::move(handler));
  return id;
}

void RemoteConfigService::RemoveFetchCompletedHandler(int id) {
  auto& handlers = TheState().handlers;
  for (auto it = handlers.begin(); it != handlers.end(); ++it) {
    if (it->first == id) {
      handlers.erase(it);
      return;
    }
  }
}

const RuntimeConfig& RemoteConfigService::appConfig() { return TheState().appConfig; }

}  // namespace engine
