/*
 * Runs each HTTP transfer through emscripten's fetch API and hands the outcome to the shared
 * HttpRequest. Start creates the transfer and Begin launches the fetch; from then on the browser's
 * callbacks and the per-frame Poll drive it, sharing fetch_, which is null when there is no
 * running fetch to watch. OnProgress feeds the time that Poll checks and enforces the size limit
 * early, while OnSuccess and OnError copy the answer out before closing the fetch.
 */
#include "platform/web/FetchTransport.h"

#include <emscripten/emscripten.h>
#include <emscripten/fetch.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/net/HttpErrorText.h"

namespace engine {

namespace {

double NowSeconds() { return emscripten_get_now() / 1000.0; }

// The wanted name must be lower case, since it is compared with a lower-cased copy of the headers.
// The value is cut from the original, so "Content-Type: Text/HTML" yields "Text/HTML". An absent
// header gives an empty string.
std::string HeaderValue(emscripten_fetch_t* fetch, const char* wanted) {
  const size_t length = emscripten_fetch_get_response_headers_length(fetch);
  // One byte more for the terminating null, which the resize drops again.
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

// One fetch. It lives as long as HttpClient holds it, which is at least until the request has
// finished; the fetch is closed (and so calls back no more) before that.
class FetchTransfer : public HttpTransfer {
 public:
  explicit FetchTransfer(const HttpTransport::Job& job)
      : request_(job.request), options_(job.options), origin_(job.origin) {}
  // The fetch holds this object as its user data, so one still running has to be closed before the
  // memory goes.
  ~FetchTransfer() override { Abort(HttpErrorText::EngineEnded()); }

  void Begin(const std::string& method) {
    emscripten_fetch_attr_t attr;
    emscripten_fetch_attr_init(&attr);
    // The last byte stays zero from the init, so a name that is cut off is still terminated.
    std::strncpy(attr.requestMethod, method.c_str(), sizeof(attr.requestMethod) - 1);
    attr.attributes = EMSCRIPTEN_FETCH_LOAD_TO_MEMORY;
    attr.userData = this;
    attr.onsuccess = OnSuccess;
    attr.onerror = OnError;
    attr.onprogress = OnProgress;
    startedAt_ = NowSeconds();
    lastProgressAt_ = startedAt_;
    fetch_ = emscripten_fetch(&attr, request_->url().c_str());
    if (fetch_ == nullptr) Finish(HttpErrorText::Unreachable(origin_));
  }

  // The limits, checked once a frame like the desktop's deadline.
  void Poll() override {
    if (fetch_ == nullptr) return;
    const double now = NowSeconds();
    // The deadline comes first: with 30 s in all and 10 s without progress, a transfer that
    // reaches 30 s after 11 idle ones reports the deadline.
    if (now - startedAt_ >= options_.deadlineSeconds) {
      Abort(HttpErrorText::PastDeadline(origin_, options_.deadlineSeconds));
    } else if (now - lastProgressAt_ >= options_.timeoutSeconds) {
      Abort(HttpErrorText::NoAnswer(origin_, options_.timeoutSeconds));
    }
  }

  void Cancel(const std::string& reason) override { Abort(reason); }

 private:
  static FetchTransfer& Of(emscripten_fetch_t* fetch) {
    return *static_cast<FetchTransfer*>(fetch->userData);
  }

  void Finish(std::string error) { HttpTransferResult::Finish(*request_, std::move(error)); }

  std::string TooLarge() const { return HttpErrorText::TooLarge(origin_, options_.maxBodyBytes); }

  // False when the body is over the limit (then the transfer is finished with that).
  bool TakeAnswer(emscripten_fetch_t* fetch) {
    HttpTransferResult::SetStatus(*request_, fetch->status);
    HttpTransferResult::SetContentType(*request_, HeaderValue(fetch, "content-type"));
    if (fetch->numBytes > options_.maxBodyBytes) {
      Finish(TooLarge());
      return false;
    }
    const auto* bytes = reinterpret_cast<const uint8_t*>(fetch->data);
    // Copied, because closing the fetch frees its data.
    HttpTransferResult::Body(*request_).assign(bytes, bytes + fetch->numBytes);
    return true;
  }

  static void OnSuccess(emscripten_fetch_t* fetch) {
    FetchTransfer& transfer = Of(fetch);
    transfer.fetch_ = nullptr;
    transfer.TakeAnswer(fetch);
    // Read before the close, which frees the fetch.
    const int status = fetch->status;
    emscripten_fetch_close(fetch);
    if (status < 200 || status > 299) {
      transfer.Finish(HttpErrorText::Status(status, transfer.origin_));
    } else {
      transfer.Finish("");
    }
  }

  static void OnError(emscripten_fetch_t* fetch) {
    FetchTransfer& transfer = Of(fetch);
    transfer.fetch_ = nullptr;
    const int status = fetch->status;
    // Status 0 means no HTTP answer came, so there is nothing to copy; an error status such as 404
    // may still bring a body.
    if (status != 0) transfer.TakeAnswer(fetch);
    emscripten_fetch_close(fetch);
    // When this side ended the transfer, the browser's own error that follows is not the cause.
    if (!transfer.abortReason_.empty()) {
      transfer.Finish(transfer.abortReason_);
    } else if (status != 0) {
      transfer.Finish(HttpErrorText::Status(status, transfer.origin_));
    } else {
      transfer.Finish(HttpErrorText::Unreachable(transfer.origin_));
    }
  }

  static void OnProgress(emscripten_fetch_t* fetch) {
    FetchTransfer& transfer = Of(fetch);
    // Progress restarts the idle timeout but not the deadline.
    transfer.lastProgressAt_ = NowSeconds();
    const std::size_t limit = transfer.options_.maxBodyBytes;
    // totalBytes is 0 while the length is unknown; the bytes received so far then decide.
    if (fetch->totalBytes > limit || fetch->dataOffset + fetch->numBytes > limit) {
      transfer.Abort(transfer.TooLarge());
    }
  }

  // Ends a running transfer now with reason; the browser's abort lands in OnError, or the
  // transfer is finished here when the fetch is already gone.
  void Abort(const std::string& reason) {
    // The first reason stays, whatever a later call passes.
    if (abortReason_.empty()) abortReason_ = reason;
    emscripten_fetch_t* fetch = fetch_;
    fetch_ = nullptr;
    if (fetch != nullptr) emscripten_fetch_close(fetch);
    Finish(abortReason_);
  }

  std::shared_ptr<HttpRequest> request_;
  HttpOptions options_;
  std::string origin_;
  emscripten_fetch_t* fetch_ = nullptr;
  double startedAt_ = 0.0;
  double lastProgressAt_ = 0.0;
  std::string abortReason_;
};

}  // namespace

std::unique_ptr<HttpTransfer> FetchTransport::Start(const Job& job) {
  // The fetch keeps a raw pointer to the transfer, and handing over the unique_ptr leaves that
  // address unchanged. When the fetch cannot start, the transfer is still returned, its error
  // already passed to the request.
  auto transfer = std::make_unique<FetchTransfer>(job);
  transfer->Begin(job.method);
  return transfer;
}

}  // namespace engine
