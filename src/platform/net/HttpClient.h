#pragma once
// Asynchronous HTTP(S) GET and HEAD, over the transport the program sets (HttpTransport.h:
// cpp-httplib on worker threads on the desktop, fetch in a browser).
// Contract:
// - Get/Head need a live Engine and are called on the main thread. The transfer runs on the
//   transport (on the desktop on one of HttplibTransport::kMaxWorkers worker threads, later
//   requests waiting for a free one); its result is published on the main thread in a later
//   BeginFrame, and the completion (if any) runs right then. Nothing of the request reaches game
//   code from another thread.
// - Bounded: a transfer ends with an error after options.timeoutSeconds without progress
//   (connect, send or receive), after options.deadlineSeconds in all (counted from the moment it
//   starts, checked each frame), and when the body grows past options.maxBodyBytes.
//   A server that trickles bytes can hold a transfer up to the deadline, never longer.
// - A malformed URL (not http:// or https://, no host) finishes with an error at the next frame.
// - When the engine ends, outstanding transfers are cancelled (their sockets shut down, queued
//   ones never start), the transport waits for what still runs, and the completions are
//   dropped; a request still held reads as done with a "cancelled" error. On the desktop only a
//   host name lookup that the system resolver holds can delay that.
// - A recorded session (Record) sees every answer as it is published; its replay (PlayBack)
//   answers each request from the recording instead, so a replay never reaches the network.
//   Both are the same on every transport.
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/net/HttpAnswer.h"
#include "platform/net/HttpOptions.h"
#include "platform/net/HttpRequest.h"
#include "platform/net/HttpTransport.h"

namespace engine {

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

  // Transfers of the live engine not yet published (running, queued or finished this frame).
  static int OutstandingCount();

  // From now on every answer the live engine publishes is also handed to sink, right before
  // its completion runs (main thread). An empty sink stops that.
  using AnswerSink = std::function<void(const HttpAnswer&)>;
  static void Record(AnswerSink sink);
  // From now on the live engine's requests never reach the network: each is answered by the
  // answer of its sequence number, published at the answer's frame (or at the next frame, when
  // the request came later than that). A request the answers do not hold (the recording ended
  // before it was answered) stays outstanding; one whose method or URL is not its answer's fails
  // with an error that says so. Call before the first request.
  static void PlayBack(std::vector<HttpAnswer> answers);

  // The live engine's requests go over transport from now on. Until a transport is set every
  // request fails with HttpErrorText::NoTransport at the next frame (a replay needs none).
  // Refused, with a log line, while transfers are outstanding: they belong to the old one.
  static void SetTransport(std::unique_ptr<HttpTransport> transport);

 private:
  static std::shared_ptr<HttpRequest> Start(const std::string& method, const std::string& url,
                                            Completion completion, const HttpOptions& options);
};

}  // namespace engine
