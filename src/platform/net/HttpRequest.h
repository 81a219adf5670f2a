#pragma once
// One HTTP GET in flight or finished, shared between the transport that runs it (possibly on a
// worker thread) and the game that polls it. Every accessor is for the main thread and reads
// the request as it was last published there: isDone turns true in the engine's BeginFrame
// after the transfer ended, never earlier, so polling code and completion callbacks see the same
// state at the same frame. After isDone: error() is empty on success (a 2xx status); otherwise
// it says what went wrong in words naming the server (HttpErrorText's, e.g. "HTTP 404 from
// ..."). status() is the HTTP status (0 when no response arrived); body() holds what was
// received (possibly the error page).
#include <atomic>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace engine {

class HttpRequest {
 public:
  explicit HttpRequest(std::string url) : url_(std::move(url)) {}

  const std::string& url() const { return url_; }
  bool isDone() const { return isDone_; }
  bool isSuccess() const { return isDone_ && error_.empty(); }
  const std::string& error() const { return error_; }
  int status() const { return status_; }
  const std::vector<uint8_t>& body() const { return body_; }
  std::string text() const { return std::string(body_.begin(), body_.end()); }
  const std::string& contentType() const { return contentType_; }

 private:
  friend class HttpTransferResult;

  std::string url_;
  std::string error_;
  int status_ = 0;
  std::vector<uint8_t> body_;
  std::string contentType_;
  // Written by the transport once every field above is final; read by the main thread.
  std::atomic<bool> isTransferDone_{false};
  // Main thread only: the worker's result has been published.
  bool isDone_ = false;
};

}  // namespace engine
