#pragma once
// How an HTTP transfer travels: HttpClient keeps the requests, their order, the recording and
// its replay, and publishes results on the main thread; a transport only moves the bytes. The
// desktop's runs cpp-httplib on worker threads (HttplibTransport), the browser's is fetch
// (platform/web/FetchTransport). Contract for a transport:
// - Start is called on the main thread with a well-formed URL. The transport writes the result
//   into the request through HttpTransferResult, from any thread, and ends with Finish; it never
//   publishes (HttpClient does, at a later BeginFrame). Null means it cannot start any more (it
//   was shut down): HttpClient then ends the request as cancelled.
// - The limits of HttpOptions are the transport's to keep: no progress within timeoutSeconds,
//   deadlineSeconds in all (HttpTransfer::Poll, once a frame, may check it), maxBodyBytes. Its
//   error texts are HttpErrorText's wherever the cause is one of those.
// - HttpTransfer::Cancel ends a running transfer soon with the reason as its error (the first
//   reason stays). Shutdown, after every transfer was cancelled, waits for whatever still runs,
//   so no transfer writes into a request afterwards.
// - The engine layer picks none: the program (the desktop's main, the page's) hands its
//   platform's transport to each engine with HttpClient::SetTransport before the first scene
//   loads, and tests hand theirs.
#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/net/HttpOptions.h"
#include "platform/net/HttpRequest.h"

namespace engine {

class HttpTransfer {
 public:
  virtual ~HttpTransfer() = default;
  // Main thread, once a frame while the transfer has not finished.
  virtual void Poll() {}
  virtual void Cancel(const std::string& reason) = 0;
};

class HttpTransport {
 public:
  struct Job {
    std::shared_ptr<HttpRequest> request;
    // "GET" or "HEAD".
    std::string method;
    // "http://host[:port]" and "/path?query" (HttpClient::SplitUrl) of request->url().
    std::string origin;
    std::string pathAndQuery;
    HttpOptions options;
  };

  virtual ~HttpTransport() = default;
  virtual std::unique_ptr<HttpTransfer> Start(const Job& job) = 0;
  virtual void Shutdown() {}
};

// The only writer of a request's result.
class HttpTransferResult {
 public:
  static void SetStatus(HttpRequest& request, int status) { request.status_ = status; }
  static void SetContentType(HttpRequest& request, std::string type) {
    request.contentType_ = std::move(type);
  }
  static std::vector<uint8_t>& Body(HttpRequest& request) { return request.body_; }
  // Makes the result final; later calls change nothing.
  static void Finish(HttpRequest& request, std::string error) {
    if (IsFinished(request)) return;
    request.error_ = std::move(error);
    request.isTransferDone_.store(true, std::memory_order_release);
  }
  static bool IsFinished(const HttpRequest& request) {
    return request.isTransferDone_.load(std::memory_order_acquire);
  }
  // HttpClient's alone, on the main thread: the game sees the result from now on.
  static void Publish(HttpRequest& request) { request.isDone_ = true; }
};

}  // namespace engine
