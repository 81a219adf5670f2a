/*
 * Starts HTTP requests and delivers their results to the game on the main thread at the start of a
 * frame. Start gives each request a sequence number and queues it as a Pending, whether it went to
 * the transport, takes a recorded answer or failed at once. BeginFrame later moves the finished
 * ones out of the queue and publishes them, first to the recording sink and then to the
 * completion. The queue, transport, sink and recorded answers belong to one engine system, so they
 * live and end with the engine.
 */
#include "platform/net/HttpClient.h"

#include <cctype>
#include <map>
#include <optional>
#include <utility>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/EngineSystem.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/net/HttpErrorText.h"

namespace engine {

namespace {

// Owns the live engine's requests: hands them to the transport (or, in a replay, to the
// recording) and publishes the finished ones at the start of a frame.
class HttpTransfers : public EngineSystem {
 public:
  // One request from Start until it is published. With neither transfer nor recorded set and the
  // request unfinished, it waits in the queue until the engine ends.
  struct Pending {
    // Shared with the caller, who may drop its pointer without ending the request.
    std::shared_ptr<HttpRequest> request;
    HttpClient::Completion completion;
    // Null when nothing runs on the transport (played back, or failed before it started).
    std::unique_ptr<HttpTransfer> transfer;
    int64_t sequence = 0;
    std::string method;
    // Played back: the recorded answer, published once its frame has come.
    std::optional<HttpAnswer> recorded;
  };

  ~HttpTransfers() override;

  int priority() const override { return -900; }
  void BeginFrame() override;

  void Add(Pending pending) { pending_.push_back(std::move(pending)); }
  int outstandingCount() const { return static_cast<int>(pending_.size()); }
  // Null until the program or a test sets one.
  HttpTransport* transport() { return transport_.get(); }
  // The first request without a transport says so in the log; later ones only fail.
  void WarnOfNoTransportOnce() {
    if (hasWarnedOfNoTransport_) return;
    hasWarnedOfNoTransport_ = true;
    Log::Warning("HttpClient: " + HttpErrorText::NoTransport());
  }
  void SetTransport(std::unique_ptr<HttpTransport> transport);

  // Increments first, so the numbers begin at 1.
  int64_t NextSequence() { return ++lastSequence_; }
  void SetSink(HttpClient::AnswerSink sink) { sink_ = std::move(sink); }
  void SetAnswers(std::vector<HttpAnswer> answers);
  bool isPlayingBack() const { return isPlayingBack_; }
  // The recorded answer of a request; empty when the recording holds none.
  std::optional<HttpAnswer> TakeAnswer(int64_t sequence);

 private:
  void Publish(Pending& pending);

