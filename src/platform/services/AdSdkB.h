#pragma once
// Stand-in of advertising SDK B: one interstitial and one rewarded video, no placements, and
// reports as event texts sent by name to a scene object.
// Contract:
// - SetSdkKey, then InitializeSdk (refused and logged with no key); the key is a credential and
//   is logged redacted only. SetEventReceiver names the object whose components get the method
//   kEventMethod called with the event text (a std::string) for every report.
// - PreloadInterstitial / LoadRewardedVideo ask the backend: GET <backend>/ads/b/interstitial.json
//   or /ads/b/rewarded.json. A JSON object is a fill ("LOADEDINTER" / "LOADEDREWARDED");
//   {"fill": false}, 404, an error or no backend is none ("LOADINTERFAILED" /
//   "LOADREWARDEDFAILED"), after which loads of that kind are ignored for retryDelaySeconds.
//   A load while one is in flight or while one is ready is ignored.
// - ShowInterstitial: "DISPLAYEDINTER" next frame, "HIDDENINTER" after the fill's "seconds".
//   ShowRewardedVideo: "DISPLAYEDREWARDED", then after the seconds "REWARDAPPROVEDINFO" when the
//   fill's "approved" is true (the default) and "HIDDENREWARDED". Showing with nothing ready
//   sends nothing but a log line.
// - Events are sent on the main thread inside the engine's loop; with no receiver object found
//   they are logged and dropped.
#include <string>
#include <vector>

namespace engine {

class AdSdkB {
 public:
  static constexpr const char* kEventMethod = "OnNetworkBEvent";

  static void SetSdkKey(const std::string& sdkKey);
  static void InitializeSdk();
  static bool isInitialized();
  static void SetEventReceiver(const std::string& objectName);

  static bool HasPreloadedInterstitial();
  static void PreloadInterstitial();
  static void ShowInterstitial();
  static bool IsRewardedVideoReady();
  static void LoadRewardedVideo();
  static void ShowRewardedVideo();
  static bool isShowing();

  // Every event text sent since the engine started, oldest first (tests, run summaries).
  static const std::vector<std::string>& sentEvents();

  // seconds; 30 and 5 in each new engine
  static float retryDelaySeconds();
  static void SetRetryDelaySeconds(float seconds);
  static float defaultShowSeconds();
  static void SetDefaultShowSeconds(float seconds);
};

}  // namespace engine
