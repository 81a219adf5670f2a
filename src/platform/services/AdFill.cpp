/*
 * Turns the backend's answer to an ad request into an AdFill. FromResponse settles a failed
 * request itself and passes the body of a successful one to FromJson, which starts from an
 * unfilled value, overrides the defaults field by field and sets isFilled last, so each early
 * return is a refusal with its reason in why.
 */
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
  return FromJson(request.text(), defaultSeconds, request.url());
}

AdFill AdFill::FromJson(const std::string& text, float defaultSeconds, const std::string& source) {
  AdFill fill;
  fill.seconds = defaultSeconds;
  // The false argument makes a syntax error come back as a discarded value instead of an
  // exception.
  nlohmann::json parsed = nlohmann::json::parse(text, nullptr, false);
  if (parsed.is_discarded() || !parsed.is_object()) {
    fill.why = "the fill at " + source + " is not a JSON object";
    return fill;
  }
  // Fields are looked at only when they have their own type: json::value() throws on a
  // mismatch, and a fill file edited by hand must not take the game down.
  if (auto it = parsed.find("fill"); it != parsed.end() && it->is_boolean() && !it->get<bool>()) {
    fill.why = "no fill";
    return fill;
  }
  if (auto it = parsed.find("seconds"); it != parsed.end() && it->is_number()) {
    // A length of -3 becomes 0 and 9000 becomes 600; the caller's default is not clamped.
    fill.seconds = std::clamp(it->get<float>(), 0.0f, 600.0f);
  }
  if (auto it = parsed.find("result"); it != parsed.end() && it->is_string()) {
    const std::string& result = it->get_ref<const std::string&>();
    // Any other text, a misspelt one included, counts as finished.
    fill.result = result == "skipped"  ? ShowResult::kSkipped
                  : result == "failed" ? ShowResult::kFailed
                                       : ShowResult::kFinished;
  }
  if (auto it = parsed.find("approved"); it != parsed.end() && it->is_boolean()) {
    fill.isApproved = it->get<bool>();
  }
  fill.isFilled = true;
  return fill;
}

}  // namespace engine
