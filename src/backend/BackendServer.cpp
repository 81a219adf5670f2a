/*
 * Answers HTTP requests with files read from a folder. Start binds the address and runs httplib's
 * accept loop on a thread of its own. Each connection passes through ConnectionThreads::enqueue to
 * GuardedServer::process_and_close_socket, which wraps the socket in a DeadlineStream and lets
 * httplib parse the request and call the handler registered in Start. That handler chains
 * ResolvePath, ReadWhole and ContentTypeFor. The set of open sockets is shared between the serving
 * threads and Stop, which shuts them down first so that joining the threads does not wait on
 * clients.
 */
#include "backend/BackendServer.h"

#include <arpa/inet.h>
#include <httplib.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <mutex>
#include <set>
#include <sstream>
#include <thread>
#include <utility>
#include <vector>

namespace backend {

namespace fs = std::filesystem;

namespace {

using Clock = std::chrono::steady_clock;

// Set while the accept thread hands over a connection beyond the cap.
thread_local bool isOverCapacity = false;

// The cast is needed because the clock counts in whole ticks, while the limits are fractional
// seconds.
Clock::time_point After(double seconds) {
  return Clock::now() +
         std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
}

// A connection's socket with deadlines instead of httplib's per-read timeouts, which restart
// with every byte: the request must have arrived by readDeadline and the answer be sent by
// writeDeadline, however the client paces its bytes.
class DeadlineStream : public httplib::Stream {
 public:
  DeadlineStream(int socket, Clock::time_point readDeadline, Clock::time_point writeDeadline)
      : socket_(socket), readDeadline_(readDeadline), writeDeadline_(writeDeadline) {}

  bool is_readable() const override { return Wait(POLLIN, readDeadline_); }
  bool is_writable() const override { return Wait(POLLOUT, writeDeadline_); }

  // Poll can report a socket ready and recv still find nothing, so those errors go back to waiting
  // under the same deadline. A result of 0 means the peer has closed and is passed on as it is; -1
  // also stands for a missed deadline.
  ssize_t read(char* data, size_t size) override {
    while (Wait(POLLIN, readDeadline_)) {
      ssize_t got = recv(socket_, data, size, MSG_DONTWAIT);
      if (got >= 0 || (errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR)) return got;
    }
    return -1;
  }

  // May send fewer bytes than asked and returns that count. MSG_NOSIGNAL turns a write to a closed
  // connection into an error return, where SIGPIPE would by default end the process.
  ssize_t write(const char* data, size_t size) override {
    while (Wait(POLLOUT, writeDeadline_)) {
      ssize_t sent = send(socket_, data, size, MSG_DONTWAIT | MSG_NOSIGNAL);
      if (sent >= 0 || (errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR)) return sent;
    }
    return -1;
  }

  void get_remote_ip_and_port(std::string& ip, int& port) const override {
    Describe(getpeername, ip, port);
  }
  void get_local_ip_and_port(std::string& ip, int& port) const override {
    Describe(getsockname, ip, port);
  }
  socket_t socket() const override { return socket_; }

 private:
  // Recomputes the time left on every round, so interrupted or repeated polls never extend the
  // deadline. One poll lasts at most 1000 ms, which also keeps the value within poll's int: with
  // 4200 ms left it polls 1000 and loops. Less than a whole millisecond left counts as expired. An
  // error or hang-up on the socket also makes poll return a positive count, and the following recv
  // or send then reports it.
  bool Wait(short events, Clock::time_point deadline) const {
    while (true) {
      auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
      if (left.count() <= 0) return false;
      pollfd watched{socket_, events, 0};
      int ready = poll(&watched, 1, static_cast<int>(std::min<long long>(left.count(), 1000)));
      if (ready > 0) return true;
      if (ready < 0 && errno != EINTR) return false;
    }
  }

  // Query is getpeername or getsockname, which share one signature. When the call fails, ip stays
  // empty and port 0.
  template <class Query>
  void Describe(Query query, std::string& ip, int& port) const {
    sockaddr_storage address{};
    socklen_t length = sizeof address;
    ip.clear();
    port = 0;
    if (query(socket_, reinterpret_cast<sockaddr*>(&address), &length) != 0) return;
    char text[INET6_ADDRSTRLEN] = {};
    if (address.ss_family == AF_INET) {
      auto* v4 = reinterpret_cast<sockaddr_in*>(&address);
      inet_ntop(AF_INET, &v4->sin_addr, text, sizeof text);
      port = ntohs(v4->sin_port);
    } else if (address.ss_family == AF_INET6) {
      auto* v6 = reinterpret_cast<sockaddr_in6*>(&address);
      inet_ntop(AF_INET6, &v6->sin6_addr, text, sizeof text);
      port = ntohs(v6->sin6_port);
    }
    ip = text;
  }

