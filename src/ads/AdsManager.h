#pragma once
// The single facade through which the game shows advertisements, driving two ad
// SDKs side by side and choosing between them by priorities from the remote
// configuration.
//
// Contract:
// - Initialize runs once per process, from the remote configuration's
// completion. With ads not
//   allowed no facade exists and every query answers false. With the
//   ads-removed marker present the facade exists but sets up no network, its
//   object ends with its scene, and it answers false from then on.
// - Otherwise the facade lives on a persistent object named "AdsManager" and
// every request walks
//   the networks by priority, highest first (ties keep network A first); a
//   negative priority leaves a network out for that ad type.
// - SDK reports arrive on the main thread (the SDK stand-ins drain them at the
// start of a frame)
//   and are logged with fixed texts; credentials are never logged.
// - RewardedVideoCallback hears true when the reward is earned. It is not
// cleared after use; the
//   next request replaces it and destroying the facade clears it.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "ads/AdNetworkKeys.h"
#include "platform/core/Engine.h"
#include "platform/core/Ref.h"
#include "platform/services/AdSdkAListener.h"

namespace brine {

class AdsManager : public AdNetworkKeys, public engine::AdSdkAListener {
 public:
  // An availability test or a show request of one network; show requests answer
  // whether the network could show at once.
  using AdInteractionDelegate = std::function<bool()>;

  // One record per network, network A first.
  struct AdsData {
    std::string AdNetworkKey;
    int32_t InterstitialPriority = 0;
    int32_t RewardedVideoPriority = 0;
    AdInteractionDelegate IsRewardedVideoAdAvailable;
    AdInteractionDelegate IsInterstitialAdAvailable;
    AdInteractionDelegate ShowInterstitialAd;
    AdInteractionDelegate ShowRewardedVideoAd;
  };

  AdsManager();
  ~AdsManager() override;

  static void Initialize(bool adsAllowed, const std::string& networkAAppId,
                         const std::string& networkAInterstitialId,
                         const std::string& networkARewardedVideoId,
                         const std::string& networkBSdkKey, int32_t networkAInterstitialPriority,
                         int32_t networkBInterstitialPriority,
                         int32_t networkARewardedVideoPriority,
                         int32_t networkBRewardedVideoPriority, bool isNetworkATestMode,
                         bool showAdOnLaunch);
  // True when a network was asked to show an interstitial.
  static bool ShowInterstitial();
  static bool IsInterstitialAvailable();
  static bool IsRewardedVideoAvailable();
  // True when a network was asked to show a rewarded video. With none available
  // the callback is neither stored nor called.
  static bool ShowRewardedVideo(std::function<void(bool)> Callback);
  // Presence of the ads-removed marker; its value is never read.
  static bool AreAdsRemoved();

  // SDK A's reports, as the SDK raises them; each forwards to the facade's own
  // handler below.
  void OnAdsReady(const std::string& placementId) override { OnNetworkAReady(placementId); }
  void OnAdsDidError(const std::string& message) override { OnNetworkAError(message); }
  void OnAdsDidStart(const std::string& placementId) override { OnNetworkAStart(placementId); }
  void OnAdsDidFinish(const std::string& placementId, engine::ShowResult result) override {
    OnNetworkAFinish(placementId, static_cast<int>(result));
  }

  void OnNetworkAReady(const std::string& placementId);
  void OnNetworkAError(const std::string& message);
  void OnNetworkAStart(const std::string& placementId);
  // result: 0 failed, 1 skipped, 2 finished.
  void OnNetworkAFinish(const std::string& placementId, int result);
  // SDK B's event texts, sent by name to this object.
  void OnNetworkBEvent(const std::string& eventText);
  // paused false: the app came back from the background.
  void OnApplicationPause(bool paused);

  void CacheInterstitial();
  void CacheRewardedVideo();
  void CheckToShowStartingAd();

  bool IsNetworkAInterstitialAvailable();
  bool ShowNetworkAInterstitial();
  bool IsNetworkARewardedVideoAvailable();
  bool ShowNetworkARewardedVideo();
  bool IsNetworkBInterstitialAvailable();
  bool ShowNetworkBInterstitial();
  bool IsNetworkBRewardedVideoAvailable();
  bool ShowNetworkBRewardedVideo();

  // The one facade; reads as none until Initialize (with ads allowed) and once
  // its object is gone.
  static inline engine::Ref<AdsManager> instance;
  static constexpr const char* adsRemovedKey = "Brine_Are_Ads_Removed";

  std::function<void(bool)> RewardedVideoCallback;
  std::string networkAAppId;
  std::string networkAInterstitialId;
  std::string networkARewardedVideoId;
  // A credential: kept for the SDK, never logged.
  std::string networkBSdkKey;
  int32_t networkAInterstitialPriority = 0;
  int32_t networkARewardedVideoPriority = 0;
  int32_t networkBInterstitialPriority = 0;
  int32_t networkBRewardedVideoPriority = 0;
  bool isNetworkATestMode = false;
  std::vector<AdsData> adsData;
  bool areAdsRemoved = false;
  // The starting ad is still due; only ever goes from true to false.
  bool showAdOnLaunch = false;

  // Drops the facade and its object, as a fresh process. Every engine runs it as it starts and
  // ends (Engine::AddResetHook).
  static void ResetState();

 protected:
  void OnDestroy() override;

 private:
  enum class AdKind { kInterstitial, kRewardedVideo };

  void InitializeAdNetworks();
  void HandleNetworkAShowResult(int result);
  // The records to try for kind, highest priority first, negative priorities
  // left out.
  std::vector<const AdsData*> Selection(AdKind kind) const;
  // The first record of the selection whose availability answers true, or none.
  const AdsData* FirstAvailable(AdKind kind) const;
};

// A new engine is a fresh process for this store. Registered here rather than in the .cpp, so
// every program that can reach the store registers its reset, whatever the linker leaves out.
inline const bool kIsAdsManagerResetWithEngine =
    engine::Engine::AddResetHook(&AdsManager::ResetState);

}  // namespace brine
