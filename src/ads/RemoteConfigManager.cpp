/*
 * Fetches the remote settings once per process and copies them into static fields that other code
 * reads through the header's getters. Initialize stores the callback and creates a persistent
 * object; its component requests the fetch and listens for the completion. The completion handler
 * refreshes the fields first and runs the callback second, so the callback already sees the
 * applied values. ResetState puts the fields back and retires the component so that Initialize can
 * run again.
 */
#include "ads/RemoteConfigManager.h"

#include <cstdlib>
#include <utility>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/services/RuntimeConfig.h"

namespace brine {

RemoteConfigManager::RemoteConfigManager() = default;
RemoteConfigManager::~RemoteConfigManager() = default;

void RemoteConfigManager::Initialize(std::function<void()> completionCallback) {
  if (isInitialized) return;
  if (engine::Engine::TryCurrent() == nullptr) {
    engine::Log::Write("RemoteConfig - no engine is running; the fetch is not started");
    return;
  }
  // Set only after the engine test, so a call made with no engine running does not use up the
  // single initialization. The callback and build settings are in place before the component that
  // starts the fetch exists.
  isInitialized = true;
  CompletionCallback = std::move(completionCallback);
  LoadBuildSettings();
  engine::GameObject* object = engine::GameObject::Create("RemoteConfigManager");
  object->AddComponent<RemoteConfigManager>();
  engine::Object::DontDestroyOnLoad(object);
}

// A value assigned before Initialize wins over the environment. The null test matters because
// getenv returns null for an unset variable, and a std::string cannot be assigned from null.
void RemoteConfigManager::LoadBuildSettings() {
  auto fill = [](std::string& setting, const char* variable) {
    const char* value = std::getenv(variable);
    if (setting.empty() && value != nullptr) setting = value;
  };
  fill(defaultNetworkAAppId, networkAAppIdVariable);
  fill(defaultNetworkBSdkKey, networkBSdkKeyVariable);
  fill(defaultPrivacyPolicyURL, privacyPolicyURLVariable);
}

void RemoteConfigManager::Awake() {
  engine::RemoteConfigService::FetchConfigs(UserAttributes{}, AppAttributes{});
  // The completion comes in a later frame, so subscribing after the request
  // misses nothing.
  subscription = engine::RemoteConfigService::AddFetchCompletedHandler(
      [this](const engine::ConfigResponse& response) { ConfigManager_FetchCompleted(response); });
}

void RemoteConfigManager::OnDestroy() {
  // The handler captures this component, so it has to be unsubscribed before the component goes
  // away.
  if (subscription != 0) engine::RemoteConfigService::RemoveFetchCompletedHandler(subscription);
  subscription = 0;
  if (!isRetired) CompletionCallback = nullptr;
}

void RemoteConfigManager::ConfigManager_FetchCompleted(const engine::ConfigResponse& response) {
  // The flag belongs to the component and is set nowhere else, so an empty completion is passed
  // over once even when a non-empty one came before it. The pending callback stays stored
  // meanwhile.
  if (engine::RemoteConfigService::appConfig().GetKeys().empty() && !hasCalledCallback) {
    hasCalledCallback = true;
    return;
  }
  // The origin affects only the log text; an unlisted value logs nothing and the settings are
  // still applied.
  switch (static_cast<int>(response.requestOrigin)) {
    case 2:
      engine::Log::Write(
          "RemoteConfig - New settings loaded this session; "
          "update values accordingly.");
      break;
    case 1:
      engine::Log::Write(
          "RemoteConfig - No settings loaded this session; using "
          "cached values from a previous "
          "session.");
      break;
    case 0:
      engine::Log::Write(
          "RemoteConfig - No settings loaded this session; using "
          "default values.");
      break;
    default:
      break;
  }
  PopulateValues();
  // Cleared before the call so the callback runs at most once even if it
  // re-enters.
  std::function<void()> callback = std::move(CompletionCallback);
  // A moved-from std::function has an unspecified state, so it is emptied explicitly. A later
  // completion then refreshes the settings without calling anything.
  CompletionCallback = nullptr;
  if (callback) callback();
}

void RemoteConfigManager::PopulateValues() {
  const engine::RuntimeConfig& config = engine::RemoteConfigService::appConfig();
  networkAAppId = config.GetString(GetAppId(networkAId), defaultNetworkAAppId);
  networkAInterstitialId =
      config.GetString(GetInterstitialId(networkAId), defaultNetworkAInterstitialId);
  networkARewardedVideoId =
      config.GetString(GetRewardedVideoId(networkAId), defaultNetworkARewardedVideoId);
  // The fallback is the SDK key, so this field must stay out of the logs like the key itself.
  networkBAppId = config.GetString(GetAppId(networkBId), defaultNetworkBSdkKey);
  // The ads try the higher priority first, so the fallbacks put network A (1000) before network B
  // (500). A configured 2000 for network B alone would reverse that.
  networkAInterstitialPriority = config.GetInt(GetInterstitialPriority(networkAId), 1000);
  networkBInterstitialPriority = config.GetInt(GetInterstitialPriority(networkBId), 500);
  networkARewardedVideoPriority = config.GetInt(GetRewardedVideoPriority(networkAId), 1000);
  networkBRewardedVideoPriority = config.GetInt(GetRewardedVideoPriority(networkBId), 500);
  isNetworkATestMode = config.GetBool("UnityAds_TestMode", false);
  privacyPolicyURL = config.GetString("Privacy_Policy_URL", defaultPrivacyPolicyURL);
  showStartingAd = config.GetBool(GetShowStartingAdKey(), false);
  runningClipVolume = config.GetFloat(runningClipVolumeKey, 0.4f);
}

std::string RemoteConfigManager::GetPlatformKey() { return "Android"; }

// For example, "UnityAds" and "Interstitial_Id" give "UnityAds_Android_Interstitial_Id".
std::string RemoteConfigManager::GetStringKey(const std::string& networkKey,
                                              const std::string& setting) {
  return networkKey + "_" + GetPlatformKey() + "_" + setting;
}

std::string RemoteConfigManager::GetAppId(const std::string& networkKey) {
  return GetStringKey(networkKey, "AppId");
}

std::string RemoteConfigManager::GetInterstitialId(const std::string& networkKey) {
  return GetStringKey(networkKey, "Interstitial_Id");
}

std::string RemoteConfigManager::GetRewardedVideoId(const std::string& networkKey) {
  return GetStringKey(networkKey, "RewardedVideo_Id");
}

// Built without GetStringKey because the platform comes last here: "UnityAds" gives
// "UnityAds_Interstitial_Priority_Android". A key spelled differently from the configuration would
// quietly yield the fallback.
std::string RemoteConfigManager::GetInterstitialPriority(const std::string& networkKey) {
  return networkKey + "_Interstitial_Priority_" + GetPlatformKey();
}

std::string RemoteConfigManager::GetRewardedVideoPriority(const std::string& networkKey) {
  return networkKey + "_RewardedVideo_Priority_" + GetPlatformKey();
}

std::string RemoteConfigManager::GetShowStartingAdKey() {
  return "ShowStartingAd_" + GetPlatformKey();
}

void RemoteConfigManager::ResetState() {
  // The lookup needs a live engine; without one only the static fields are reset.
  engine::GameObject* object =
      engine::Engine::TryCurrent() ? engine::GameObject::Find("RemoteConfigManager") : nullptr;
  if (RemoteConfigManager* component =
          object ? object->GetComponent<RemoteConfigManager>() : nullptr) {
    component->isRetired = true;
    engine::Object::Destroy(object);
  }
  // These values repeat the initializers in the header, so a changed default has to be changed in
  // both places.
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
