#include "platform/net/HttpClient.h"

#include <fcntl.h>
#include <httplib.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <mutex>
#include <optional>
#include <utility>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/EngineSystem.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/core/WorkerPool.h"

namespace engine {

namespace {

using Clock = std::chrono::steady_clock;

std::string SecondsText(double seconds) {
  char text[32];
  std::snprintf(text, sizeof text, "%g", seconds);
  return text;
}

// How the main thread stops a transfer that its worker is blocked in. httplib's own timeouts
// restart with every byte and its stop() waits for a connect in progress, so the control keeps
// duplicates of every socket the transfer opens: shutting a duplicate down wakes the worker at
// once, and as the duplicate stays open until Release, its number can never have been handed
// out again to some other file.
class TransferControl {
 public:
  ~TransferControl() { Release(); }

  // Worker thread, from httplib's socket-options hook, before the socket connects.
  void Adopt(int socket) {
    int copy = fcntl(socket, F_DUPFD_CLOEXEC, 0);
    std::lock_guard<std::mutex> lock(mutex_);
    hasOpenedSocket_ = true;
    if (copy < 0) return;
    // Cancelled before this socket existed: it fails on its first send or receive.
    if (!reason_.empty()) shutdown(copy, SHUT_RDWR);
    sockets_.push_back(copy);
  }

  // Any thread; the first reason stays.
  void Cancel(const std::string& reason) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (!reason_.empty()) return;
    reason_ = reason;
    isCancelled_.store(true, std::memory_order_release);
    for (int socket : sockets_) shutdown(socket, SHUT_RDWR);
  }

  bool isCancelled() const { return isCancelled_.load(std::memory_order_acquire); }
  std::string reason() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return reason_;
  }
  bool hasOpenedSocket() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return hasOpenedSocket_;
  }

  void Begin(Clock::time_point deadline) {
    std::lock_guard<std::mutex> lock(mutex_);
    deadline_ = deadline;
    isStarted_ = true;
  }
  bool IsPastDeadline(Clock::time_point now) const {
    std::lock_guard<std::mutex> lock(mutex_);
    return isStarted_ && now >= deadline_;
  }

  // Worker thread, once httplib has let go of every socket.
  void Release() {
    std::lock_guard<std::mutex> lock(mutex_);
    for (int socket : sockets_) close(socket);
    sockets_.clear();
  }

 private:
  mutable std::mutex mutex_;
  std::vector<int> sockets_;
  std::string reason_;
  std::atomic<bool> isCancelled_{false};
  bool hasOpenedSocket_ = false;
  bool isStarted_ = false;
  Clock::time_point deadline_;
};

}  // namespace

namespace {

// Owns the worker pool and publishes finished transfers on the main thread.
class HttpWorkers : public EngineSystem {
 public:
  struct Transfer {
    std::shared_ptr<HttpRequest> request;
    HttpClient::Completion completion;
    std::shared_ptr<TransferControl> control;
    std::string origin;
    double deadlineSeconds = 0.0;
    int64_t sequence = 0;
    std::string method;
    // Played back: the recorded answer, published once its frame has come.
    std::optional<HttpAnswer> recorded;
  };

  HttpWorkers() : pool_(HttpClient::kMaxWorkers) {}
  ~HttpWorkers() override;

  int priority() const override { return -900; }
  void BeginFrame() override;

  void Add(Transfer transfer, std::function<void()> job);
  int outstandingCount() const { return static_cast<int>(transfers_.size()); }

  int64_t NextSequence() { return ++lastSequence_; }
  void SetSink(HttpClient::AnswerSink sink) { sink_ = std::move(sink); }
  void SetAnswers(std::vector<HttpAnswer> answers);
  bool isPlayingBack() const { return isPlayingBack_; }
  // The recorded answer of a request; empty when the recording holds none.
  std::optional<HttpAnswer> TakeAnswer(int64_t sequence);

 private:
  void Publish(Transfer& transfer);

  std::vector<Transfer> transfers_;
  WorkerPool pool_;
  int64_t lastSequence_ = 0;
  HttpClient::AnswerSink sink_;
  bool isPlayingBack_ = false;
  std::map<int64_t, HttpAnswer> answers_;
};

}  // namespace

// Worker-side body of one transfer; only touches the request's private result fields.
struct HttpTransferRunner {
  struct Progress {
    Clock::time_point last = Clock::now();
    bool isTooLarge = false;
  };

