/*
 * Drives the HTTP client against local servers and against a transport that a test finishes by
 * hand. A request starts on the main thread, its transfer may run on a worker, and the outcome
 * becomes visible only when Step() runs a later frame, so the tests step before they look.
 * Recording hands over finished answers; after RestartEngine(), PlayBack() must be given them
 * before the requests are made again. Time limits count in real time, while replay counts in
 * frames.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <thread>
#include <vector>

#include "backend/BackendFolder.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/net/HttpClient.h"
#include "platform/net/HttpErrorText.h"
#include "platform/net/HttplibTransport.h"
#include "platform/net/MainThreadQueue.h"
#include "platform/net/Reachability.h"
#include "support/DesktopTransport.h"
#include "support/EngineFixture.h"
#include "support/MisbehavingServer.h"

namespace {

// Runs the tests on an engine with the desktop transport and a folder served over HTTP. Each test
// has its own fixture object, so a file it needs must be written by that test first.
class HttpClientTest : public engine_test::EngineFixture {
 protected:
  void SetUp() override { ConfigureEngine(); }
  void ConfigureEngine() override { engine_test::UseDesktopTransport(); }
  // Steps frames until request is done, with a bound of real time.
  void StepUntilDone(const engine::HttpRequest& request, double seconds = 5.0) {
    // The steady clock does not jump when the system time is changed. Running out of time is not
    // reported here: the loop just ends, so callers must check isDone() themselves.
    auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (!request.isDone() && std::chrono::steady_clock::now() < deadline) {
      // Workers need real time, and frames alone would spin past them. The pause lets a transfer
      // advance between two steps.
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
      Step();
    }
  }
  backend_test::BackendFolder served;
};

TEST_F(HttpClientTest, BodyArrivesOnTheMainThreadOnlyAtALaterFrame) {
  served.Write("cloud/hello.txt", "hello brine");
  std::thread::id mainThread = std::this_thread::get_id();
  int completions = 0;
  std::thread::id completionThread;
  auto request = engine::HttpClient::Get(served.url() + "/cloud/hello.txt",
                                         [&](const engine::HttpRequest& done) {
                                           ++completions;
                                           completionThread = std::this_thread::get_id();
                                           EXPECT_TRUE(done.isDone());
                                         });
  // Even a transfer that ends at once is not visible before the engine's next frame.
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  // By now the worker has had ample time to finish a local transfer, so a request that is still
  // open shows that publishing waits for a frame and not for the network.
  EXPECT_FALSE(request->isDone());
  EXPECT_EQ(completions, 0);
  StepUntilDone(*request);
  ASSERT_TRUE(request->isDone());
  EXPECT_EQ(completions, 1);
  // The completion runs inside Step(), on the thread that calls it, so it can touch the test's
  // locals without a lock.
  EXPECT_EQ(completionThread, mainThread);
  EXPECT_EQ(request->error(), "");
  EXPECT_EQ(request->status(), 200);
  EXPECT_EQ(request->text(), "hello brine");
  EXPECT_EQ(request->contentType(), "text/plain; charset=utf-8");
}

TEST_F(HttpClientTest, FailuresEndWithAnErrorText) {
  served.Write("big.bin", std::string(5000, 'x'));
  // status 0 means that no HTTP answer arrived at all. errorPart is a fragment to search for,
  // because the full text may say more.
  struct Case {
    std::string url;
    engine::HttpOptions options;
    int status;
    std::string errorPart;
  };
  engine::HttpOptions small;
  // The file has 5000 bytes and the limit is 1000. The status line still arrives, which is why
  // this case expects 200 together with an error: a status of 200 alone does not mean success.
  small.maxBodyBytes = 1000;
  std::vector<Case> cases = {
      {served.url() + "/missing.json", {}, 404, "HTTP 404 from " + served.url()},
      {served.url() + "/big.bin", small, 200, "larger than the limit"},
      {"ftp://example.com/x", {}, 0, "malformed URL"},
      {"http:///nohost", {}, 0, "malformed URL"},
      {"http://127.0.0.1:1/refused", {}, 0, "http://127.0.0.1:1 refused the connection"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.url);
    // The empty second argument is the completion. A request can be made without one and watched
    // through the object that is returned.
    auto request = engine::HttpClient::Get(c.url, {}, c.options);
    StepUntilDone(*request);
    ASSERT_TRUE(request->isDone());
    EXPECT_EQ(request->status(), c.status);
    EXPECT_NE(request->error().find(c.errorPart), std::string::npos) << request->error();
    EXPECT_FALSE(request->isSuccess());
  }
}

TEST_F(HttpClientTest, SilentServerTimesOut) {
  // The connection opens, no byte ever comes back.
  engine_test::MisbehavingServer silent(engine_test::MisbehavingServer::kNeverAnswer);
  engine::HttpOptions options;
  options.timeoutSeconds = 0.3;
  auto request = engine::HttpClient::Get(silent.url() + "/x", {}, options);
  // The wait of 5 s is far longer than the 0.3 s timeout, so a request that is done here was ended
  // by the client and not missed by the loop.
  StepUntilDone(*request, 5.0);
  ASSERT_TRUE(request->isDone());
  EXPECT_NE(request->error().find("no answer from " + silent.url() + " (no progress within 0.3 s)"),
            std::string::npos)
      << request->error();
}

TEST_F(HttpClientTest, ServerThatTricklesBytesIsCutOffAtTheDeadline) {
  // Every byte restarts the no-progress timeout, so only the overall deadline ends these.
  for (auto behaviour : {engine_test::MisbehavingServer::kTrickleHeaders,
                         engine_test::MisbehavingServer::kTrickleBody}) {
    SCOPED_TRACE(behaviour);
    engine_test::MisbehavingServer trickle(behaviour, 20);
    engine::HttpOptions options;
    // The no-progress timeout is longer than the 4 s the loop waits below. If the 0.5 s deadline
    // did not work, the request would still be open and the check on isDone() would fail.
    options.timeoutSeconds = 5.0;
    options.deadlineSeconds = 0.5;
    auto request = engine::HttpClient::Get(trickle.url() + "/config.json", {}, options);
    StepUntilDone(*request, 4.0);
    ASSERT_TRUE(request->isDone());
    EXPECT_FALSE(request->isSuccess());
    EXPECT_NE(request->error().find("no complete answer from " + trickle.url() +
                                    " within 0.5 s (the deadline of a transfer)"),
              std::string::npos)
        << request->error();
  }
}

TEST_F(HttpClientTest, EndingTheEngineCancelsOutstandingTransfersAtOnce) {
  for (auto behaviour : {engine_test::MisbehavingServer::kNeverAnswer,
                         engine_test::MisbehavingServer::kTrickleHeaders,
                         engine_test::MisbehavingServer::kTrickleBody}) {
    SCOPED_TRACE(behaviour);
    engine_test::MisbehavingServer server(behaviour, 50);
    // More transfers than workers: the pool connects kMaxWorkers of them and queues the rest.
    const int requestCount = engine::HttplibTransport::kMaxWorkers + 2;
    int completions = 0;
    // Shared pointers keep the request objects alive past the restart, so their final state can
    // still be read.
    std::vector<std::shared_ptr<engine::HttpRequest>> requests;
    for (int i = 0; i < requestCount; ++i) {
      requests.push_back(engine::HttpClient::Get(
          server.url() + "/config.json", [&](const engine::HttpRequest&) { ++completions; }));
    }
    auto settle = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    // Cancelling is worth testing only once every worker is inside a transfer, so this waits until
    // the server has seen that many connections.
    while (server.connectionCount() < engine::HttplibTransport::kMaxWorkers &&
           std::chrono::steady_clock::now() < settle) {
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
      Step();
    }
    // Allows time for a connection too many. Without this pause the equality below could pass
    // before an extra worker had connected.
    std::this_thread::sleep_for(std::chrono::milliseconds(150));
    Step();
    EXPECT_EQ(server.connectionCount(), engine::HttplibTransport::kMaxWorkers);
    // Queued requests count as outstanding too, not just the ones a worker has picked up.
    EXPECT_EQ(engine::HttpClient::OutstandingCount(), requestCount);

    auto ending = std::chrono::steady_clock::now();
    RestartEngine();
    double took = std::chrono::duration<double>(std::chrono::steady_clock::now() - ending).count();
    // These servers never complete an answer, so an ending that waited for the transfers would
    // take until a timeout or deadline. Staying under 0.2 s shows that they are interrupted.
    EXPECT_LT(took, 0.2);
    // A cancelled request is marked done and given an error, but its completion is not called: the
    // objects it refers to may be going away with the engine.
    EXPECT_EQ(completions, 0);
    for (const auto& request : requests) {
      EXPECT_TRUE(request->isDone());
      EXPECT_EQ(request->error(), "cancelled: the engine ended");
    }
  }
}

TEST_F(HttpClientTest, CompletionThatStartsAnotherRequestIsServedToo) {
  served.Write("a.txt", "a");
  served.Write("b.txt", "b");
  std::shared_ptr<engine::HttpRequest> second;
  auto first = engine::HttpClient::Get(served.url() + "/a.txt", [&](const engine::HttpRequest&) {
    // Starting a request from within a completion changes the client's set of requests while it is
    // publishing. The new one must survive that and be served in later frames.
    second = engine::HttpClient::Get(served.url() + "/b.txt");
  });
  StepUntilDone(*first);
  ASSERT_TRUE(second);
  StepUntilDone(*second);
  EXPECT_EQ(second->text(), "b");
}

// The first Step() runs 1 and 2 in posting order. 3 is posted while 1 runs and waits for the
// second Step(), so work that keeps posting itself cannot hold one frame open forever.
TEST_F(HttpClientTest, QueuedWorkRunsInTheNextFrameInOrder) {
  std::vector<int> ran;
  engine::MainThreadQueue::Post([&] {
    ran.push_back(1);
    engine::MainThreadQueue::Post([&] { ran.push_back(3); });
  });
  engine::MainThreadQueue::Post([&] { ran.push_back(2); });
  EXPECT_TRUE(ran.empty());
  Step();
  EXPECT_EQ(ran, (std::vector<int>{1, 2}));
  Step();
  EXPECT_EQ(ran, (std::vector<int>{1, 2, 3}));
}

// Needs no transport: the tests below force and clear the state without making a request.
class ReachabilityTest : public engine_test::EngineFixture {};

TEST_F(ReachabilityTest, ForcedStateHoldsUntilClearedOrTheEngineEnds) {
  EXPECT_TRUE(engine::Reachability::isReachable());
  engine::Reachability::Force(engine::NetworkReachability::kNotReachable);
  EXPECT_FALSE(engine::Reachability::isReachable());
  engine::Reachability::ClearForced();
  EXPECT_TRUE(engine::Reachability::isReachable());
  // Left forced on purpose, so that ending the engine has something to clear. Otherwise one
  // session's forced state would leak into the next.
  engine::Reachability::Force(engine::NetworkReachability::kNotReachable);
  RestartEngine();
  EXPECT_TRUE(engine::Reachability::isReachable());
}

// The engine layer picks no transport of its own: an engine the program gave none fetches
// nothing, and says so once in its log and in every request's error.
class HttpClientWithoutTransportTest : public engine_test::EngineFixture {};

TEST_F(HttpClientWithoutTransportTest, RequestsFailAndTheLogSaysWhyUntilOneIsGiven) {
  // The fixture has no served folder, so the test brings its own. The server really has the file,
  // which leaves the missing transport as the reason for the failure.
  backend_test::BackendFolder served;
  served.Write("hello.txt", "hello brine");
  // Drops lines logged earlier, so that the count below covers just these two requests.
  engine::Log::ClearCaptured();
  auto get = engine::HttpClient::Get(served.url() + "/hello.txt");
  auto head = engine::HttpClient::Head(served.url() + "/hello.txt");
  // Even a failure known at once is held back until the next frame, so callers meet one order of
  // events whether a request works or not.
  EXPECT_FALSE(get->isDone());
  Step();
  for (const auto& request : {get, head}) {
    ASSERT_TRUE(request->isDone());
    EXPECT_EQ(request->error(), engine::HttpErrorText::NoTransport());
    EXPECT_EQ(request->status(), 0);
    EXPECT_TRUE(request->body().empty());
  }
  const auto& lines = engine::Log::Captured();
  // Two requests failed, but the log must hold the reason once. Each request still carries it in
  // its own error.
  EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                          [](const std::string& line) {
                            return line.find(engine::HttpErrorText::NoTransport()) !=
                                   std::string::npos;
                          }),
            1);
  // Given one, the same engine fetches.
  engine_test::UseDesktopTransport();
  auto later = engine::HttpClient::Get(served.url() + "/hello.txt");
  // Bounded by 2000 rounds of at least 2 ms, about 4 s, so a transfer that never ends fails the
  // check below instead of hanging the run.
  for (int i = 0; i < 2000 && !later->isDone(); ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
    Step();
  }
  EXPECT_EQ(later->text(), "hello brine");
}

// The fragment after # is dropped, since it is not sent to a server, and an empty path becomes
// "/". A raw space makes the URL invalid. In a segment, the space, # and / become %20, %23 and
// %2F, so a file name cannot end the path or split it in two.
TEST(HttpClientUrlTest, SplitsAndEncodes) {
  std::string origin;
  std::string path;
  ASSERT_TRUE(engine::HttpClient::SplitUrl("http://h:8/a/b?q=1#frag", &origin, &path));
  EXPECT_EQ(origin, "http://h:8");
  EXPECT_EQ(path, "/a/b?q=1");
  ASSERT_TRUE(engine::HttpClient::SplitUrl("https://h", &origin, &path));
  EXPECT_EQ(path, "/");
  EXPECT_FALSE(engine::HttpClient::SplitUrl("http://h/a b", &origin, &path));
  EXPECT_EQ(engine::HttpClient::EncodePathSegment("Sea Gull#1/.png"), "Sea%20Gull%231%2F.png");
}

}  // namespace

// What a recorded session got from the network is what its replay gets, at the same frames and
// in the same order, and the replay never reaches the network.
TEST_F(HttpClientTest, RecordedAnswersPlayBackAtTheirFramesWithoutTheNetwork) {
  served.Write("cloud/a.txt", "first");
  served.Write("cloud/b.txt", "second");
  std::vector<engine::HttpAnswer> recorded;
  // Called with each finished answer. The answers are copied because they have to outlive the
  // engine that produced them.
  engine::HttpClient::Record([&](const engine::HttpAnswer& answer) {
    // Handed over before the completion: the request is already done.
    recorded.push_back(answer);
  });
  std::vector<std::string> order;
  std::vector<int> doneFrames;
  auto note = [&](const engine::HttpRequest& request) {
    order.push_back(request.url());
    doneFrames.push_back(engine::Time::frameCount());
  };
  auto first = engine::HttpClient::Get(served.url() + "/cloud/a.txt", note);
  // The second request is a HEAD, so its recorded body must be empty although the file holds
  // "second".
  auto second = engine::HttpClient::Head(served.url() + "/cloud/b.txt", note);
  StepUntilDone(*first);
  StepUntilDone(*second);
  ASSERT_EQ(recorded.size(), 2u);
  for (const engine::HttpAnswer& answer : recorded) {
    // Sequence numbers count requests from 1 in the order they were made, so 1 is the GET
    // whichever transfer ended first.
    const bool isFirst = answer.sequence == 1;
    SCOPED_TRACE(answer.url);
    EXPECT_EQ(answer.method, isFirst ? "GET" : "HEAD");
    EXPECT_EQ(answer.url, served.url() + (isFirst ? "/cloud/a.txt" : "/cloud/b.txt"));
    EXPECT_EQ(answer.status, 200);
    EXPECT_EQ(std::string(answer.body.begin(), answer.body.end()), isFirst ? "first" : "");
  }
  // Copies, because both lists are cleared and filled again during the replay.
  const std::vector<std::string> recordedOrder = order;
  const std::vector<int> recordedFrames = doneFrames;

  // The replay: the server answers otherwise now, and two more requests come that the recording
  // answered otherwise or not at all.
  const std::string url = served.url();
  // If the replay asked the server, first would now read "changed on the server" instead of
  // "first".
  served.Write("cloud/a.txt", "changed on the server");
  served.Write("cloud/later.txt", "there");
  RestartEngine();
  // The answers arrive in completion order, which the worker threads decide.
  engine::HttpAnswer moved = recorded[0].sequence == 1 ? recorded[0] : recorded[1];
  // An answer for a.txt is filed as the third request, due at frame 2. The replay's third request
  // asks for elsewhere.txt, so the URLs disagree and it must end with an error naming the recorded
  // URL.
  moved.sequence = 3;
  moved.frame = 2;
  recorded.push_back(moved);
  engine::HttpClient::PlayBack(recorded);
  order.clear();
  doneFrames.clear();
  // Answers are matched by the order of the requests, so these must be made in the order of the
  // recording.
  first = engine::HttpClient::Get(url + "/cloud/a.txt", note);
  second = engine::HttpClient::Head(url + "/cloud/b.txt", note);
  auto other = engine::HttpClient::Get(url + "/cloud/elsewhere.txt");
  auto unanswered = engine::HttpClient::Get(url + "/cloud/later.txt");
  // Runs two frames past the later recorded answer, so everything the recording holds has been
  // delivered. What is still open afterwards has no answer in it.
  Step(std::max(recordedFrames[0], recordedFrames[1]) + 2);
  EXPECT_EQ(order, recordedOrder);
  EXPECT_EQ(doneFrames, recordedFrames);
  EXPECT_EQ(first->text(), "first");
  EXPECT_EQ(first->status(), 200);
  EXPECT_TRUE(second->isSuccess());
  ASSERT_TRUE(other->isDone());
  EXPECT_NE(other->error().find("the recording for " + url + "/cloud/a.txt"), std::string::npos)
      << other->error();
  EXPECT_FALSE(unanswered->isDone()) << "the recording ended before this one was answered";
}

namespace {

// A transport the test finishes by hand: what the client does around any transport (the web's
// fetch included) without a network.
class HandTransport : public engine::HttpTransport {
 public:
  // What the transport was asked to do. The test owns it and the transport keeps a bare pointer,
  // so it must outlive the engine's use of that transport, shutdown included.
  struct Log {
    std::vector<std::string> started;
    std::vector<std::string> cancelled;
    int polls = 0;
    bool isShutDown = false;
    std::vector<std::shared_ptr<engine::HttpRequest>> requests;
  };
  explicit HandTransport(Log* log) : log_(log) {}

  std::unique_ptr<engine::HttpTransfer> Start(const Job& job) override {
    log_->started.push_back(job.method + " " + job.origin + job.pathAndQuery);
    // Keeps the request so that the test can later fill in its result, indexed by the order of
    // starting.
    log_->requests.push_back(job.request);
    return std::make_unique<Transfer>(log_, job.request->url());
  }
  void Shutdown() override { log_->isShutDown = true; }

 private:
  class Transfer : public engine::HttpTransfer {
   public:
    Transfer(Log* log, std::string url) : log_(log), url_(std::move(url)) {}
    // Counts and does nothing else: a transfer here ends when the test calls Answer(), never by
    // being polled.
    void Poll() override { ++log_->polls; }
    // Records the reason without touching the request, so the error a cancelled request shows
    // later is set by the client.
    void Cancel(const std::string& reason) override { log_->cancelled.push_back(url_ + ": " + reason); }

   private:
    Log* log_;
    std::string url_;
  };
  Log* log_;
};

// Plays the network's part for one request. The status and body go in before Finish, which ends
// the transfer, and a status other than 200 also gets an error such as "HTTP 404". The client
// publishes the result at the next frame.
void Answer(engine::HttpRequest& request, int status, const std::string& body) {
  engine::HttpTransferResult::SetStatus(request, status);
  engine::HttpTransferResult::Body(request).assign(body.begin(), body.end());
  engine::HttpTransferResult::Finish(request, status == 200 ? "" : "HTTP " + std::to_string(status));
}

}  // namespace

// Recording and replay belong to the client, not to the transport: a recording made over one
// transport replays without it, and a transport is polled, cancelled and shut down the same way.
TEST_F(HttpClientTest, AnyTransportIsRecordedAndReplayedAlike) {
  HandTransport::Log log;
  // Replaces the desktop transport set during SetUp, so the cdn.example addresses are never looked
  // up.
  engine::HttpClient::SetTransport(std::make_unique<HandTransport>(&log));
  std::vector<engine::HttpAnswer> recorded;
  engine::HttpClient::Record([&](const engine::HttpAnswer& answer) { recorded.push_back(answer); });
  auto config = engine::HttpClient::Get("http://cdn.example/config.json?v=2");
  auto missing = engine::HttpClient::Head("http://cdn.example/gone");
  auto pending = engine::HttpClient::Get("http://cdn.example/slow");
  // Checked before any Step(): a transfer is handed to the transport as soon as the request is
  // made, and only its result waits for a frame.
  EXPECT_EQ(log.started, (std::vector<std::string>{"GET http://cdn.example/config.json?v=2",
                                                   "HEAD http://cdn.example/gone",
                                                   "GET http://cdn.example/slow"}));
  Step(3);
  // The second request is answered first, so that the order of completion differs from the order
  // of starting.
  Answer(*log.requests[1], 404, "");
  EXPECT_FALSE(missing->isDone()) << "published at the next frame, not when the transport ends";
  Step();
  Answer(*log.requests[0], 200, "{\"a\":1}");
  Step();
  EXPECT_TRUE(config->isSuccess());
  EXPECT_EQ(missing->error(), "HTTP 404");
  // Three transfers were running during the three frames of Step(3), which makes at least nine
  // polls.
  EXPECT_GE(log.polls, 3 * 3) << "every running transfer is polled once a frame";
  ASSERT_EQ(recorded.size(), 2u);
  // The recording lists answers as they completed, HEAD before GET, while sequence keeps the order
  // in which they were started. Replay needs both.
  EXPECT_EQ(recorded[0].sequence, 2);
  EXPECT_EQ(recorded[1].sequence, 1);
  const int configFrame = recorded[1].frame;

  // Ending the engine cancels what runs, then shuts the transport down.
  RestartEngine();
  // The two answered requests are finished and must not be cancelled again; the third is the only
  // one still running.
  EXPECT_EQ(log.cancelled,
            (std::vector<std::string>{"http://cdn.example/slow: cancelled: the engine ended"}));
  EXPECT_TRUE(log.isShutDown);
  EXPECT_EQ(pending->error(), "cancelled: the engine ended");

  // The replay: its transport is never asked.
  HandTransport::Log replayLog;
  engine::HttpClient::SetTransport(std::make_unique<HandTransport>(&replayLog));
  // Given before the requests are repeated, so that they are matched with the recording from the
  // first one on.
  engine::HttpClient::PlayBack(recorded);
  config = engine::HttpClient::Get("http://cdn.example/config.json?v=2");
  missing = engine::HttpClient::Head("http://cdn.example/gone");
  while (!config->isDone() && engine::Time::frameCount() < configFrame + 5) Step();
  // The loop may run five frames longer than needed, so stopping exactly here shows that the
  // answer came at its recorded frame, neither early nor late.
  EXPECT_EQ(engine::Time::frameCount(), configFrame);
  EXPECT_EQ(config->text(), "{\"a\":1}");
  EXPECT_EQ(missing->status(), 404);
  EXPECT_TRUE(replayLog.started.empty());
  // The engine ends while the log is alive: the transport reports its shutdown into it.
  RestartEngine();
  EXPECT_TRUE(replayLog.isShutDown);
}
