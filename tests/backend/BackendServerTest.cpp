/*
 * Exercises the backend server over real loopback connections, checking what it serves and refuses
 * and how it holds up under slow or too many connections. The fixture tests fetch through the
 * engine's HTTP client and step the engine until the transfer ends. The limit test instead writes
 * bytes to raw sockets, because it needs requests that stay unfinished and must see the moment the
 * server closes a connection. Folders and files are scratch ones made for each test.
 */
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <thread>
#include <vector>

#include "backend/BackendFolder.h"
#include "backend/BackendServer.h"
#include "platform/net/HttpClient.h"
#include "support/DesktopTransport.h"
#include "support/EngineFixture.h"

namespace {

// Returns a connected blocking socket that the caller must close, or -1 if the connection fails.
int Connect(int port) {
  int socket = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  address.sin_port = htons(static_cast<uint16_t>(port));
  if (connect(socket, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
    close(socket);
    return -1;
  }
  return socket;
}

// What the server sends before it closes the connection, waiting at most seconds.
std::string ReadUntilClosed(int socket, double seconds) {
  // The end of the connection is marked in the text itself, so a body of {} followed by a close
  // gives "{}<closed>" and a failed read gives "<error>". With neither marker, time ran out while
  // the connection was still open.
  std::string received;
  auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  while (std::chrono::steady_clock::now() < end) {
    pollfd watched{socket, POLLIN, 0};
    // Polling in 20 ms slices keeps recv from blocking past the deadline on a silent server.
    if (poll(&watched, 1, 20) <= 0) continue;
    char buffer[512];
    ssize_t got = recv(socket, buffer, sizeof buffer, 0);
    if (got <= 0) return received + (got == 0 ? "<closed>" : "<error>");
    received.append(buffer, static_cast<std::size_t>(got));
  }
  return received;
}

// Clients that open a request and then send one more header line a second, never finishing it.
class SlowClients {
 public:
  SlowClients(int port, int count) {
    for (int i = 0; i < count; ++i) {
      int socket = Connect(port);
      // A failed connection is skipped, so count() can be lower than asked; tests compare it
      // before relying on the load.
      if (socket < 0) continue;
      // The request line alone, with no blank line after it, leaves the request incomplete.
      // MSG_NOSIGNAL turns a write to a connection the server has closed into an error instead of
      // a SIGPIPE that would end the test process.
      send(socket, "GET /config.json HTTP/1.1\r\n", 27, MSG_NOSIGNAL);
      sockets_.push_back(socket);
    }
    // Started only once sockets_ is filled; from then on the list is not changed, so the thread
    // reads it without a lock.
    thread_ = std::thread([this] {
      while (!isStopping_) {
        // The one-second pause is cut into ten slices so that the destructor waits about 100 ms
        // for the thread, not a full second.
        for (int i = 0; i < 10 && !isStopping_; ++i) {
          std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        for (int socket : sockets_) send(socket, "X-Slow: 1\r\n", 11, MSG_NOSIGNAL);
      }
    });
  }
  ~SlowClients() {
    // The thread must be joined before the sockets close, or it could send on a closed descriptor
    // or one reused by another connection.
    isStopping_ = true;
    thread_.join();
    for (int socket : sockets_) close(socket);
  }
  int count() const { return static_cast<int>(sockets_.size()); }

 private:
  std::vector<int> sockets_;
  std::atomic<bool> isStopping_{false};
  std::thread thread_;
};

class BackendServerTest : public engine_test::EngineFixture {
 protected:
  void SetUp() override { engine_test::UseDesktopTransport(); }
  // Sleeps 2 ms and steps the engine up to 2000 times, so it gives up after at least 4 s. The
  // request may then still be unfinished, which is why callers assert isDone() before reading the
  // status.
  std::shared_ptr<engine::HttpRequest> Fetch(const std::string& path) {
    auto request = engine::HttpClient::Get(served.url() + path);
    for (int i = 0; i < 2000 && !request->isDone(); ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
      Step();
    }
    return request;
  }
  backend_test::BackendFolder served;
};

TEST_F(BackendServerTest, ServesFilesWithTheirTypesAndRefusesWhatLeavesTheFolder) {
  served.Write("config.json", "{\"a\":1}");
  served.Write("cloud/MoreGames.plist", "<plist/>");
  served.Write("cloud/MoreGames/Sea Gull.png", "png");
  std::ofstream(served.outside() / "secret.txt") << "not served";
  // The link's own path has no parent step in it, so only where it leads can give it away; it is
  // expected to get 403, while the paths that climb out get 400.
  std::filesystem::create_symlink(served.outside() / "secret.txt", served.served() / "link.txt");
  struct Case {
    std::string path;
    int status;
    std::string body;
    std::string type;
  };
  std::vector<Case> cases = {
      {"/config.json", 200, "{\"a\":1}", "application/json"},
      {"/cloud/MoreGames.plist", 200, "<plist/>", "application/xml"},
      {"/cloud/MoreGames/Sea%20Gull.png", 200, "png", "image/png"},
      {"/missing.json", 404, "", ""},
      {"/cloud", 404, "", ""},
      {"/../secret.txt", 400, "", ""},
      {"/cloud/%2e%2e/%2e%2e/secret.txt", 400, "", ""},
      {"/cloud/..%2f..%2fsecret.txt", 400, "", ""},
      {"/%2Fetc%2Fpasswd", 400, "", ""},
      {"//etc/passwd", 400, "", ""},
      {"/cloud%5C..%5Csecret.txt", 400, "", ""},
      {"/link.txt", 403, "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    auto request = Fetch(c.path);
    ASSERT_TRUE(request->isDone());
    EXPECT_EQ(request->status(), c.status) << request->error();
    if (c.status == 200) {
      EXPECT_EQ(request->text(), c.body);
      EXPECT_EQ(request->contentType(), c.type);
    } else {
      EXPECT_EQ(request->text().find("not served"), std::string::npos);
    }
  }
}

TEST_F(BackendServerTest, SixtyFourSlowClientsDoNotStarveOtherRequests) {
  served.Write("config.json", "{}");
  SlowClients slow(served.port(), 64);
  ASSERT_EQ(slow.count(), 64);
  // Gives the server time to take in the slow connections before the clock starts.
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  auto started = std::chrono::steady_clock::now();
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    auto request = Fetch("/config.json");
    ASSERT_TRUE(request->isDone());
    EXPECT_EQ(request->status(), 200) << request->error();
  }
  // Well inside the request deadline of the slow ones: nobody waited for them to go.
  EXPECT_LT(std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count(), 3.0);
}

TEST(BackendServerLimitsTest, SlowRequestIsCutOffAtItsDeadlineAndTheCapAnswersBusy) {
  backend_test::BackendFolder folder;
  folder.Write("config.json", "{}");
  backend::BackendServer::Limits limits;
  limits.maxConnections = 2;
  limits.requestSeconds = 0.4;
  // A second server on the same folder, with limits small enough to reach: two connections and 0.4
  // s for a request. Declared after the folder, it is destroyed before the folder is removed.
  backend::BackendServer server(folder.served().string(), limits);
  int port = server.Start();
  ASSERT_GT(port, 0);

  int slow = Connect(port);
  // This one never sends a byte, to show that the deadline also covers a connection with no
  // request at all.
  int silent = Connect(port);
  ASSERT_GE(slow, 0);
  ASSERT_GE(silent, 0);
  send(slow, "GET /config.json HTTP/1.1\r\n", 27, MSG_NOSIGNAL);
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  // Both places are taken: the third hears at once that the server is busy.
  int third = Connect(port);
  ASSERT_GE(third, 0);
  // rfind with position 0 matches only at the start, so the answer has to begin with this status
  // line.
  EXPECT_EQ(ReadUntilClosed(third, 1.0).rfind("HTTP/1.1 503", 0), 0u);
  close(third);

  // A header line every 100 ms does not keep a request alive past its deadline.
  std::string slowAnswer;
  auto end = std::chrono::steady_clock::now() + std::chrono::seconds(3);
  // Each round sends a header line and listens for 0.1 s, ending at the first answer or close, or
  // after 3 s.
  while (slowAnswer.empty() && std::chrono::steady_clock::now() < end) {
    send(slow, "X-Slow: 1\r\n", 11, MSG_NOSIGNAL);
    slowAnswer = ReadUntilClosed(slow, 0.1);
  }
  // The server may say 400 before it closes: the request it got is incomplete.
  if (slowAnswer.find("<closed>") == std::string::npos) slowAnswer += ReadUntilClosed(slow, 2.0);
  EXPECT_NE(slowAnswer.find("<closed>"), std::string::npos) << slowAnswer;
  EXPECT_NE(ReadUntilClosed(silent, 3.0).find("<closed>"), std::string::npos);
  close(slow);
  close(silent);

  // With the places free again, a whole request is served.
  int normal = Connect(port);
  ASSERT_GE(normal, 0);
  const char request[] = "GET /config.json HTTP/1.1\r\nHost: x\r\n\r\n";
  // The size leaves out the string's terminating zero, which is not part of the request.
  send(normal, request, sizeof request - 1, MSG_NOSIGNAL);
  std::string answer = ReadUntilClosed(normal, 3.0);
  close(normal);
  EXPECT_EQ(answer.rfind("HTTP/1.1 200", 0), 0u) << answer;
  EXPECT_NE(answer.find("{}<closed>"), std::string::npos) << answer;
}

TEST(BackendServerStartTest, RefusesARootThatIsNotAFolder) {
  backend::BackendServer server("/nonexistent/brine/root");
  EXPECT_EQ(server.Start(), -1);
  EXPECT_FALSE(server.isRunning());
}

TEST(BackendServerStartTest, ListensOnLoopbackByDefault) {
  backend_test::BackendFolder served;
  EXPECT_GT(served.port(), 0);
  EXPECT_EQ(served.url().rfind("http://127.0.0.1:", 0), 0u);
}

}  // namespace
