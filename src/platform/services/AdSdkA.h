#pragma once
// Stand-in of advertising SDK A: ads addressed by placement id.
// Contract:
// - Initialize(gameId, testMode) once; an empty game id is refused (logged, stays
//   uninitialised). The game id is a credential: it is logged redacted only.
// - Load(placement) asks the backend for a fill: GET <backend>/ads/a/<placement>.json. A JSON
//   object makes the placement ready (listeners hear OnAdsReady); {"fill": false}, 404, any
//   error or no backend is no fill (OnAdsDidError with the reason). After a failed load, Loads of
//   that placement are ignored for retryDelaySeconds, so a listener that reloads on every error
//   cannot spin. A Load while one is in flight or while ready is ignored.
// - Show(placement): when ready the fill is used up, OnAdsDidStart follows in the next frame, and
//   after the fill's "seconds" (default defaultShowSeconds; unscaled time, stepped in headless
//   runs) OnAdsDidFinish with its "result" ("finished", "skipped" or "failed"; default
//   finished). When not ready it finishes kFailed in the next frame. The optional callback hears
//   the same result as the listeners, after them.
// - Every report runs on the main thread inside the engine's loop, never inside the call that
//   caused it. Listeners removed before a report is delivered do not hear it.
#include <functional>
#include <string>

#include "platform/services/AdSdkAListener.h"

namespace engine {

class AdSdkA {
 public:
  static void AddListener(AdSdkAListener* listener);
  static void RemoveListener(AdSdkAListener* listener);

  static void Initialize(const std::string& gameId, bool testMode);
  static bool isInitialized();
  static bool isTestMode();

  static bool IsReady(const std::string& placementId);
  static void Load(const std::string& placementId);
  static void Show(const std::string& placementId,
                   std::function<void(ShowResult result)> resultCallback = {});
  // An ad is on screen (between Show and its finish).
  static bool isShowing();
  static const std::string& showingPlacement();

  // seconds; 30 and 5 in each new engine
  static float retryDelaySeconds();
  static void SetRetryDelaySeconds(float seconds);
  static float defaultShowSeconds();
  static void SetDefaultShowSeconds(float seconds);
};

}  // namespace engine
