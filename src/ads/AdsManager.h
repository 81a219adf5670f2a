#pragma once
// The facade through which the game shows advertisements.
//
// Contract (this stage): Initialize keeps the identifiers and priorities it is given and logs
// the test-mode line; no advertising network is driven yet, so nothing is ever shown. With ads
// not allowed, or called a second time, Initialize does nothing. The ads-removed marker is the
// presence of adsRemovedKey in the preference store.
#include <cstdint>
#include <functional>
#include <string>

namespace brine {

class AdsManager {
 public:
  static void Initialize(bool adsAllowed, const std::string& networkAAppId,
                         const std::string& networkAInterstitialId,
                         const std::string& networkARewardedVideoId,
                         const std::string& networkBSdkKey, int32_t networkAInterstitialPriority,
                         int32_t networkBInterstitialPriority,
                         int32_t networkARewardedVideoPriority,
                         int32_t networkBRewardedVideoPriority, bool isNetworkATestMode,
                         bool showAdOnLaunch);
  // Presence of the ads-removed marker.
  static bool AreAdsRemoved();
  // True when a network was asked to show an interstitial. No network is driven yet, so this
  // answers false: without a facade, with ads removed, or with no interstitial available.
  static bool ShowInterstitial();
  // No network is driven yet, so no rewarded video is ever ready: false.
  static bool IsRewardedVideoAvailable();
  // True when a network was asked to show a rewarded video; Callback then hears true when the
  // reward is earned. With no video available it answers false and Callback is neither stored
  // nor called, which the menu reads as "not watched".
  static bool ShowRewardedVideo(std::function<void(bool)> Callback);

  // The one facade; none until Initialize with ads allowed.
  static inline AdsManager* instance = nullptr;
  static constexpr const char* adsRemovedKey = "Brine_Are_Ads_Removed";

  // Completion of the last rewarded video request that reached a network.
  std::function<void(bool)> RewardedVideoCallback;

  std::string networkAAppId;
  std::string networkAInterstitialId;
  std::string networkARewardedVideoId;
  std::string networkBSdkKey;
  int32_t networkAInterstitialPriority = 0;
  int32_t networkARewardedVideoPriority = 0;
  int32_t networkBInterstitialPriority = 0;
  int32_t networkBRewardedVideoPriority = 0;
  bool isNetworkATestMode = false;
  bool areAdsRemoved = false;
  // The starting ad is still due.
  bool showAdOnLaunch = false;

  // Drops the facade, for tests that start the ads again.
  static void ResetForTesting();
};

}  // namespace brine
