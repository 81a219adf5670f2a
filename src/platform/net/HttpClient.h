#pragma once
// Asynchronous HTTP(S) GET and HEAD on worker threads (cpp-httplib stays inside the .cpp).
// Contract:
// - Get/Head need a live Engine and are called on the main thread. The transfer runs on its own
//   worker thread; its result is published on the main thread in a later BeginFrame, and the
//   completion (if any) runs right then. Nothing of the request reaches game code from the
//   worker thread.
// - Bounded: a transfer ends with an error after options.timeoutSeconds without progress
//   (connect, send or receive), and when the body grows past options.maxBodyBytes.
// - A malformed URL (not http:// or https://, no host) finishes with an error at the next frame.
// - When the engine ends, outstanding transfers are waited for (each is bounded by its timeout)
//   and their completions are dropped.
#include <cstddef>
#include <functional>
#include <memory>
#include <string>

#include "platform/net/HttpRequest.h"

namespace engine {

struct HttpOptions {
  // seconds of real time without progress
  double timeoutSeconds = 10.0;
  std::size_t maxBodyBytes = 32u * 1024u * 1024u;
};

class HttpClient {
 public:
  using Completion = std::function<void(const HttpRequest&)>;

  static std::shared_ptr<HttpRequest> Get(const std::string& url, Completion completion = {},
                                          const HttpOptions& options = {});
  // Status and headers only; the body stays empty.
  static std::shared_ptr<HttpRequest> Head(const std::string& url, Completion completion = {},
                                           const HttpOptions& options = {});

  // Percent-encodes one path segment (space, '#', '?', '%', non-ASCII...), keeping unreserved
  // characters as they are.
  static std::string EncodePathSegment(const std::string& segment);

  // Splits "http://host[:port]/path?query" into "http://host[:port]" and "/path?query" (a
  // missing path is "/"). False for anything else.
  static bool SplitUrl(const std::string& url, std::string* origin, std::string* pathAndQuery);

 private:
  static std::shared_ptr<HttpRequest> Start(const std::string& method, const std::string& url,
                                            Completion completion, const HttpOptions& options);
};

}  // namespace engine
