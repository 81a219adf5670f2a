#pragma once
// The words a transfer ends with when it fails (HttpRequest::error), shared by every transport
// so the desktop and the browser say the same thing for the same cause. Each names the server
// by its origin ("http://host[:port]") and a limit in seconds as "%g" prints it.
#include <cstddef>
#include <string>

namespace engine {

class HttpErrorText {
 public:
  // "no progress within 10 s": the part of a text that names the quiet-time limit.
  static std::string NoProgressWithin(double timeoutSeconds);

  static std::string Unreachable(const std::string& origin);
  static std::string NoAnswer(const std::string& origin, double timeoutSeconds);
  static std::string PastDeadline(const std::string& origin, double deadlineSeconds);
  static std::string TooLarge(const std::string& origin, std::size_t maxBodyBytes);
  static std::string Status(int status, const std::string& origin);
  static std::string EngineEnded();
  // The engine was given no transport (HttpClient::SetTransport), so nothing can be fetched.
  static std::string NoTransport();
};

}  // namespace engine
