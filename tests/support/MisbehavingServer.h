#pragma once
// A loopback TCP server that misbehaves on purpose, for tests of what the network code does
// against servers that hold a transfer: it never answers, or trickles the headers or the body
// one byte every intervalMs, forever. It serves every connection at once on one thread of its
// own and stops at once when destroyed (its connections are then closed).
//   engine_test::MisbehavingServer server(engine_test::MisbehavingServer::kTrickleBody, 50);
//   engine::HttpClient::Get(server.url() + "/config.json");
#include <atomic>
#include <string>
#include <thread>

namespace engine_test {

class MisbehavingServer {
 public:
  enum Behaviour {
    // Accepts and reads, never writes a byte.
    kNeverAnswer,
    // "HTTP/1.1 200 OK\r\n" then a header line that never ends, a byte at a time.
    kTrickleHeaders,
    // Complete headers at once, announcing a large body, then the body a byte at a time.
    kTrickleBody,
  };

  explicit MisbehavingServer(Behaviour behaviour, int intervalMs = 100);
  ~MisbehavingServer();
  MisbehavingServer(const MisbehavingServer&) = delete;
  MisbehavingServer& operator=(const MisbehavingServer&) = delete;

  int port() const { return port_; }
  // "http://127.0.0.1:port"
  std::string url() const;
  // Connections accepted so far.
  int connectionCount() const { return connectionCount_.load(); }

 private:
  void Serve();

  Behaviour behaviour_;
  int intervalMs_;
  int listener_ = -1;
  int port_ = 0;
  // Written to end Serve's wait.
  int wakeWrite_ = -1;
  int wakeRead_ = -1;
  std::atomic<int> connectionCount_{0};
  std::thread thread_;
};

}  // namespace engine_test
