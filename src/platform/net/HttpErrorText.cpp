/*
 * Builds the sentences for failed transfers out of an origin and the limit or status involved. The
 * functions keep no state and return new strings, so a worker and the main thread can both call
 * them. Both time-limit texts format their numbers through one helper, which keeps the wording of
 * seconds the same.
 */
#include "platform/net/HttpErrorText.h"

#include <cstdio>

namespace engine {

namespace {

// "30", "0.5": seconds as the texts show them.
std::string Seconds(double seconds) {
  // "%g" keeps at most six significant digits, so the text fits in 32 bytes whatever the value:
  // 10.0 gives "10", 1234567.0 gives "1.23457e+06".
  char text[32];
  std::snprintf(text, sizeof text, "%g", seconds);
  return text;
}

}  // namespace

std::string HttpErrorText::NoProgressWithin(double timeoutSeconds) {
  return "no progress within " + Seconds(timeoutSeconds) + " s";
}

std::string HttpErrorText::Unreachable(const std::string& origin) {
  return origin + " refused the connection or cannot be reached";
}

std::string HttpErrorText::NoAnswer(const std::string& origin, double timeoutSeconds) {
  return "no answer from " + origin + " (" + NoProgressWithin(timeoutSeconds) + ")";
}

std::string HttpErrorText::PastDeadline(const std::string& origin, double deadlineSeconds) {
  return "no complete answer from " + origin + " within " + Seconds(deadlineSeconds) +
         " s (the deadline of a transfer)";
}

std::string HttpErrorText::TooLarge(const std::string& origin, std::size_t maxBodyBytes) {
  return "the answer of " + origin + " is larger than the limit of " +
         std::to_string(maxBodyBytes) + " bytes";
}

std::string HttpErrorText::Status(int status, const std::string& origin) {
  return "HTTP " + std::to_string(status) + " from " + origin;
}

std::string HttpErrorText::EngineEnded() { return "cancelled: the engine ended"; }

std::string HttpErrorText::NoTransport() {
  return "no transport: the program gave this engine none, so nothing is fetched";
}

}  // namespace engine
