#include "ads/AdsManager.h"

#include <memory>
#include <utility>

#include "platform/core/Log.h"
#include "platform/storage/PlayerPrefs.h"

namespace brine {

namespace {

// Owner of the facade until it moves onto its own persistent scene object.
std::unique_ptr<AdsManager>& Facade() {
  static std::unique_ptr<AdsManager> facade;
  return facade;
}

}  // namespace

void AdsManager::Initialize(bool adsAllowed, const std::string& networkAAppId,
                            const std::string& networkAInterstitialId,
                            const std::string& networkARewardedVideoId,
                            const std::string& networkBSdkKey, int32_t networkAInterstitialPriority,
                            int32_t networkBInterstitialPriority,
                            int32_t networkARewardedVideoPriority,
                            int32_t networkBRewardedVideoPriority, bool isNetworkATestMode,
                            bool showAdOnLaunch) {
  if (!adsAllowed || instance != nullptr) return;
  Facade() = std::make_unique<AdsManager>();
  instance = Facade().get();
  instance->areAdsRemoved = AreAdsRemoved();
  if (instance->areAdsRemoved) return;
  instance->networkAAppId = networkAAppId;
  instance->networkAInterstitialId = networkAInterstitialId;
  instance->networkARewardedVideoId = networkARewardedVideoId;
  instance->networkBSdkKey = networkBSdkKey;
  instance->networkAInterstitialPriority = networkAInterstitialPriority;
  instance->networkBInterstitialPriority = networkBInterstitialPriority;
  instance->networkARewardedVideoPriority = networkARewardedVideoPriority;
  instance->networkBRewardedVideoPriority = networkBRewardedVideoPriority;
  instance->isNetworkATestMode = isNetworkATestMode;
  instance->showAdOnLaunch = showAdOnLaunch;
  engine::Log::Write(std::string("AdsManager - UnityAds TestMode= ") +
                     (isNetworkATestMode ? "True" : "False"));
}

bool AdsManager::AreAdsRemoved() { return engine::PlayerPrefs::HasKey(adsRemovedKey); }

bool AdsManager::ShowInterstitial() {
  if (instance == nullptr || instance->areAdsRemoved) return false;
  // The network selection joins here with the networks themselves.
  return false;
}

bool AdsManager::IsRewardedVideoAvailable() {
  if (instance == nullptr) return false;
  // The networks' readiness joins here with the networks themselves.
  return false;
}

bool AdsManager::ShowRewardedVideo(std::function<void(bool)> Callback) {
  if (instance == nullptr || !IsRewardedVideoAvailable()) return false;
  instance->RewardedVideoCallback = std::move(Callback);
  return false;
}

void AdsManager::ResetForTesting() {
  instance = nullptr;
  Facade().reset();
}

}  // namespace brine
