/*
 * Puts two ad networks behind one facade that picks, for each request, the available network with
 * the highest priority. Initialize creates the component behind instance, copies the settings into
 * it, builds one adsData record per network and requests the first ads. Show and availability
 * calls go through instance to FirstAvailable, which walks the sorted records and asks their
 * delegates. Network callbacks then log, reload after an ad is finished or hidden, pass reward
 * results to RewardedVideoCallback and may start the launch ad. OnDestroy drops the listener, the
 * callback and the records.
 */
#include "ads/AdsManager.h"

#include <algorithm>
#include <utility>

#include "platform/core/Application.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/services/AdSdkA.h"
#include "platform/services/AdSdkB.h"
#include "platform/storage/PlayerPrefs.h"

namespace brine {

namespace {

int32_t PriorityOf(const AdsManager::AdsData& record, bool isInterstitial) {
  return isInterstitial ? record.InterstitialPriority : record.RewardedVideoPriority;
}

}  // namespace

AdsManager::AdsManager() {
  // Both handlers are registered under message names, so these names must match what the senders
  // use.
  RegisterMethod(engine::AdSdkB::kEventMethod, &AdsManager::OnNetworkBEvent);
  RegisterMethod(engine::Application::kPauseMessage, &AdsManager::OnApplicationPause);
}

AdsManager::~AdsManager() = default;

void AdsManager::Initialize(bool adsAllowed, const std::string& networkAAppId,
                            const std::string& networkAInterstitialId,
                            const std::string& networkARewardedVideoId,
                            const std::string& networkBSdkKey, int32_t networkAInterstitialPriority,
                            int32_t networkBInterstitialPriority,
                            int32_t networkARewardedVideoPriority,
                            int32_t networkBRewardedVideoPriority, bool isNetworkATestMode,
                            bool showAdOnLaunch) {
  // A repeated call while a facade exists changes nothing, so the first settings stay in force.
  if (!adsAllowed || instance) return;
  if (engine::Engine::TryCurrent() == nullptr) {
    engine::Log::Write("AdsManager - no engine is running; ads are not started");
    return;
  }
  engine::GameObject* object = engine::GameObject::Create("AdsManager");
  AdsManager* facade = object->AddComponent<AdsManager>();
  // Set before the marker check: with ads removed the facade still exists, but its adsData stays
  // empty and no network is started.
  instance = facade;
  facade->areAdsRemoved = AreAdsRemoved();
  if (facade->areAdsRemoved) return;
  facade->networkAAppId = networkAAppId;
  facade->networkAInterstitialId = networkAInterstitialId;
  facade->networkARewardedVideoId = networkARewardedVideoId;
  facade->networkBSdkKey = networkBSdkKey;
  facade->networkAInterstitialPriority = networkAInterstitialPriority;
  facade->networkBInterstitialPriority = networkBInterstitialPriority;
  facade->networkARewardedVideoPriority = networkARewardedVideoPriority;
  facade->networkBRewardedVideoPriority = networkBRewardedVideoPriority;
  facade->isNetworkATestMode = isNetworkATestMode;
  facade->showAdOnLaunch = showAdOnLaunch;
  facade->areAdsRemoved = false;
  engine::Object::DontDestroyOnLoad(object);
  // The fields must be filled by now, because the records copy the priorities and the networks
  // take their keys from them.
  facade->InitializeAdNetworks();
  facade->CacheInterstitial();
  facade->CacheRewardedVideo();
}

void AdsManager::InitializeAdNetworks() {
  // The record is filled by position. Rewarded availability comes before interstitial
  // availability, while the show delegates come in the opposite order; a swapped pair would still
  // compile. The lambdas hold this, so the records must not outlive the facade.
  adsData.push_back({networkAId, networkAInterstitialPriority, networkARewardedVideoPriority,
                     [this] { return IsNetworkARewardedVideoAvailable(); },
                     [this] { return IsNetworkAInterstitialAvailable(); },
                     [this] { return ShowNetworkAInterstitial(); },
                     [this] { return ShowNetworkARewardedVideo(); }});
  adsData.push_back({networkBId, networkBInterstitialPriority, networkBRewardedVideoPriority,
                     [this] { return IsNetworkBRewardedVideoAvailable(); },
                     [this] { return IsNetworkBInterstitialAvailable(); },
                     [this] { return ShowNetworkBInterstitial(); },
                     [this] { return ShowNetworkBRewardedVideo(); }});
  engine::AdSdkB::SetSdkKey(networkBSdkKey);
  engine::AdSdkB::InitializeSdk();
  // Network B addresses its receiver by object name, while network A is given a pointer to this
  // listener.
  engine::AdSdkB::SetEventReceiver(gameObject()->name());
  // Registered before Initialize, so a callback that arrives during initialization already finds
  // its listener.
  engine::AdSdkA::AddListener(this);
  engine::AdSdkA::Initialize(networkAAppId, isNetworkATestMode);
  engine::Log::Write(std::string("AdsManager - UnityAds TestMode= ") +
                     (isNetworkATestMode ? "True" : "False"));
}

// Only the presence of the key counts, so a stored value of 0 also means that ads are removed.
bool AdsManager::AreAdsRemoved() { return engine::PlayerPrefs::HasKey(adsRemovedKey); }

// Keeps the records with a priority of 0 or more and sorts them from highest to lowest. With A at
// 1 and B at 2 the order is B, A; with A at 0 and B at -1 only A remains. The pointers lead into
// adsData and become invalid when that list is changed.
std::vector<const AdsManager::AdsData*> AdsManager::Selection(AdKind kind) const {
  const bool isInterstitial = kind == AdKind::kInterstitial;
  std::vector<const AdsData*> ordered;
  for (const AdsData& record : adsData) {
    if (PriorityOf(record, isInterstitial) >= 0) ordered.push_back(&record);
  }
  // Stable, so equal priorities keep list order and network A is tried first.
  std::stable_sort(ordered.begin(), ordered.end(), [isInterstitial](auto* a, auto* b) {
    return PriorityOf(*a, isInterstitial) > PriorityOf(*b, isInterstitial);
  });
  return ordered;
}

// Returns the first record in priority order whose network has an ad now, or null when none has. A
// lower priority thus serves as the fallback, and an empty delegate counts as not available.
const AdsManager::AdsData* AdsManager::FirstAvailable(AdKind kind) const {
  for (const AdsData* record : Selection(kind)) {
    const AdInteractionDelegate& isAvailable = kind == AdKind::kInterstitial
                                                   ? record->IsInterstitialAdAvailable
                                                   : record->IsRewardedVideoAdAvailable;
    if (isAvailable && isAvailable()) return record;
  }
  return nullptr;
}

bool AdsManager::ShowInterstitial() {
  if (!instance || instance->areAdsRemoved) return false;
  const AdsData* record = instance->FirstAvailable(AdKind::kInterstitial);
  if (record == nullptr) return false;
  // The request reached a network; whether it could show at once does not
  // change the answer.
  record->ShowInterstitialAd();
  return true;
}

bool AdsManager::IsInterstitialAvailable() {
  if (!instance || instance->areAdsRemoved) return false;
  return instance->FirstAvailable(AdKind::kInterstitial) != nullptr;
}

// Does not look at areAdsRemoved itself. If the marker was present at Initialize, adsData is empty
// and the answer is still false.
bool AdsManager::IsRewardedVideoAvailable() {
  if (!instance) return false;
  return instance->FirstAvailable(AdKind::kRewardedVideo) != nullptr;
}

bool AdsManager::ShowRewardedVideo(std::function<void(bool)> Callback) {
  if (!instance || !IsRewardedVideoAvailable()) return false;
  // Stored only after the availability check, so a refused request leaves the earlier callback in
  // place. It must be set before the show call, because the finish handlers read it from this
  // field.
  instance->RewardedVideoCallback = std::move(Callback);
  const AdsData* record = instance->FirstAvailable(AdKind::kRewardedVideo);
  if (record == nullptr) return false;
  record->ShowRewardedVideoAd();
  return true;
}

bool AdsManager::IsNetworkAInterstitialAvailable() {
  return engine::AdSdkA::IsReady(networkAInterstitialId);
}

// Checks readiness again at the moment of showing; if the ad is gone, it requests a new one and
// returns false. The other three show methods follow the same pattern.
bool AdsManager::ShowNetworkAInterstitial() {
  if (!IsNetworkAInterstitialAvailable()) {
    CacheInterstitial();
    return false;
  }
  engine::AdSdkA::Show(networkAInterstitialId);
  return true;
}

bool AdsManager::IsNetworkARewardedVideoAvailable() {
  return engine::AdSdkA::IsReady(networkARewardedVideoId);
}

bool AdsManager::ShowNetworkARewardedVideo() {
  if (!IsNetworkARewardedVideoAvailable()) {
    CacheRewardedVideo();
    return false;
  }
  engine::AdSdkA::Show(networkARewardedVideoId);
  return true;
}

bool AdsManager::IsNetworkBInterstitialAvailable() {
  return engine::AdSdkB::HasPreloadedInterstitial();
}

bool AdsManager::ShowNetworkBInterstitial() {
  if (!IsNetworkBInterstitialAvailable()) {
    CacheInterstitial();
    return false;
  }
  engine::AdSdkB::ShowInterstitial();
  return true;
}

bool AdsManager::IsNetworkBRewardedVideoAvailable() {
  return engine::AdSdkB::IsRewardedVideoReady();
}

bool AdsManager::ShowNetworkBRewardedVideo() {
  if (!IsNetworkBRewardedVideoAvailable()) {
    CacheRewardedVideo();
    return false;
  }
  engine::AdSdkB::ShowRewardedVideo();
  return true;
}

// Asks each network separately and loads only what is missing, so repeated calls do not request an
// ad that is already waiting.
void AdsManager::CacheInterstitial() {
  if (!engine::AdSdkB::HasPreloadedInterstitial()) engine::AdSdkB::PreloadInterstitial();
  if (!engine::AdSdkA::IsReady(networkAInterstitialId))
    engine::AdSdkA::Load(networkAInterstitialId);
}

void AdsManager::CacheRewardedVideo() {
  if (!engine::AdSdkB::IsRewardedVideoReady()) engine::AdSdkB::LoadRewardedVideo();
  if (!engine::AdSdkA::IsReady(networkARewardedVideoId))
    engine::AdSdkA::Load(networkARewardedVideoId);
}

// Runs on every ready event of network A and on network B's interstitial load. The flag is cleared
// only when a show request went out: if just a rewarded video is ready, ShowInterstitial returns
// false and a later event tries again.
void AdsManager::CheckToShowStartingAd() {
  if (areAdsRemoved || !showAdOnLaunch) return;
  engine::Log::Write("Show Starting Ad");
  if (ShowInterstitial()) showAdOnLaunch = false;
}

void AdsManager::OnNetworkAReady(const std::string& placementId) {
  engine::Log::Write("Unity Ads - " + placementId + " is Ready");
  CheckToShowStartingAd();
}

void AdsManager::OnNetworkAError(const std::string& message) {
  engine::Log::Write("Unity Ads - error message= " + message);
  CacheRewardedVideo();
}

void AdsManager::OnNetworkAStart(const std::string& placementId) {
  engine::Log::Write("Unity Ads - did start " + placementId);
}

void AdsManager::OnNetworkAFinish(const std::string& placementId, int result) {
  // A callback has no readable text form here; its presence is what a reader of
  // the log needs.
  engine::Log::Write("Unity Ads - did finish " + placementId +
                     " callback= " + (RewardedVideoCallback ? "set" : ""));
  // Checked first, so a placement serving both kinds counts as the rewarded
  // one.
  if (placementId == networkARewardedVideoId) {
    // The callback runs before the reload, so the next video is requested once the result has been
    // delivered.
    HandleNetworkAShowResult(result);
    CacheRewardedVideo();
  } else if (placementId == networkAInterstitialId) {
    CacheInterstitial();
  }
}

// Passes true for result 2 and false for 0 or 1; any other value returns without calling the
// callback.
void AdsManager::HandleNetworkAShowResult(int result) {
  if (result != 0 && result != 1 && result != 2) return;
  // Copied so a callback that starts the next request cannot destroy itself
  // while running.
  std::function<void(bool)> callback = RewardedVideoCallback;
  if (callback) callback(result == 2);
}

// Sorts network B's events by their text, and the first match wins. Most names are searched as
// substrings, so extra text around them is accepted, but LOADINTERFAILED must match exactly. Text
// that matches nothing is ignored without a log line.
void AdsManager::OnNetworkBEvent(const std::string& eventText) {
  auto contains = [&eventText](const char* text) {
    return eventText.find(text) != std::string::npos;
  };
  if (contains("DISPLAYEDINTER")) {
    engine::Log::Write("Applovin - Ad Shown");
  } else if (contains("HIDDENINTER")) {
    engine::Log::Write("Applovin - Ad Hidden");
    CacheInterstitial();
  } else if (contains("LOADEDINTER")) {
    engine::Log::Write("Applovin - Ad Loaded");
    CheckToShowStartingAd();
  } else if (eventText == "LOADINTERFAILED") {
    engine::Log::Write("Applovin - Ad Failed to Load");
    CacheInterstitial();
  } else if (contains("REWARDAPPROVEDINFO")) {
    engine::Log::Write("Applovin - Rewarded Video success");
    // Copied for the same reason as in HandleNetworkAShowResult: the callback may replace the
    // stored one while it runs.
    std::function<void(bool)> callback = RewardedVideoCallback;
    if (callback) callback(true);
  } else if (contains("LOADEDREWARDED")) {
    engine::Log::Write("Applovin - Rewarded Video Loaded");
  } else if (contains("LOADREWARDEDFAILED")) {
    engine::Log::Write("Applovin - Rewarded Video Failed to Load");
    CacheRewardedVideo();
  } else if (contains("HIDDENREWARDED")) {
    engine::Log::Write("Applovin - Rewarded Video Hidden");
    CacheRewardedVideo();
  }
}

// Acts on the return from a pause, when paused is false, and requests whichever ads are no longer
// ready.
void AdsManager::OnApplicationPause(bool paused) {
  // With the marker present no network was set up, so there is nothing to
  // reload.
  if (paused || areAdsRemoved) return;
  CacheInterstitial();
  CacheRewardedVideo();
}

void AdsManager::OnDestroy() {
  // Network A was given this pointer in InitializeAdNetworks, so it must be withdrawn before the
  // component goes away.
  engine::AdSdkA::RemoveListener(this);
  RewardedVideoCallback = nullptr;
  adsData.clear();
}

void AdsManager::ResetState() {
  // The object is reached through instance, so it has to be destroyed before instance is reset.
  // With no facade only the reset runs, and a later Initialize can create a new one.
  if (AdsManager* facade = instance) engine::Object::Destroy(facade->gameObject());
  instance.reset();
}

}  // namespace brine
