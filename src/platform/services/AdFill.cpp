#include "platform/services/AdFill.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "platform/net/HttpRequest.h"

namespace engine {

AdFill AdFill::FromResponse(const HttpRequest& request, float defaultSeconds) {
  AdFill fill;
  fill.seconds = defaultSeconds;
  if (!request.isSuccess()) {
    fill.why = request.status() == 404 ? "no fill" : request.error();
    return fill;
  }
  nlohmann::json parsed = nlohmann::json::parse(request.text(), nullptr, false);
  if (parsed.is_discarded() || !parsed.is_object()) {
    fill.why = "the fill at " + request.url() + " is not a JSON object";
    return fill;
  }
  if (!parsed.value("fill", true)) {
    fill.why = "no fill";
    return fill;
  }
  if (auto it = parsed.find("seconds"); it != parsed.end() && it->is_number()) {
    fill.seconds = std::clamp(it->get<float>(), 0.0f, 600.0f);
  }
  std::string result = parsed.value("result", std::string("finished"));
  fill.result = result == "skipped"  ? ShowResult::kSkipped
                : result == "failed" ? ShowResult::kFailed
                                     : ShowResult::kFinished;
  if (auto it = parsed.find("approved"); it != parsed.end() && it->is_boolean()) {
    fill.isApproved = it->get<bool>();
  }
  fill.isFilled = true;
  return fill;
}

}  // namespace engine
