#pragma once
// Process-wide remote settings with built-in defaults, almost all of them for
// the ads.
//
// Contract:
// - Initialize runs once per process (later calls drop their callback) and
// needs a live engine:
//   it creates the persistent object "RemoteConfigManager", whose component
//   asks the remote configuration service for a fetch and listens for its
//   completion on the main thread.
// - The first completion that finds no keys at all only arms the component;
// every later one, and
//   any non-empty one, logs the configuration's origin, re-reads every setting
//   with its fallback and runs the pending callback once.
// - Until a configuration is applied the settings hold their pre-fetch values
// (ShowStartingAd
//   reads true then, false once an applied configuration lacks its key).
// - The built-in network identifiers and the privacy address are build
// settings; the SDK key is
//   a credential and is never logged.
#include <cstdint>
#include <functional>
#include <string>

#include "ads/AdNetworkKeys.h"
#include "platform/core/Engine.h"
#include "platform/services/RemoteConfigService.h"

namespace brine {

class RemoteConfigManager : public AdNetworkKeys {
 public:
  // The attribute records sent with a fetch; this game sends both empty.
  using UserAttributes = engine::UserAttributes;
  using AppAttributes = engine::AppAttributes;

  RemoteConfigManager();
  ~RemoteConfigManager() override;

  static void Initialize(std::function<void()> completionCallback);

  static const std::string& NetworkAAppId() { return networkAAppId; }
  static const std::string& NetworkAInterstitialId() { return networkAInterstitialId; }
  static const std::string& NetworkARewardedVideoId() { return networkARewardedVideoId; }
  static const std::string& NetworkBAppId() { return networkBAppId; }
  static int32_t NetworkAInterstitialPriority() { return networkAInterstitialPriority; }
  static int32_t NetworkBInterstitialPriority() { return networkBInterstitialPriority; }
  static int32_t NetworkARewardedVideoPriority() { return networkARewardedVideoPriority; }
  static int32_t NetworkBRewardedVideoPriority() { return networkBRewardedVideoPriority; }
  static bool IsNetworkATestMode() { return isNetworkATestMode; }
  static const std::string& PrivacyPolicyURL() { return privacyPolicyURL; }
  static bool ShowStartingAd() { return showStartingAd; }
  static float RunningClipVolume() { return runningClipVolume; }

  // The key scheme remote configurations are written against. String settings
  // carry the platform key in the middle ("UnityAds_Android_AppId"), priorities
  // at the end
  // ("Applovin_RewardedVideo_Priority_Android").
  static std::string GetPlatformKey();
  static std::string GetStringKey(const std::string& networkKey, const std::string& setting);
  static std::string GetAppId(const std::string& networkKey);
  static std::string GetInterstitialId(const std::string& networkKey);
  static std::string GetRewardedVideoId(const std::string& networkKey);
  static std::string GetInterstitialPriority(const std::string& networkKey);
  static std::string GetRewardedVideoPriority(const std::string& networkKey);
  static std::string GetShowStartingAdKey();

  // Build settings (kept out of the source: an SDK key is a credential). Initialize fills the ones
  // still empty from the environment variables below, so a build or a launcher can set them.
  static inline std::string defaultNetworkAAppId;
  static inline std::string defaultNetworkBSdkKey;
  static inline std::string defaultPrivacyPolicyURL;
  static constexpr const char* networkAAppIdVariable = "BRINE_NETWORK_A_APP_ID";
  static constexpr const char* networkBSdkKeyVariable = "BRINE_NETWORK_B_SDK_KEY";
  static constexpr const char* privacyPolicyURLVariable = "BRINE_PRIVACY_POLICY_URL";
  static constexpr const char* defaultNetworkAInterstitialId = "video";
  static constexpr const char* defaultNetworkARewardedVideoId = "rewardedVideo";
  static constexpr const char* runningClipVolumeKey = "runningClipVolume";

  static inline bool isInitialized = false;
  static inline std::function<void()> CompletionCallback;

  // Armed by the first completion that finds an empty configuration.
  bool hasCalledCallback = false;

  void ConfigManager_FetchCompleted(const engine::ConfigResponse& response);

  // Restores the state of a fresh process (the build settings stay). Every engine runs it as it
  // starts and ends (Engine::AddResetHook).
  static void ResetState();

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  static void PopulateValues();
  static void LoadBuildSettings();

  static inline std::string networkAAppId;
  static inline std::string networkAInterstitialId;
  static inline std::string networkARewardedVideoId;
  static inline std::string networkBAppId;
  static inline int32_t networkAInterstitialPriority = 1000;
  static inline int32_t networkBInterstitialPriority = 500;
  static inline int32_t networkARewardedVideoPriority = 1000;
  static inline int32_t networkBRewardedVideoPriority = 500;
  static inline bool isNetworkATestMode = false;
  static inline std::string privacyPolicyURL;
  static inline bool showStartingAd = true;
  static inline float runningClipVolume = 0.4f;

  // The service's handle of this component's subscription; 0 when none.
  int subscription = 0;
  // Set when a test reset leaves this component to be destroyed at the end of the frame: its
  // OnDestroy must not clear the callback of the configuration started after the reset.
  bool isRetired = false;
};

// A new engine is a fresh process for this store. Registered here rather than in the .cpp, so
// every program that can reach the store registers its reset, whatever the linker leaves out.
inline const bool kIsRemoteConfigManagerResetWithEngine =
    engine::Engine::AddResetHook(&RemoteConfigManager::ResetState);

}  // namespace brine