  static void Run(HttpRequest& request, TransferControl& control, const std::string& method,
                  const std::string& origin, const std::string& path, const HttpOptions& options) {
    control.Begin(Clock::now() +
                  std::chrono::duration_cast<Clock::duration>(
                      std::chrono::duration<double>(std::max(0.0, options.deadlineSeconds))));
    std::string error;
    if (control.isCancelled()) {
      error = control.reason();
    } else {
      httplib::Client client(origin);
      double whole = 0.0;
      double fraction = std::modf(std::max(0.0, options.timeoutSeconds), &whole);
      auto seconds = static_cast<time_t>(whole);
      auto micros = static_cast<time_t>(fraction * 1e6);
      client.set_connection_timeout(seconds, micros);
      client.set_read_timeout(seconds, micros);
      client.set_write_timeout(seconds, micros);
      client.set_follow_location(true);
      // Copied into the client of every redirect, so those sockets can be cancelled too.
      client.set_socket_options([&control](socket_t socket) { control.Adopt(socket); });

      Progress progress;
      httplib::Result result =
          method == "HEAD"
              ? client.Head(path)
              : client.Get(
                    path,
                    [&](const httplib::Response& response) {
                      progress.last = Clock::now();
                      return !control.isCancelled() &&
                             Accept(request, response, options, &progress.isTooLarge);
                    },
                    [&](const char* data, std::size_t length) {
                      progress.last = Clock::now();
                      return !control.isCancelled() &&
                             Append(request, data, length, options, &progress.isTooLarge);
                    });
      error = Outcome(request, result, progress, control, origin, options);
    }
    // The client is gone, and with it every socket of its own.
    control.Release();
    request.error_ = error;
    request.isTransferDone_.store(true, std::memory_order_release);
  }

  static bool Accept(HttpRequest& request, const httplib::Response& response,
                     const HttpOptions& options, bool* isTooLarge) {
    request.status_ = response.status;
    request.contentType_ = response.get_header_value("Content-Type");
    if (response.has_header("Content-Length")) {
      unsigned long long declared =
          std::strtoull(response.get_header_value("Content-Length").c_str(), nullptr, 10);
      if (declared > options.maxBodyBytes) *isTooLarge = true;
    }
    return !*isTooLarge;
  }

  static bool Append(HttpRequest& request, const char* data, std::size_t length,
                     const HttpOptions& options, bool* isTooLarge) {
    if (request.body_.size() + length > options.maxBodyBytes) {
      *isTooLarge = true;
      return false;
    }
    request.body_.insert(request.body_.end(), data, data + length);
    return true;
  }

  // The error text of a finished transfer; empty on success.
  static std::string Outcome(HttpRequest& request, const httplib::Result& result,
                             const Progress& progress, const TransferControl& control,
                             const std::string& origin, const HttpOptions& options) {
    // A cancellation explains whatever httplib made of the shut-down socket.
    if (control.isCancelled()) return control.reason();
    if (progress.isTooLarge) {
      request.body_.clear();
      return "the answer of " + origin + " is larger than the limit of " +
             std::to_string(options.maxBodyBytes) + " bytes";
    }
    if (!result) return DescribeError(result.error(), progress, control, origin, options);
    request.status_ = result->status;
    request.contentType_ = result->get_header_value("Content-Type");
    if (request.status_ < 200 || request.status_ > 299) {
      return "HTTP " + std::to_string(request.status_) + " from " + origin;
    }
    return "";
  }

  static std::string DescribeError(httplib::Error error, const Progress& progress,
                                   const TransferControl& control, const std::string& origin,
                                   const HttpOptions& options) {
    std::string limit = "no progress within " + SecondsText(options.timeoutSeconds) + " s";
    double quiet = std::chrono::duration<double>(Clock::now() - progress.last).count();
    switch (error) {
      case httplib::Error::Connection:
        return control.hasOpenedSocket() ? origin + " refused the connection or cannot be reached"
                                         : "cannot find the host of " + origin;
      case httplib::Error::ConnectionTimeout:
        return "cannot connect to " + origin + " (" + limit + ")";
      case httplib::Error::Read:
        // httplib reports a timeout and a connection closed early alike; the quiet time since
        // the last byte we saw tells them apart.
        if (quiet >= options.timeoutSeconds * 0.9) {
          return "no answer from " + origin + " (" + limit + ")";
        }
        return origin + " closed the connection before the answer was complete";
      case httplib::Error::Write:
        return "cannot send the request to " + origin + " (" + limit +
               ", or the connection closed)";
      case httplib::Error::ExceedRedirectCount:
        return "too many redirects from " + origin;
      case httplib::Error::SSLConnection:
      case httplib::Error::SSLLoadingCerts:
      case httplib::Error::SSLServerVerification:
        return "TLS with " + origin + " failed (" + httplib::to_string(error) + ")";
      default:
        return httplib::to_string(error) + " (" + origin + ")";
    }
  }

  static bool IsTransferDone(const HttpRequest& request) {
    return request.isTransferDone_.load(std::memory_order_acquire);
  }
  static void Publish(HttpRequest& request) { request.isDone_ = true; }
  // Main thread: a played-back request takes its recorded result.
  static void Answer(HttpRequest& request, const HttpAnswer& answer) {
    request.status_ = answer.status;
    request.contentType_ = answer.contentType;
    request.error_ = answer.error;
    request.body_ = answer.body;
    request.isTransferDone_.store(true, std::memory_order_release);
  }
  static HttpAnswer Describe(const HttpRequest& request) {
    HttpAnswer answer;
    answer.url = request.url_;
    answer.status = request.status_;
    answer.contentType = request.contentType_;
    answer.error = request.error_;
    answer.body = request.body_;
    return answer;
  }
  // Main thread, for a transfer whose worker never ran or has been joined.
  static void Abandon(HttpRequest& request, const std::string& reason) {
    if (!IsTransferDone(request)) {
      request.error_ = reason;
      request.isTransferDone_.store(true, std::memory_order_release);
    }
    request.isDone_ = true;
  }
};

