/*
 * Plays out the loading and showing of ads per placement id, with the state held in an engine
 * system so that it belongs to the current engine. Load asks the backend and ends in FinishLoad,
 * which marks the placement ready or starts its retry delay. Show uses up a ready fill and starts
 * the one show there can be at a time, and AdSdkAClock ends it. Reports go out through Notify,
 * from queued tasks, HTTP callbacks or the clock.
 */
#include "platform/services/AdSdkA.h"

#include <algorithm>
#include <map>
#include <optional>
#include <utility>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/EngineSystem.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/net/HttpClient.h"
#include "platform/net/MainThreadQueue.h"
#include "platform/services/AdFill.h"
#include "platform/services/Services.h"

namespace engine {

namespace {

struct Placement {
  bool isReady = false;
  bool isLoading = false;
  // unscaled seconds before which Load is ignored
  double retryAfter = -1.0;
  AdFill fill;
};

// The show on screen. It has its own copy of the fill, because its placement may load a new one
// meanwhile.
struct Showing {
  std::string placement;
  double endsAt = 0.0;
  AdFill fill;
  std::function<void(ShowResult)> callback;
};

struct State : EngineSystem {
  float retryDelaySeconds = 30.0f;
  float defaultShowSeconds = 5.0f;
  std::vector<AdSdkAListener*> listeners;
  bool isInitialized = false;
  bool isTestMode = false;
  std::map<std::string, Placement> placements;
  std::optional<Showing> showing;
};

State& TheState() { return Engine::Current().GetSystem<State>(); }

double Now() { return Time::realtimeSinceStartup(); }

template <class Report>
void Notify(Report report) {
  // Walks a copy, since a listener may add or remove listeners while it is being told. The check
  // against the live list skips those removed earlier in the same round; ones added wait for the
  // next report.
  for (AdSdkAListener* listener : std::vector<AdSdkAListener*>(TheState().listeners)) {
    auto& live = TheState().listeners;
    if (std::find(live.begin(), live.end(), listener) != live.end()) report(*listener);
  }
}

// Ends a show once its time is up.
class AdSdkAClock : public EngineSystem {
 public:
  int priority() const override { return -800; }
  void BeginFrame() override {
    State& state = TheState();
    if (!state.showing || Now() < state.showing->endsAt) return;
    // Moved out and cleared before anyone is told, so a listener or callback that calls Show from
    // here finds the screen free.
    Showing done = std::move(*state.showing);
    state.showing.reset();
    ShowResult result = done.fill.result;
    Notify([&](AdSdkAListener& l) { l.OnAdsDidFinish(done.placement, result); });
    if (done.callback) done.callback(result);
  }
};

void FinishLoad(const std::string& placementId, AdFill fill) {
  Placement& placement = TheState().placements[placementId];
  placement.isLoading = false;
  if (!fill.isFilled) {
    // Set before the report, so a listener that calls Load again from OnAdsDidError is already
    // held off: after a failure at 100 s with a 30 s delay, Loads are ignored until 130 s.
    placement.retryAfter = Now() + TheState().retryDelaySeconds;
    std::string message = "placement " + placementId + ": " + fill.why;
    Notify([&](AdSdkAListener& l) { l.OnAdsDidError(message); });
    return;
  }
  placement.isReady = true;
  placement.fill = std::move(fill);
  Notify([&](AdSdkAListener& l) { l.OnAdsReady(placementId); });
}

}  // namespace

void AdSdkA::AddListener(AdSdkAListener* listener) {
  auto& listeners = TheState().listeners;
  if (listener && std::find(listeners.begin(), listeners.end(), listener) == listeners.end()) {
    listeners.push_back(listener);
  }
}

void AdSdkA::RemoveListener(AdSdkAListener* listener) {
  auto& listeners = TheState().listeners;
  listeners.erase(std::remove(listeners.begin(), listeners.end(), listener), listeners.end());
}

void AdSdkA::Initialize(const std::string& gameId, bool testMode) {
  if (gameId.empty()) {
    Log::Write("AdSdkA - Initialize refused: no game id");
    return;
  }
  TheState().isInitialized = true;
  TheState().isTestMode = testMode;
  Log::Write("AdSdkA - initialised with game id " + Services::Redact(gameId) +
             (testMode ? ", test mode" : ""));
}

bool AdSdkA::isInitialized() { return TheState().isInitialized; }

bool AdSdkA::isTestMode() { return TheState().isTestMode; }

bool AdSdkA::IsReady(const std::string& placementId) {
  auto it = TheState().placements.find(placementId);
  // Uses find rather than [], so that asking about an unknown placement adds no entry.
  return TheState().isInitialized && it != TheState().placements.end() && it->second.isReady;
}

void AdSdkA::Load(const std::string& placementId) {
  State& state = TheState();
  if (!state.isInitialized) {
    Log::Write("AdSdkA - Load of " + placementId + " before Initialize ignored");
    return;
  }
  Placement& placement = state.placements[placementId];
  if (placement.isReady || placement.isLoading || Now() < placement.retryAfter) return;
  placement.isLoading = true;
  if (!Services::isOnline()) {
    // Posted so that the failure is not reported inside Load; isLoading stays true until then, so
    // repeated Loads queue nothing more.
    MainThreadQueue::Post([placementId] {
      AdFill none;
      none.why = "no fill (offline)";
      FinishLoad(placementId, none);
    });
    return;
  }
  std::string url =
      Services::UrlFor("ads/a/" + HttpClient::EncodePathSegment(placementId) + ".json");
  HttpClient::Get(url, [placementId](const HttpRequest& request) {
    // The default length is read when the answer arrives, so a change made during the load still
    // counts.
    FinishLoad(placementId, AdFill::FromResponse(request, TheState().defaultShowSeconds));
  });
}

void AdSdkA::Show(const std::string& placementId,
                  std::function<void(ShowResult result)> resultCallback) {
  State& state = TheState();
  // A Show during another show fails too, and leaves its own placement's ready fill unused.
  if (!IsReady(placementId) || state.showing) {
    MainThreadQueue::Post([placementId, resultCallback] {
      Notify([&](AdSdkAListener& l) { l.OnAdsDidFinish(placementId, ShowResult::kFailed); });
      if (resultCallback) resultCallback(ShowResult::kFailed);
    });
    return;
  }
  Placement& placement = state.placements[placementId];
  placement.isReady = false;
  state.showing = Showing{placementId, Now() + placement.fill.seconds, placement.fill,
                          std::move(resultCallback)};
  // Called for its effect alone: it makes sure the engine has the clock, which is what ends the
  // show.
  Engine::Current().GetSystem<AdSdkAClock>();
  MainThreadQueue::Post(
      [placementId] { Notify([&](AdSdkAListener& l) { l.OnAdsDidStart(placementId); }); });
}

bool AdSdkA::isShowing() { return TheState().showing.has_value(); }

const std::string& AdSdkA::showingPlacement() {
  // Gives the returned reference something to point at when nothing is showing. A reference to a
  // running show's placement holds only until that show ends.
  static const std::string kNone;
  return TheState().showing ? TheState().showing->placement : kNone;
}

float AdSdkA::retryDelaySeconds() { return TheState().retryDelaySeconds; }

void AdSdkA::SetRetryDelaySeconds(float seconds) { TheState().retryDelaySeconds = seconds; }

float AdSdkA::defaultShowSeconds() { return TheState().defaultShowSeconds; }

void AdSdkA::SetDefaultShowSeconds(float seconds) { TheState().defaultShowSeconds = seconds; }

}  // namespace engine
