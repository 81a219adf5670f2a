#include "platform/net/HttpClient.h"

#include <httplib.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <thread>
#include <utility>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/EngineSystem.h"
#include "platform/core/Log.h"

namespace engine {

namespace {

// Owns the worker threads and publishes finished transfers on the main thread.
class HttpWorkers : public EngineSystem {
 public:
  struct Transfer {
    std::shared_ptr<HttpRequest> request;
    HttpClient::Completion completion;
    std::thread worker;
  };

  ~HttpWorkers() override {
    for (Transfer& transfer : transfers_) {
      if (transfer.worker.joinable()) transfer.worker.join();
    }
  }

  int priority() const override { return -900; }

  void Add(Transfer transfer) { transfers_.push_back(std::move(transfer)); }

  void BeginFrame() override;

 private:
  std::vector<Transfer> transfers_;
};

}  // namespace

// Worker-side body of one transfer; only touches the request's private result fields.
struct HttpTransferRunner {
  static void Run(HttpRequest& request, const std::string& method, const std::string& origin,
                  const std::string& path, const HttpOptions& options) {
    httplib::Client client(origin);
    double whole = 0.0;
    double fraction = std::modf(std::max(0.0, options.timeoutSeconds), &whole);
    auto seconds = static_cast<time_t>(whole);
    auto micros = static_cast<time_t>(fraction * 1e6);
    client.set_connection_timeout(seconds, micros);
    client.set_read_timeout(seconds, micros);
    client.set_write_timeout(seconds, micros);
    client.set_follow_location(true);

    bool isTooLarge = false;
    httplib::Result result = method == "HEAD"
                                 ? client.Head(path)
                                 : client.Get(
                                       path,
                                       [&](const httplib::Response& response) {
                                         return Accept(request, response, options, &isTooLarge);
                                       },
                                       [&](const char* data, std::size_t length) {
                                         return Append(request, data, length, options, &isTooLarge);
                                       });
    Finish(request, result, isTooLarge, options);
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

  static void Finish(HttpRequest& request, const httplib::Result& result, bool isTooLarge,
                     const HttpOptions& options) {
    if (isTooLarge) {
      request.body_.clear();
      request.error_ =
          "body larger than the limit of " + std::to_string(options.maxBodyBytes) + " bytes";
    } else if (!result) {
      request.error_ = DescribeError(result.error(), options);
    } else {
      request.status_ = result->status;
      request.contentType_ = result->get_header_value("Content-Type");
      if (request.status_ < 200 || request.status_ > 299) {
        request.error_ = "HTTP " + std::to_string(request.status_);
      }
    }
    request.isTransferDone_.store(true, std::memory_order_release);
  }

  static bool IsTransferDone(const HttpRequest& request) {
    return request.isTransferDone_.load(std::memory_order_acquire);
  }
  static void Publish(HttpRequest& request) { request.isDone_ = true; }

  static std::string DescribeError(httplib::Error error, const HttpOptions& options) {
    if (error == httplib::Error::Read || error == httplib::Error::Write ||
        error == httplib::Error::ConnectionTimeout) {
      char seconds[32];
      std::snprintf(seconds, sizeof seconds, "%g", options.timeoutSeconds);
      return httplib::to_string(error) + " (no progress within " + seconds + " s)";
    }
    return httplib::to_string(error);
  }
};

void HttpWorkers::BeginFrame() {
  std::vector<Transfer> finished;
  for (auto it = transfers_.begin(); it != transfers_.end();) {
    if (HttpTransferRunner::IsTransferDone(*it->request)) {
      finished.push_back(std::move(*it));
      it = transfers_.erase(it);
    } else {
      ++it;
    }
  }
  // Completions run after the list is settled: they may start new transfers.
  for (Transfer& transfer : finished) {
    if (transfer.worker.joinable()) transfer.worker.join();
    HttpTransferRunner::Publish(*transfer.request);
    if (transfer.completion) transfer.completion(*transfer.request);
  }
}

std::shared_ptr<HttpRequest> HttpClient::Get(const std::string& url, Completion completion,
                                             const HttpOptions& options) {
  return Start("GET", url, std::move(completion), options);
}

std::shared_ptr<HttpRequest> HttpClient::Head(const std::string& url, Completion completion,
                                              const HttpOptions& options) {
  return Start("HEAD", url, std::move(completion), options);
}

std::shared_ptr<HttpRequest> HttpClient::Start(const std::string& method, const std::string& url,
                                               Completion completion, const HttpOptions& options) {
  auto request = std::make_shared<HttpRequest>(url);
  HttpWorkers& workers = Engine::Current().GetSystem<HttpWorkers>();
  HttpWorkers::Transfer transfer{request, std::move(completion), {}};
  std::string origin;
  std::string path;
  if (!SplitUrl(url, &origin, &path)) {
    request->error_ = "malformed URL (expected http:// or https:// and a host): " + url;
    request->isTransferDone_.store(true, std::memory_order_release);
  } else {
    transfer.worker = std::thread([request, method, origin, path, options] {
      HttpTransferRunner::Run(*request, method, origin, path, options);
    });
  }
  workers.Add(std::move(transfer));
  return request;
}

std::string HttpClient::EncodePathSegment(const std::string& segment) {
  static const char* kHex = "0123456789ABCDEF";
  std::string out;
  for (unsigned char c : segment) {
    if (std::isalnum(c) || c == '-' || c == '_' || c == '.' || c == '~') {
      out += static_cast<char>(c);
    } else {
      out += '%';
      out += kHex[c >> 4];
      out += kHex[c & 15];
    }
  }
  return out;
}

bool HttpClient::SplitUrl(const std::string& url, std::string* origin, std::string* pathAndQuery) {
  std::size_t schemeEnd = url.find("://");
  if (schemeEnd == std::string::npos) return false;
  std::string scheme = url.substr(0, schemeEnd);
  if (scheme != "http" && scheme != "https") return false;
  std::size_t hostStart = schemeEnd + 3;
  std::size_t pathStart = url.find_first_of("/?#", hostStart);
  std::string host = url.substr(
      hostStart, pathStart == std::string::npos ? std::string::npos : pathStart - hostStart);
  if (host.empty() || host.front() == ':') return false;
  for (unsigned char c : url) {
    if (c <= 0x20 || c == 0x7f) return false;
  }
  *origin = scheme + "://" + host;
  std::string rest = pathStart == std::string::npos ? "" : url.substr(pathStart);
  // A fragment never goes to the server.
  if (std::size_t hash = rest.find('#'); hash != std::string::npos) rest.resize(hash);
  if (rest.empty() || rest.front() != '/') rest.insert(0, "/");
  *pathAndQuery = rest;
  return true;
}

}  // namespace engine
