#pragma once
// One ad fill as the backend describes it in /ads/<network>/<kind>.json:
//   {"fill": true, "seconds": 5, "result": "finished", "approved": true}
// Every field is optional; a file that exists is a fill unless "fill" is false.
#include <string>

#include "platform/services/AdSdkAListener.h"

namespace engine {

class HttpRequest;

struct AdFill {
  bool isFilled = false;
  // seconds the ad stays on screen
  float seconds = 0.0f;
  ShowResult result = ShowResult::kFinished;
  bool isApproved = true;
  // Why there is no fill.
  std::string why;

  static AdFill FromResponse(const HttpRequest& request, float defaultSeconds);
  // The fill a body describes; source names it in the reason of a refusal. Any text is safe.
  static AdFill FromJson(const std::string& text, float defaultSeconds, const std::string& source);
};

}  // namespace engine
