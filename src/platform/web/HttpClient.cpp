// HttpClient in the browser: each transfer is one emscripten_fetch (an XMLHttpRequest), so the
// page's own origin and the browser's connection handling apply. The contract is the desktop's
// (platform/net/HttpClient.h): results are published at the next BeginFrame after the transfer
// ended, with the same limits (no progress within timeoutSeconds, deadlineSeconds in all,
// maxBodyBytes) and the same error texts where the browser tells the cause apart. A browser never
// says why a request failed (refused, no such host and a cross-origin refusal look alike), so
// every failure without a status reads "... refused the connection or cannot be reached".
#include "platform/net/HttpClient.h"

#include <emscripten/emscripten.h>
#include <emscripten/fetch.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/EngineSystem.h"

namespace engine {

namespace {

std::string SecondsText(double seconds) {
  char text[32];
  std::snprintf(text, sizeof text, "%g", seconds);
  return text;
}

double NowSeconds() { return emscripten_get_now() / 1000.0; }

}  // namespace

// The fetch callbacks' side of a transfer; only touches the request's private result fields.
struct HttpTransferRunner {
  struct Transfer {
    std::shared_ptr<HttpRequest> request;
    HttpClient::Completion completion;
    HttpOptions options;
    std::string origin;
    emscripten_fetch_t* fetch = nullptr;
    double startedAt = 0.0;
    double lastProgressAt = 0.0;
    // Set when this side ended the transfer (limits, the engine ending): the browser's own
    // error that follows the abort is not the cause.
    std::string abortReason;
  };

  static Transfer& Of(emscripten_fetch_t* fetch) { return *static_cast<Transfer*>(fetch->userData); }

  static void Finish(Transfer& transfer, std::string error) {
    HttpRequest& request = *transfer.request;
    if (request.isTransferDone_.load(std::memory_order_acquire)) return;
    request.error_ = std::move(error);
    request.isTransferDone_.store(true, std::memory_order_release);
  }

  static std::string HeaderValue(emscripten_fetch_t* fetch, const char* wanted) {
    const size_t length = emscripten_fetch_get_response_headers_length(fetch);
    std::string headers(length + 1, '\0');
    emscripten_fetch_get_response_headers(fetch, headers.data(), headers.size());
    headers.resize(length);
    std::string lower = headers;
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    const std::string key = std::string(wanted) + ":";
    for (std::size_t at = 0; at < lower.size();) {
      std::size_t end = lower.find("\r\n", at);
      if (end == std::string::npos) end = lower.size();
      if (lower.compare(at, key.size(), key) == 0) {
        std::size_t value = at + key.size();
        while (value < end && headers[value] == ' ') ++value;
        return headers.substr(value, end - value);
      }
      at = end + 2;
    }
    return "";
  }

  static void TakeAnswer(Transfer& transfer, emscripten_fetch_t* fetch) {
    HttpRequest& request = *transfer.request;
    request.status_ = fetch->status;
    request.contentType_ = HeaderValue(fetch, "content-type");
    if (fetch->numBytes > transfer.options.maxBodyBytes) {
      Finish(transfer, "the answer of " + transfer.origin + " is larger than the limit of " +
                           std::to_string(transfer.options.maxBodyBytes) + " bytes");
      return;
    }
    const auto* bytes = reinterpret_cast<const uint8_t*>(fetch->data);
    request.body_.assign(bytes, bytes + fetch->numBytes);
  }

  static void OnSuccess(emscripten_fetch_t* fetch) {
    Transfer& transfer = Of(fetch);
    transfer.fetch = nullptr;
    TakeAnswer(transfer, fetch);
    const int status = fetch->status;
    emscripten_fetch_close(fetch);
    if (status < 200 || status > 299) {
      Finish(transfer, "HTTP " + std::to_string(status) + " from " + transfer.origin);
    } else {
      Finish(transfer, "");
    }
  }

  static void OnError(emscripten_fetch_t* fetch) {
    Transfer& transfer = Of(fetch);
    transfer.fetch = nullptr;
    const int status = fetch->status;
    if (status != 0) TakeAnswer(transfer, fetch);
    emscripten_fetch_close(fetch);
    if (!transfer.abortReason.empty()) {
      Finish(transfer, transfer.abortReason);
    } else if (status != 0) {
      Finish(transfer, "HTTP " + std::to_string(status) + " from " + transfer.origin);
    } else {
      Finish(transfer, transfer.origin + " refused the connection or cannot be reached");
    }
  }

  static void OnProgress(emscripten_fetch_t* fetch) {
    Transfer& transfer = Of(fetch);
    transfer.lastProgressAt = NowSeconds();
    if (fetch->totalBytes > transfer.options.maxBodyBytes ||
        fetch->dataOffset + fetch->numBytes > transfer.options.maxBodyBytes) {
      Abort(transfer, "the answer of " + transfer.origin + " is larger than the limit of " +
                          std::to_string(transfer.options.maxBodyBytes) + " bytes");
    }
  }