  // In the order of the Start calls; requests finishing in the same frame are published in that
  // order.
  std::vector<Pending> pending_;
  std::unique_ptr<HttpTransport> transport_;
  int64_t lastSequence_ = 0;
  HttpClient::AnswerSink sink_;
  // Never reset: once answers are set, the engine stays in replay.
  bool isPlayingBack_ = false;
  bool hasWarnedOfNoTransport_ = false;
  // By sequence number; an entry leaves the map when its request takes it.
  std::map<int64_t, HttpAnswer> answers_;
};

// Main thread: a played-back request takes its recorded result.
void Answer(HttpRequest& request, const HttpAnswer& answer) {
  HttpTransferResult::SetStatus(request, answer.status);
  HttpTransferResult::SetContentType(request, answer.contentType);
  HttpTransferResult::Body(request) = answer.body;
  // BeginFrame tests for a finished request right after this, so the answer is published in the
  // same frame.
  HttpTransferResult::Finish(request, answer.error);
}

HttpTransfers::~HttpTransfers() {
  // Cancels everything before Shutdown starts to wait, so that it does not wait on transfers
  // nobody has told to stop.
  for (Pending& pending : pending_) {
    if (pending.transfer) pending.transfer->Cancel(HttpErrorText::EngineEnded());
  }
  // Drops what has not started and waits for what runs; nothing writes into a request after it.
  if (transport_) transport_->Shutdown();
  for (Pending& pending : pending_) {
    // Uses HttpTransferResult::Publish and not the member Publish, so neither sink nor completion
    // is called while the engine ends.
    HttpTransferResult::Finish(*pending.request, HttpErrorText::EngineEnded());
    HttpTransferResult::Publish(*pending.request);
  }
}

void HttpTransfers::SetTransport(std::unique_ptr<HttpTransport> transport) {
  // Requests that failed before starting count too, until the next BeginFrame publishes them. On
  // refusal the transport passed in is destroyed on return.
  if (!pending_.empty()) {
    Log::Warning("HttpClient: the transport cannot change while " +
                 std::to_string(pending_.size()) + " transfers are outstanding");
    return;
  }
  if (transport_) transport_->Shutdown();
  transport_ = std::move(transport);
}

void HttpTransfers::SetAnswers(std::vector<HttpAnswer> answers) {
  isPlayingBack_ = true;
  answers_.clear();
  // Replaces any earlier set; of two answers with the same sequence the later one wins.
  for (HttpAnswer& answer : answers) answers_[answer.sequence] = std::move(answer);
}

std::optional<HttpAnswer> HttpTransfers::TakeAnswer(int64_t sequence) {
  auto it = answers_.find(sequence);
  if (it == answers_.end()) return std::nullopt;
  // Moved out, which avoids copying the body and lets an answer serve just one request.
  HttpAnswer answer = std::move(it->second);
  answers_.erase(it);
  return answer;
}

void HttpTransfers::Publish(Pending& pending) {
  HttpRequest& request = *pending.request;
  HttpTransferResult::Publish(request);
  // The answer, body included, is copied only while someone records.
  if (sink_) {
    HttpAnswer answer;
    // The replay compares this number with its own frame count: an answer published in frame 120
    // is held back until frame 120 there.
    answer.frame = Time::frameCount();
    answer.sequence = pending.sequence;
    answer.method = pending.method;
    answer.url = request.url();
    answer.status = request.status();
    answer.contentType = request.contentType();
    answer.error = request.error();
    answer.body = request.body();
    sink_(answer);
  }
  // Last, because the completion may start further requests; the sink has this answer by then.
  if (pending.completion) pending.completion(request);
}

void HttpTransfers::BeginFrame() {
  std::vector<Pending> finished;
  for (auto it = pending_.begin(); it != pending_.end();) {
    // Less-than covers a request made after its answer's frame: it is answered at the next
    // BeginFrame.
    if (it->recorded && it->recorded->frame <= Time::frameCount()) {
      Answer(*it->request, *it->recorded);
      it->recorded.reset();
    }
    if (HttpTransferResult::IsFinished(*it->request)) {
      finished.push_back(std::move(*it));
      // erase returns the next element, so this path must skip the increment below.
      it = pending_.erase(it);
      continue;
    }
    // Comes after the finished test, so a request that ends during Poll is published in the next
    // frame.
    if (it->transfer) it->transfer->Poll();
    ++it;
  }
  // Completions run after the list is settled: they may start new transfers.
  for (Pending& pending : finished) Publish(pending);
}

HttpTransfers& Transfers() { return Engine::Current().GetSystem<HttpTransfers>(); }

}  // namespace

// Looks the engine and the system up without requiring either, so it can be asked at any time and
// gives 0 when one is absent.
int HttpClient::OutstandingCount() {
  Engine* engine = Engine::TryCurrent();
  HttpTransfers* transfers = engine != nullptr ? engine->FindSystem<HttpTransfers>() : nullptr;
  return transfers != nullptr ? transfers->outstandingCount() : 0;
}

// Every outcome ends in the queue, even an immediate failure. The completion therefore never runs
// inside this call, and a recording also holds the failures.
std::shared_ptr<HttpRequest> HttpClient::Start(const std::string& method, const std::string& url,
                                               Completion completion, const HttpOptions& options) {
  auto request = std::make_shared<HttpRequest>(url);
  HttpTransfers& transfers = Transfers();
  // The number is drawn before any branch, so failed requests use one up too. Otherwise a replay
  // would count differently from the recording and match answers to the wrong requests.
  HttpTransfers::Pending pending{request, std::move(completion), nullptr,
                                 transfers.NextSequence(), method, std::nullopt};
  HttpTransport::Job job{request, method, "", "", options};
  // Tested before the URL and the transport, since a replay takes even those failures from the
  // recording.
  if (transfers.isPlayingBack()) {
    pending.recorded = transfers.TakeAnswer(pending.sequence);
    HttpAnswer* recorded = pending.recorded ? &*pending.recorded : nullptr;
    // A mismatch means the replay has departed from the recorded session. The recorded answer is
    // turned into an error but keeps its frame, so the failure arrives when the answer would have.
    if (recorded != nullptr && (recorded->method != method || recorded->url != url)) {
      Log::Warning("HttpClient - replay: request " + std::to_string(pending.sequence) + " is " +
                   method + " " + url + ", the recording's " + recorded->method + " " +
                   recorded->url);
      recorded->error = "the replay asked for " + url + ", the recording for " + recorded->url;
      recorded->status = 0;
      recorded->body.clear();
    }
  } else if (!SplitUrl(url, &job.origin, &job.pathAndQuery)) {
    HttpTransferResult::Finish(
        *request, "malformed URL (expected http:// or https:// and a host): " + url);
  } else if (HttpTransport* transport = transfers.transport(); transport == nullptr) {
    transfers.WarnOfNoTransportOnce();
    HttpTransferResult::Finish(*request, HttpErrorText::NoTransport());
  } else {
    pending.transfer = transport->Start(job);
    // No transfer came back, so nothing would ever finish the request; it is finished here.
    if (!pending.transfer) HttpTransferResult::Finish(*request, HttpErrorText::EngineEnded());
  }
  transfers.Add(std::move(pending));
  return request;
}

void HttpClient::Record(AnswerSink sink) { Transfers().SetSink(std::move(sink)); }

void HttpClient::PlayBack(std::vector<HttpAnswer> answers) {
  Transfers().SetAnswers(std::move(answers));
}

void HttpClient::SetTransport(std::unique_ptr<HttpTransport> transport) {
  Transfers().SetTransport(std::move(transport));
}

std::shared_ptr<HttpRequest> HttpClient::Get(const std::string& url, Completion completion,
                                             const HttpOptions& options) {
  return Start("GET", url, std::move(completion), options);
}

std::shared_ptr<HttpRequest> HttpClient::Head(const std::string& url, Completion completion,
                                              const HttpOptions& options) {
  return Start("HEAD", url, std::move(completion), options);
}

std::string HttpClient::EncodePathSegment(const std::string& segment) {
  static const char* kHex = "0123456789ABCDEF";
  std::string out;
  // Unsigned, because isalnum is undefined for negative values and the shift below must give 0 to
  // 15. A space (0x20) becomes %20, and a slash becomes %2F, so a path has to be encoded segment
  // by segment.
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

// The outputs are written only once all checks have passed. The scheme is compared as written, so
// upper-case HTTP is refused.
bool HttpClient::SplitUrl(const std::string& url, std::string* origin, std::string* pathAndQuery) {
  std::size_t schemeEnd = url.find("://");
  if (schemeEnd == std::string::npos) return false;
  std::string scheme = url.substr(0, schemeEnd);
  if (scheme != "http" && scheme != "https") return false;
  std::size_t hostStart = schemeEnd + 3;
  // A query or fragment may follow the host directly, so the host ends at whichever of the three
  // characters comes first.
  std::size_t pathStart = url.find_first_of("/?#", hostStart);
  std::string host = url.substr(
      hostStart, pathStart == std::string::npos ? std::string::npos : pathStart - hostStart);
  if (host.empty() || host.front() == ':') return false;
  // A space or line break would corrupt the request line, so control characters are refused
  // anywhere in the URL; bytes above 0x7f pass.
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
