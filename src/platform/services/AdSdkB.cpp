/*
 * Runs two fixed ad slots, an interstitial and a rewarded one, through a shared Load and Show, and
 * reports each step as a text sent to a named scene object. Load fills a slot or starts its retry
 * delay, Show uses up the fill and records the show, and AdSdkBClock ends it and sends the closing
 * events. One show at a time covers both slots, and the slots are passed around by address inside
 * the engine's State.
 */
#include "platform/services/AdSdkB.h"

#include <optional>
#include <utility>

#include "platform/core/Engine.h"
#include "platform/core/EngineSystem.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/net/HttpClient.h"
#include "platform/net/MainThreadQueue.h"
#include "platform/services/AdFill.h"
#include "platform/services/Services.h"

namespace engine {

namespace {

// One kind of ad: its backend path, the event texts for its steps, and its load state. The texts
// are bare pointers, so they must outlive the slot, as the string literals in State do.
struct Slot {
  Slot(const char* path, const char* loaded, const char* failed, const char* displayed,
       const char* hidden)
      : path(path), loaded(loaded), failed(failed), displayed(displayed), hidden(hidden) {}

  const char* path;
  const char* loaded;
  const char* failed;
  const char* displayed;
  const char* hidden;
  bool isReady = false;
  bool isLoading = false;
  double retryAfter = -1.0;
  AdFill fill;
};

struct Showing {
  // Points at one of the slots in State; the clock compares this address to tell which kind was
  // shown.
  Slot* slot;
  double endsAt;
  AdFill fill;
};

struct State : EngineSystem {
  float retryDelaySeconds = 30.0f;
  float defaultShowSeconds = 5.0f;
  std::string sdkKey;
  bool isInitialized = false;
  std::string receiver;
  Slot interstitial{"ads/b/interstitial.json", "LOADEDINTER", "LOADINTERFAILED", "DISPLAYEDINTER",
                    "HIDDENINTER"};
  Slot rewarded{"ads/b/rewarded.json", "LOADEDREWARDED", "LOADREWARDEDFAILED", "DISPLAYEDREWARDED",
                "HIDDENREWARDED"};
  std::optional<Showing> showing;
  std::vector<std::string> sentEvents;
};

State& TheState() { return Engine::Current().GetSystem<State>(); }

double Now() { return Time::realtimeSinceStartup(); }

void Send(const std::string& text) {
  State& state = TheState();
  // Recorded before the receiver is looked up, so sentEvents also holds texts that reached no
  // object.
  state.sentEvents.push_back(text);
  // Looked up by name at each send, so the receiver may be created or replaced after
  // SetEventReceiver.
  GameObject* receiver = state.receiver.empty() ? nullptr : GameObject::Find(state.receiver);
  if (receiver == nullptr) {
    Log::Write("AdSdkB - no receiver object \"" + state.receiver + "\" for " + text);
    return;
  }
  receiver->SendMessage(AdSdkB::kEventMethod, std::string(text),
                        SendMessageOptions::kDontRequireReceiver);
}

// Sends in a later frame of the same engine (the queue ends with it).
void SendLater(std::string text) {
  MainThreadQueue::Post([text = std::move(text)] { Send(text); });
}

class AdSdkBClock : public EngineSystem {
 public:
  int priority() const override { return -799; }
  void BeginFrame() override {
    State& state = TheState();
    if (!state.showing || Now() < state.showing->endsAt) return;
    // Cleared before sending, so a receiver that shows the next ad from one of these events is not
    // turned away.
    Showing done = std::move(*state.showing);
    state.showing.reset();
    // The reward goes out before the hidden event. An interstitial earns none, whatever its
    // approved field says.
    if (done.slot == &state.rewarded && done.fill.isApproved) Send("REWARDAPPROVEDINFO");
    Send(done.slot->hidden);
  }
};

void Load(Slot& slot) {
  State& state = TheState();
  if (!state.isInitialized) {
    Log::Write(std::string("AdSdkB - load of ") + slot.path + " before InitializeSdk ignored");
    return;
  }
  // After a failure at 50 s with a 30 s delay, loads of this slot are ignored until 80 s; the
  // other slot keeps its own time.
  if (slot.isReady || slot.isLoading || Now() < slot.retryAfter) return;
  slot.isLoading = true;
  Slot* target = &slot;
  // The common ending of the offline and network paths. It updates isLoading, retryAfter and
  // isReady before it sends, so a receiver that reacts at once, for example by loading again,
  // meets the new state.
  auto finish = [target](AdFill fill) {
    target->isLoading = false;
    if (!fill.isFilled) {
      target->retryAfter = Now() + TheState().retryDelaySeconds;
      Log::Write(std::string("AdSdkB - ") + target->path + ": " + fill.why);
      Send(target->failed);
      return;
    }
    target->isReady = true;
    target->fill = std::move(fill);
    Send(target->loaded);
  };
  if (!Services::isOnline()) {
    MainThreadQueue::Post([finish] {
      AdFill none;
      none.why = "no fill (offline)";
      finish(none);
    });
    return;
  }
  HttpClient::Get(Services::UrlFor(slot.path), [finish](const HttpRequest& request) {
    finish(AdFill::FromResponse(request, TheState().defaultShowSeconds));
  });
}

void Show(Slot& slot) {
  State& state = TheState();
  if (!state.isInitialized || !slot.isReady || state.showing) {
    Log::Write(std::string("AdSdkB - nothing to show for ") + slot.path);
    return;
  }
  slot.isReady = false;
  // Copies the fill, because the slot may be loaded again while this show runs.
  state.showing = Showing{&slot, Now() + slot.fill.seconds, slot.fill};
  // Makes sure the engine has the clock that will end this show.
  Engine::Current().GetSystem<AdSdkBClock>();
  SendLater(slot.displayed);
}

}  // namespace

void AdSdkB::SetSdkKey(const std::string& sdkKey) { TheState().sdkKey = sdkKey; }

void AdSdkB::InitializeSdk() {
  State& state = TheState();
  if (state.sdkKey.empty()) {
    Log::Write("AdSdkB - InitializeSdk refused: no SDK key");
    return;
  }
  state.isInitialized = true;
  Log::Write("AdSdkB - initialised with SDK key " + Services::Redact(state.sdkKey));
}

bool AdSdkB::isInitialized() { return TheState().isInitialized; }

// Keeps only the name; an empty one means there is no receiver.
void AdSdkB::SetEventReceiver(const std::string& objectName) { TheState().receiver = objectName; }

bool AdSdkB::HasPreloadedInterstitial() {
  return TheState().isInitialized && TheState().interstitial.isReady;
}

void AdSdkB::PreloadInterstitial() { Load(TheState().interstitial); }

void AdSdkB::ShowInterstitial() { Show(TheState().interstitial); }

bool AdSdkB::IsRewardedVideoReady() {
  return TheState().isInitialized && TheState().rewarded.isReady;
}

void AdSdkB::LoadRewardedVideo() { Load(TheState().rewarded); }

void AdSdkB::ShowRewardedVideo() { Show(TheState().rewarded); }

bool AdSdkB::isShowing() { return TheState().showing.has_value(); }

const std::vector<std::string>& AdSdkB::sentEvents() { return TheState().sentEvents; }

float AdSdkB::retryDelaySeconds() { return TheState().retryDelaySeconds; }

void AdSdkB::SetRetryDelaySeconds(float seconds) { TheState().retryDelaySeconds = seconds; }

float AdSdkB::defaultShowSeconds() { return TheState().defaultShowSeconds; }

void AdSdkB::SetDefaultShowSeconds(float seconds) { TheState().defaultShowSeconds = seconds; }

}  // namespace engine