  // Borrowed: process_and_close_socket closes it after the stream's last use.
  int socket_;
  Clock::time_point readDeadline_;
  Clock::time_point writeDeadline_;
};

// One thread per connection up to the cap, so a slow client holds only its own thread; a
// connection beyond the cap is answered 503 by the accept thread at once.
class ConnectionThreads : public httplib::TaskQueue {
 public:
  // A cap of zero or less becomes 1, since otherwise every connection would be refused.
  explicit ConnectionThreads(int maxConnections)
      : maxConnections_(static_cast<std::size_t>(std::max(1, maxConnections))) {}
  ~ConnectionThreads() override { shutdown(); }

  void enqueue(std::function<void()> serve) override {
    std::unique_lock<std::mutex> lock(mutex_);
    // Waiting connections count as well as those being served: with a cap of 128, 100 busy and 28
    // queued, the next one is refused. The lock is released before serve() so that the workers are
    // not held up, and the thread-local flag tells process_and_close_socket, called inside
    // serve(), to send the 503.
    if (busyCount_ + queue_.size() >= maxConnections_) {
      lock.unlock();
      isOverCapacity = true;
      serve();
      isOverCapacity = false;
      return;
    }
    queue_.push_back(std::move(serve));
    // Compares with the queue's length, not with zero, because a notified thread still counts as
    // idle until it wakes. With one idle thread and two quick arrivals, the first finds 1 < 1
    // false and notifies; the second finds 1 < 2 and gets a new thread instead of waiting behind
    // the first.
    if (idleCount_ < queue_.size() && threads_.size() < maxConnections_) {
      threads_.emplace_back([this] { Run(); });
    } else {
      wake_.notify_one();
    }
  }

  void shutdown() override {
    std::vector<std::thread> threads;
    {
      std::lock_guard<std::mutex> lock(mutex_);
      isShutDown_ = true;
      // Taking the threads out under the lock lets them be joined without it, which they need in
      // order to finish. A second call, such as the destructor's, then finds nothing to join.
      threads.swap(threads_);
    }
    wake_.notify_all();
    for (std::thread& thread : threads) thread.join();
  }

 private:
  // Each worker holds the lock except while waiting and while serving, so the counts and the queue
  // change together. A thread leaves only once shutdown is set and the queue is empty.
  void Run() {
    std::unique_lock<std::mutex> lock(mutex_);
    while (true) {
      ++idleCount_;
      wake_.wait(lock, [this] { return isShutDown_ || !queue_.empty(); });
      --idleCount_;
      // Connections still queued are served (and so closed) even when shutting down.
      if (queue_.empty()) return;
      std::function<void()> serve = std::move(queue_.front());
      queue_.pop_front();
      ++busyCount_;
      lock.unlock();
      serve();
      lock.lock();
      --busyCount_;
    }
  }

  const std::size_t maxConnections_;
  std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<std::function<void()>> queue_;
  std::vector<std::thread> threads_;
  std::size_t idleCount_ = 0;
  std::size_t busyCount_ = 0;
  bool isShutDown_ = false;
};

// httplib's server with each connection served through a DeadlineStream, one request per
// connection, and every open connection closed at once by CloseAll.
class GuardedServer : public httplib::Server {
 public:
  explicit GuardedServer(const BackendServer::Limits& limits) : limits_(limits) {
    // httplib calls this when it starts listening and owns the queue it returns. The cap is
    // captured by value, so the lambda does not depend on the limits argument.
    new_task_queue = [maxConnections = limits.maxConnections] {
      return new ConnectionThreads(maxConnections);
    };
  }

  // httplib listens with a backlog of 5: a burst of connections would then have its SYNs dropped
  // and wait a second for each retry. Listening again on the bound socket widens the queue.
  void WidenBacklog() { ::listen(svr_sock_, SOMAXCONN); }

