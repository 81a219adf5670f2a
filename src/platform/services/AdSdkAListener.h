#pragma once
// What advertising SDK A reports back. Reports run on the main thread, from the engine's loop.
#include <string>

namespace engine {

enum class ShowResult { kFailed = 0, kSkipped = 1, kFinished = 2 };

class AdSdkAListener {
 public:
  virtual ~AdSdkAListener() = default;
  virtual void OnAdsReady(const std::string& placementId) = 0;
  virtual void OnAdsDidError(const std::string& message) = 0;
  virtual void OnAdsDidStart(const std::string& placementId) = 0;
  virtual void OnAdsDidFinish(const std::string& placementId, ShowResult result) = 0;
};

}  // namespace engine
