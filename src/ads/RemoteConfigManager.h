#pragma once
// Process-wide remote settings with built-in defaults, almost all of them for the ads.
//
// Contract:
// - Initialize runs once per process; later calls drop their callback.
// - For now there is no remote service behind it: Initialize applies the built-in defaults at
//   once, as a configuration that holds none of the keys would, and then runs the callback once.
// - The built-in network identifiers and the privacy address are build settings; they are empty
//   until the application sets them.
#include <cstdint>
#include <functional>
#include <string>

namespace brine {

class RemoteConfigManager {
 public:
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
  // True until a configuration has been applied; false when an applied one lacks the key.
  static bool ShowStartingAd() { return showStartingAd; }
  static float RunningClipVolume() { return runningClipVolume; }

  // Build settings (kept out of the source: an SDK key is a credential).
  static inline std::string defaultNetworkAAppId;
  static inline std::string defaultNetworkBSdkKey;
  static inline std::string defaultPrivacyPolicyURL;
  static constexpr const char* defaultNetworkAInterstitialId = "video";
  static constexpr const char* defaultNetworkARewardedVideoId = "rewardedVideo";
  static constexpr const char* runningClipVolumeKey = "runningClipVolume";

  static inline bool isInitialized = false;
  static inline std::function<void()> CompletionCallback;

  // Restores the state of a fresh process, for tests that start the configuration again.
  static void ResetForTesting();

 private:
  static void PopulateDefaults();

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
};

}  // namespace brine