  void CloseAll() {
    std::lock_guard<std::mutex> lock(mutex_);
    // The flag covers connections accepted but not yet in open_: they see it when they register
    // and are shut down there. Sockets are only shut down here; the thread serving each one still
    // closes it.
    isClosing_ = true;
    for (int socket : open_) ::shutdown(socket, SHUT_RDWR);
  }

 private:
  bool process_and_close_socket(socket_t socket) override {
    if (isOverCapacity) {
      static constexpr char kBusy[] =
          "HTTP/1.1 503 Service Unavailable\r\nContent-Length: 0\r\nConnection: close\r\n\r\n";
      // Runs on the accept thread, so it must not block: MSG_DONTWAIT gives up rather than wait
      // for a full send buffer. The size leaves out the string's terminating zero.
      send(socket, kBusy, sizeof kBusy - 1, MSG_DONTWAIT | MSG_NOSIGNAL);
      ::shutdown(socket, SHUT_RDWR);
      close(socket);
      return false;
    }
    {
      std::lock_guard<std::mutex> lock(mutex_);
      open_.insert(socket);
      if (isClosing_) ::shutdown(socket, SHUT_RDWR);
    }
    // Both deadlines count from this moment. With the default limits the request must be in by 5 s
    // and the answer out by 35 s, even if the request arrived early.
    DeadlineStream stream(socket, After(limits_.requestSeconds),
                          After(limits_.requestSeconds + limits_.answerSeconds));
    bool isClosed = false;
    // The true argument tells httplib to close the connection after this request.
    bool isServed = process_request(stream, true, isClosed, nullptr);
    {
      // The socket leaves the set before it is closed. Otherwise the system could reuse its number
      // and CloseAll would shut down an unrelated descriptor.
      std::lock_guard<std::mutex> lock(mutex_);
      open_.erase(socket);
    }
    ::shutdown(socket, SHUT_RDWR);
    close(socket);
    return isServed;
  }

