#include "platform/net/HttplibTransport.h"

#include <fcntl.h>
#include <httplib.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/WorkerPool.h"
#include "platform/net/HttpErrorText.h"

namespace engine {

namespace {

using Clock = std::chrono::steady_clock;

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

// Worker-side body of one transfer; only touches the request's result.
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
    HttpTransferResult::Finish(request, error);
  }

  static bool Accept(HttpRequest& request, const httplib::Response& response,
                     const HttpOptions& options, bool* isTooLarge) {
    HttpTransferResult::SetStatus(request, response.status);
    HttpTransferResult::SetContentType(request, response.get_header_value("Content-Type"));
    if (response.has_header("Content-Length")) {
      unsigned long long declared =
          std::strtoull(response.get_header_value("Content-Length").c_str(), nullptr, 10);
      if (declared > options.maxBodyBytes) *isTooLarge = true;
    }
    return !*isTooLarge;
  }

  static bool Append(HttpRequest& request, const char* data, std::size_t length,
                     const HttpOptions& options, bool* isTooLarge) {
    std::vector<uint8_t>& body = HttpTransferResult::Body(request);
    if (body.size() + length > options.maxBodyBytes) {
      *isTooLarge = true;
      return false;
    }
    body.insert(body.end(), data, data + length);
    return true;
  }

  // The error text of a finished transfer; empty on success.
  static std::string Outcome(HttpRequest& request, const httplib::Result& result,
                             const Progress& progress, const TransferControl& control,
                             const std::string& origin, const HttpOptions& options) {
    // A cancellation explains whatever httplib made of the shut-down socket.
    if (control.isCancelled()) return control.reason();
    if (progress.isTooLarge) {
      HttpTransferResult::Body(request).clear();
      return HttpErrorText::TooLarge(origin, options.maxBodyBytes);
    }
    if (!result) return DescribeError(result.error(), progress, control, origin, options);
    HttpTransferResult::SetStatus(request, result->status);
    HttpTransferResult::SetContentType(request, result->get_header_value("Content-Type"));
    if (result->status < 200 || result->status > 299) {
      return HttpErrorText::Status(result->status, origin);
    }
    return "";
  }

  static std::string DescribeError(httplib::Error error, const Progress& progress,
                                   const TransferControl& control, const std::string& origin,
                                   const HttpOptions& options) {
    const std::string limit = HttpErrorText::NoProgressWithin(options.timeoutSeconds);
    double quiet = std::chrono::duration<double>(Clock::now() - progress.last).count();
    switch (error) {
      case httplib::Error::Connection:
        return control.hasOpenedSocket() ? HttpErrorText::Unreachable(origin)
                                         : "cannot find the host of " + origin;
      case httplib::Error::ConnectionTimeout:
        return "cannot connect to " + origin + " (" + limit + ")";
      case httplib::Error::Read:
        // httplib reports a timeout and a connection closed early alike; the quiet time since
        // the last byte we saw tells them apart.
        if (quiet >= options.timeoutSeconds * 0.9) {
          return HttpErrorText::NoAnswer(origin, options.timeoutSeconds);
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

};

// One transfer on a worker: the main thread cancels it through its control.
class HttplibTransfer : public HttpTransfer {
 public:
  HttplibTransfer(std::shared_ptr<TransferControl> control, std::string origin,
                  double deadlineSeconds)
      : control_(std::move(control)), origin_(std::move(origin)), deadlineSeconds_(deadlineSeconds) {}

  void Poll() override {
    if (control_->IsPastDeadline(Clock::now())) {
      control_->Cancel(HttpErrorText::PastDeadline(origin_, deadlineSeconds_));
    }
  }
  void Cancel(const std::string& reason) override { control_->Cancel(reason); }

 private:
  std::shared_ptr<TransferControl> control_;
  std::string origin_;
  double deadlineSeconds_;
};

}  // namespace

HttplibTransport::HttplibTransport() : pool_(std::make_unique<WorkerPool>(kMaxWorkers)) {}

HttplibTransport::~HttplibTransport() = default;

std::unique_ptr<HttpTransfer> HttplibTransport::Start(const Job& job) {
  auto control = std::make_shared<TransferControl>();
  const bool isQueued = pool_->Submit([request = job.request, control, method = job.method,
                                       origin = job.origin, path = job.pathAndQuery,
                                       options = job.options] {
    HttpTransferRunner::Run(*request, *control, method, origin, path, options);
  });
  if (!isQueued) return nullptr;
  return std::make_unique<HttplibTransfer>(control, job.origin, job.options.deadlineSeconds);
}

// The transfers have been cancelled: running ones end as their sockets close.
void HttplibTransport::Shutdown() { pool_->Shutdown(); }

}  // namespace engine
