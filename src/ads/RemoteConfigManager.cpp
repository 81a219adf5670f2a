#include "ads/RemoteConfigManager.h"

#include <utility>

#include "platform/core/Log.h"

namespace brine {

void RemoteConfigManager::Initialize(std::function<void()> completionCallback) {
  if (isInitialized) return;
  isInitialized = true;
  CompletionCallback = std::move(completionCallback);
  engine::Log::Write("RemoteConfig - No settings loaded this session; using default values.");
  PopulateDefaults();
  // Cleared before the call so the callback runs at most once even if it re-enters.
  std::function<void()> callback = std::move(CompletionCallback);
  CompletionCallback = nullptr;
  if (callback) callback();
}

void RemoteConfigManager::PopulateDefaults() {
  networkAAppId = defaultNetworkAAppId;
  networkAInterstitialId = defaultNetworkAInterstitialId;
  networkARewardedVideoId = defaultNetworkARewardedVideoId;
  networkBAppId = defaultNetworkBSdkKey;
  networkAInterstitialPriority = 1000;
  networkBInterstitialPriority = 500;
  networkARewardedVideoPriority = 1000;
  networkBRewardedVideoPriority = 500;
  isNetworkATestMode = false;
  privacyPolicyURL = defaultPrivacyPolicyURL;
  showStartingAd = false;
  runningClipVolume = 0.4f;
}

void RemoteConfigManager::ResetForTesting() {
  isInitialized = false;
  CompletionCallback = nullptr;
  networkAAppId.clear();
  networkAInterstitialId.clear();
  networkARewardedVideoId.clear();
  networkBAppId.clear();
  networkAInterstitialPriority = 1000;
  networkBInterstitialPriority = 500;
  networkARewardedVideoPriority = 1000;
  networkBRewardedVideoPriority = 500;
  isNetworkATestMode = false;
  privacyPolicyURL.clear();
  showStartingAd = true;
  runningClipVolume = 0.4f;
}

}  // namespace brine