  BackendServer::Limits limits_;
  std::mutex mutex_;
  std::set<int> open_;
  bool isClosing_ = false;
};

}  // namespace

struct BackendServer::Impl {
  explicit Impl(const Limits& limits) : server(limits) {}
  std::string root;
  std::string host;
  int port = -1;
  GuardedServer server;
  std::thread thread;
};

namespace {

// Takes an unsigned char so that UTF-8 bytes of 0x80 and above do not turn negative and fall under
// 0x20.
bool IsRefusedCharacter(unsigned char c) { return c < 0x20 || c == 0x7f || c == '\\'; }

// Splits "/a/b" into {"a", "b"}; false when a segment is empty, "." or "..".
bool SplitSegments(const std::string& path, std::vector<std::string>* segments) {
  std::size_t start = 1;
  // The <= lets a trailing slash yield one last empty segment: "/a/" gives "a", then start equals
  // the size of 3 and the empty rest is refused.
  while (start <= path.size()) {
    std::size_t slash = path.find('/', start);
    if (slash == std::string::npos) slash = path.size();
    std::string segment = path.substr(start, slash - start);
    if (segment.empty() || segment == "." || segment == "..") return false;
    segments->push_back(segment);
    start = slash + 1;
  }
  return true;
}

// Compares whole path components, so /srv/data2 is not inside /srv/data as a plain string prefix
// test would claim.
bool IsInside(const fs::path& folder, const fs::path& file) {
  auto mismatch = std::mismatch(folder.begin(), folder.end(), file.begin(), file.end());
  return mismatch.first == folder.end();
}

bool ReadWhole(const std::string& path, std::string* contents) {
  std::ifstream file(path, std::ios::binary);
  if (!file) return false;
  std::ostringstream buffer;
  // An empty file sets the failure bit on buffer, not on file; the result is still true with empty
  // contents.
  buffer << file.rdbuf();
  *contents = buffer.str();
  return true;
}

}  // namespace

BackendServer::BackendServer(std::string rootFolder)
    : BackendServer(std::move(rootFolder), Limits()) {}

BackendServer::BackendServer(std::string rootFolder, Limits limits)
    : impl_(std::make_unique<Impl>(limits)) {
  impl_->root = std::move(rootFolder);
}

// Destroying a std::thread that is still joinable would terminate the program, so the thread is
// joined first.
BackendServer::~BackendServer() { Stop(); }

int BackendServer::Start(const std::string& host, int port) {
  std::error_code code;
  if (!fs::is_directory(impl_->root, code)) {
    std::cerr << "brine-backend: root " << impl_->root << " is not a folder\n";
    return -1;
  }
  std::string root = fs::canonical(impl_->root, code).string();
  // The pattern matches every path, leaving the decision to ResolvePath. The handler runs on
  // several connection threads at once and so works only on its own copy of root and on locals.
  impl_->server.Get(".*", [root](const httplib::Request& request, httplib::Response& response) {
    std::string file;
    int status = 200;
    std::string why;
    std::string contents;
    if (!ResolvePath(root, request.path, &file, &status, &why)) {
      response.status = status;
      response.set_content(why + "\n", "text/plain");
    } else if (!ReadWhole(file, &contents)) {
      response.status = 404;
      response.set_content("cannot read the file\n", "text/plain");
    } else {
      response.status = 200;
      response.set_content(contents, ContentTypeFor(file).c_str());
    }
  });
  // bind_to_any_port returns the chosen port, bind_to_port only success or failure; both are
  // brought to a port number or -1.
  int bound = port == 0 ? impl_->server.bind_to_any_port(host)
                        : (impl_->server.bind_to_port(host, port) ? port : -1);
  if (bound <= 0) {
    std::cerr << "brine-backend: cannot listen on " << host << ":" << port << "\n";
    return -1;
  }
  impl_->server.WidenBacklog();
  impl_->host = host;
  impl_->port = bound;
  impl_->thread = std::thread([this] { impl_->server.listen_after_bind(); });
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  // Waits up to 5 s for the accept loop, because httplib's stop() has no effect on a server not
  // yet running and callers poll isRunning right after Start.
  while (!impl_->server.is_running() && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return bound;
}

void BackendServer::Stop() {
  // Makes Stop harmless before Start and when called again, as the destructor does after an
  // explicit Stop.
  if (!impl_->thread.joinable()) return;
  // Slow clients would otherwise hold the stop up to their deadlines.
  impl_->server.CloseAll();
  impl_->server.stop();
  impl_->thread.join();
}

bool BackendServer::isRunning() const { return impl_->server.is_running(); }

int BackendServer::port() const { return impl_->port; }

std::string BackendServer::url() const {
  return "http://" + impl_->host + ":" + std::to_string(impl_->port);
}

bool BackendServer::ResolvePath(const std::string& root, const std::string& requestPath,
                                std::string* filePath, int* status, std::string* why) {
  *status = 400;
  if (requestPath.empty() || requestPath.front() != '/') {
    *why = "the path must start with /";
    return false;
  }
  for (unsigned char c : requestPath) {
    if (IsRefusedCharacter(c)) {
      *why = "the path holds a backslash or a control character";
      return false;
    }
  }
  std::vector<std::string> segments;
  if (requestPath == "/" || !SplitSegments(requestPath, &segments)) {
    *status = requestPath == "/" ? 404 : 400;
    *why = requestPath == "/" ? "not found" : "the path holds an empty, . or .. segment";
    return false;
  }
  // The segments are appended one by one, and the canonical paths taken below resolve symbolic
  // links, so the comparison sees where a link really leads.
  fs::path file(root);
  for (const std::string& segment : segments) file /= segment;
  std::error_code code;
  if (!fs::is_regular_file(file, code)) {
    *status = 404;
    *why = "not found";
    return false;
  }
  fs::path realRoot = fs::canonical(root, code);
  fs::path realFile = fs::canonical(file, code);
  if (code || !IsInside(realRoot, realFile)) {
    *status = 403;
    *why = "the path leads outside the served folder";
    return false;
  }
  *filePath = realFile.string();
  return true;
}

std::string BackendServer::ContentTypeFor(const std::string& path) {
  // Only the last extension counts, in any case: "A.JSON" is JSON, while "a.tar.gz" is judged by
  // ".gz" and falls to the default. A file named just ".json" has no extension at all.
  std::string extension = fs::path(path).extension().string();
  for (char& c : extension) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (extension == ".json") return "application/json";
  if (extension == ".plist" || extension == ".xml") return "application/xml";
  if (extension == ".png") return "image/png";
  if (extension == ".txt") return "text/plain; charset=utf-8";
  if (extension == ".html") return "text/html; charset=utf-8";
  return "application/octet-stream";
}

}  // namespace backend