namespace {

constexpr const char* kEngineEnded = "cancelled: the engine ended";

HttpWorkers::~HttpWorkers() {
  for (Transfer& transfer : transfers_) transfer.control->Cancel(kEngineEnded);
  // Drops the transfers no worker has started; the running ones end as their sockets close.
  pool_.Shutdown();
  for (Transfer& transfer : transfers_) {
    HttpTransferRunner::Abandon(*transfer.request, transfer.control->reason());
  }
}

void HttpWorkers::Add(Transfer transfer, std::function<void()> job) {
  if (job && !pool_.Submit(std::move(job))) {
    transfer.control->Cancel(kEngineEnded);
    HttpTransferRunner::Abandon(*transfer.request, kEngineEnded);
    return;
  }
  transfers_.push_back(std::move(transfer));
}

void HttpWorkers::SetAnswers(std::vector<HttpAnswer> answers) {
  isPlayingBack_ = true;
  answers_.clear();
  for (HttpAnswer& answer : answers) answers_[answer.sequence] = std::move(answer);
}

std::optional<HttpAnswer> HttpWorkers::TakeAnswer(int64_t sequence) {
  auto it = answers_.find(sequence);
  if (it == answers_.end()) return std::nullopt;
  HttpAnswer answer = std::move(it->second);
  answers_.erase(it);
  return answer;
}

void HttpWorkers::Publish(Transfer& transfer) {
  HttpTransferRunner::Publish(*transfer.request);
  if (sink_) {
    HttpAnswer answer = HttpTransferRunner::Describe(*transfer.request);
    answer.frame = Time::frameCount();
    answer.sequence = transfer.sequence;
    answer.method = transfer.method;
    sink_(answer);
  }
  if (transfer.completion) transfer.completion(*transfer.request);
}

void HttpWorkers::BeginFrame() {
  Clock::time_point now = Clock::now();
  std::vector<Transfer> finished;
  for (auto it = transfers_.begin(); it != transfers_.end();) {
    if (it->recorded && it->recorded->frame <= Time::frameCount()) {
      HttpTransferRunner::Answer(*it->request, *it->recorded);
      it->recorded.reset();
    }
    if (HttpTransferRunner::IsTransferDone(*it->request)) {
      finished.push_back(std::move(*it));
      it = transfers_.erase(it);
      continue;
    }
    if (it->control->IsPastDeadline(now)) {
      it->control->Cancel("no complete answer from " + it->origin + " within " +
                          SecondsText(it->deadlineSeconds) + " s (the deadline of a transfer)");
    }
    ++it;
  }
  // Completions run after the list is settled: they may start new transfers.
  for (Transfer& transfer : finished) Publish(transfer);
}

}  // namespace

int HttpClient::OutstandingCount() {
  Engine* engine = Engine::TryCurrent();
  HttpWorkers* workers = engine != nullptr ? engine->FindSystem<HttpWorkers>() : nullptr;
  return workers != nullptr ? workers->outstandingCount() : 0;
}

std::shared_ptr<HttpRequest> HttpClient::Start(const std::string& method, const std::string& url,
                                               Completion completion, const HttpOptions& options) {
  auto request = std::make_shared<HttpRequest>(url);
  HttpWorkers& workers = Engine::Current().GetSystem<HttpWorkers>();
  auto control = std::make_shared<TransferControl>();
  std::string origin;
  std::string path;
  std::function<void()> job;
  const int64_t sequence = workers.NextSequence();
  std::optional<HttpAnswer> recorded;
  if (workers.isPlayingBack()) {
    recorded = workers.TakeAnswer(sequence);
    if (recorded && (recorded->method != method || recorded->url != url)) {
      Log::Warning("HttpClient - replay: request " + std::to_string(sequence) + " is " + method +
                   " " + url + ", the recording's " + recorded->method + " " + recorded->url);
      recorded->error = "the replay asked for " + url + ", the recording for " + recorded->url;
      recorded->status = 0;
      recorded->body.clear();
    }
  } else if (!SplitUrl(url, &origin, &path)) {
    request->error_ = "malformed URL (expected http:// or https:// and a host): " + url;
    request->isTransferDone_.store(true, std::memory_order_release);
  } else {
    job = [request, control, method, origin, path, options] {
      HttpTransferRunner::Run(*request, *control, method, origin, path, options);
    };
  }
  workers.Add({request, std::move(completion), control, origin, options.deadlineSeconds, sequence,
               method, std::move(recorded)},
              std::move(job));
  return request;
}

void HttpClient::Record(AnswerSink sink) {
  Engine::Current().GetSystem<HttpWorkers>().SetSink(std::move(sink));
}

void HttpClient::PlayBack(std::vector<HttpAnswer> answers) {
  Engine::Current().GetSystem<HttpWorkers>().SetAnswers(std::move(answers));
}

}  // namespace engine