  // Ends a running transfer now with reason; the browser's abort lands in OnError, or the
  // transfer is finished here when the fetch is already gone.
  static void Abort(Transfer& transfer, const std::string& reason) {
    if (transfer.abortReason.empty()) transfer.abortReason = reason;
    emscripten_fetch_t* fetch = transfer.fetch;
    transfer.fetch = nullptr;
    if (fetch != nullptr) emscripten_fetch_close(fetch);
    Finish(transfer, transfer.abortReason);
  }

  static void Begin(Transfer& transfer, const std::string& method, const std::string& url) {
    emscripten_fetch_attr_t attr;
    emscripten_fetch_attr_init(&attr);
    std::strncpy(attr.requestMethod, method.c_str(), sizeof(attr.requestMethod) - 1);
    attr.attributes = EMSCRIPTEN_FETCH_LOAD_TO_MEMORY;
    attr.userData = &transfer;
    attr.onsuccess = OnSuccess;
    attr.onerror = OnError;
    attr.onprogress = OnProgress;
    transfer.startedAt = NowSeconds();
    transfer.lastProgressAt = transfer.startedAt;
    transfer.fetch = emscripten_fetch(&attr, url.c_str());
    if (transfer.fetch == nullptr) {
      Finish(transfer, transfer.origin + " refused the connection or cannot be reached");
    }
  }

  // The limits, checked once a frame like the desktop's deadline.
  static void CheckLimits(Transfer& transfer, double now) {
    if (transfer.fetch == nullptr) return;
    const HttpOptions& options = transfer.options;
    if (now - transfer.startedAt >= options.deadlineSeconds) {
      Abort(transfer, "no complete answer from " + transfer.origin + " within " +
                          SecondsText(options.deadlineSeconds) + " s (the deadline of a transfer)");
    } else if (now - transfer.lastProgressAt >= options.timeoutSeconds) {
      Abort(transfer, "no answer from " + transfer.origin + " (no progress within " +
                          SecondsText(options.timeoutSeconds) + " s)");
    }
  }

  static bool IsTransferDone(const HttpRequest& request) {
    return request.isTransferDone_.load(std::memory_order_acquire);
  }
  static void Publish(HttpRequest& request) { request.isDone_ = true; }
  static void FailAtOnce(HttpRequest& request, std::string error) {
    request.error_ = std::move(error);
    request.isTransferDone_.store(true, std::memory_order_release);
  }
};

namespace {

constexpr const char* kEngineEnded = "cancelled: the engine ended";

// Owns the transfers in flight and publishes finished ones at the start of a frame.
class HttpTransfers : public EngineSystem {
 public:
  using Transfer = HttpTransferRunner::Transfer;

  ~HttpTransfers() override {
    for (auto& transfer : transfers_) {
      HttpTransferRunner::Abort(*transfer, kEngineEnded);
      HttpTransferRunner::Publish(*transfer->request);
    }
  }

  int priority() const override { return -900; }

  Transfer& Add(std::unique_ptr<Transfer> transfer) {
    transfers_.push_back(std::move(transfer));
    return *transfers_.back();
  }

  void BeginFrame() override {
    const double now = NowSeconds();
    std::vector<std::unique_ptr<Transfer>> finished;
    for (auto it = transfers_.begin(); it != transfers_.end();) {
      HttpTransferRunner::CheckLimits(**it, now);
      if (HttpTransferRunner::IsTransferDone(*(*it)->request)) {
        finished.push_back(std::move(*it));
        it = transfers_.erase(it);
      } else {
        ++it;
      }
    }
    // Completions run after the list is settled: they may start new transfers.
    for (auto& transfer : finished) {
      HttpTransferRunner::Publish(*transfer->request);
      if (transfer->completion) transfer->completion(*transfer->request);
    }
  }

  int outstandingCount() const { return static_cast<int>(transfers_.size()); }

 private:
  // Stable addresses: the fetches hold them as their user data.
  std::vector<std::unique_ptr<Transfer>> transfers_;
};

}  // namespace

int HttpClient::OutstandingCount() {
  Engine* engine = Engine::TryCurrent();
  HttpTransfers* transfers = engine != nullptr ? engine->FindSystem<HttpTransfers>() : nullptr;
  return transfers != nullptr ? transfers->outstandingCount() : 0;
}

std::shared_ptr<HttpRequest> HttpClient::Start(const std::string& method, const std::string& url,
                                               Completion completion, const HttpOptions& options) {
  auto request = std::make_shared<HttpRequest>(url);
  HttpTransfers& transfers = Engine::Current().GetSystem<HttpTransfers>();
  auto transfer = std::make_unique<HttpTransferRunner::Transfer>();
  transfer->request = request;
  transfer->completion = std::move(completion);
  transfer->options = options;
  std::string path;
  if (!SplitUrl(url, &transfer->origin, &path)) {
    HttpTransferRunner::FailAtOnce(
        *request, "malformed URL (expected http:// or https:// and a host): " + url);
    transfers.Add(std::move(transfer));
    return request;
  }
  HttpTransferRunner::Begin(transfers.Add(std::move(transfer)), method, url);
  return request;
}

}  // namespace engine
