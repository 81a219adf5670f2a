/*
 * Runs a small TCP server on the loopback interface that holds its clients by staying silent or
 * sending one byte at a time. The constructor opens the listener and a pipe, then starts a thread
 * on Serve, whose poll loop accepts connections, discards what they send and trickles bytes when
 * due. The connection list belongs to that thread alone; only the atomic count changes while both
 * sides may look. The destructor writes to the pipe to end the loop, then joins.
 */
#include "support/MisbehavingServer.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <string>
#include <vector>

namespace engine_test {

namespace {

using Clock = std::chrono::steady_clock;

struct Connection {
  int socket;
  // What is sent before the endless trickle, a byte at a time too.
  std::string script;
  std::size_t sent = 0;
  Clock::time_point nextByte;
};

}  // namespace

// An interval below 1 is raised to 1, since a zero poll timeout would make Serve spin.
MisbehavingServer::MisbehavingServer(Behaviour behaviour, int intervalMs)
    : behaviour_(behaviour), intervalMs_(intervalMs < 1 ? 1 : intervalMs) {
  listener_ = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  if (listener_ < 0 ||
      bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
      listen(listener_, 128) != 0) {
    return;
  }
  // The address left the port at 0, so the kernel picked a free one; getsockname reads it back.
  socklen_t length = sizeof address;
  getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length);
  port_ = ntohs(address.sin_port);
  int pipeEnds[2];
  if (pipe2(pipeEnds, O_CLOEXEC) != 0) return;
  wakeRead_ = pipeEnds[0];
  wakeWrite_ = pipeEnds[1];
  // Started last, so Serve sees the descriptors already set.
  thread_ = std::thread([this] { Serve(); });
}

MisbehavingServer::~MisbehavingServer() {
  if (thread_.joinable()) {
    char stop = 1;
    (void)!write(wakeWrite_, &stop, 1);
    thread_.join();
  }
  for (int fd : {listener_, wakeRead_, wakeWrite_}) {
    if (fd >= 0) close(fd);
  }
}

std::string MisbehavingServer::url() const { return "http://127.0.0.1:" + std::to_string(port_); }

void MisbehavingServer::Serve() {
  std::string script;
  if (behaviour_ == kTrickleHeaders) script = "HTTP/1.1 200 OK\r\nX-Slow: ";
  if (behaviour_ == kTrickleBody) {
    script = "HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nContent-Length: 1000000\r\n\r\n";
  }
  const auto interval = std::chrono::milliseconds(intervalMs_);
  std::vector<Connection> connections;
  while (true) {
    // Slot 0 is the pipe, slot 1 the listener, and connection i sits at slot i + 2.
    std::vector<pollfd> watched = {{wakeRead_, POLLIN, 0}, {listener_, POLLIN, 0}};
    for (const Connection& connection : connections) {
      watched.push_back({connection.socket, POLLIN, 0});
    }
    int waitMs = intervalMs_;
    if (behaviour_ == kNeverAnswer) waitMs = 1000;
    poll(watched.data(), watched.size(), waitMs);
    if (watched[0].revents != 0) break;
    if (watched[1].revents & POLLIN) {
      int accepted = accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
      if (accepted >= 0) {
        ++connectionCount_;
        connections.push_back({accepted, script, 0, Clock::now() + interval});
        // The body trickles; its headers come whole, so the client is past them at once.
        if (behaviour_ == kTrickleBody) {
          ssize_t sent = send(accepted, script.data(), script.size(), MSG_NOSIGNAL);
          connections.back().sent = sent > 0 ? static_cast<std::size_t>(sent) : 0;
        }
      }
    }
    // Requests are read and thrown away; a peer that closed is forgotten.
    for (std::size_t i = 0; i < connections.size();) {
      char buffer[4096];
      bool isClosed = false;
      // A connection accepted in this round has no slot yet: with two older ones watched holds 4
      // entries, so i = 2 fails the test and waits for the next poll.
      if (watched.size() > i + 2 && (watched[i + 2].revents & (POLLIN | POLLHUP | POLLERR))) {
        ssize_t got = recv(connections[i].socket, buffer, sizeof buffer, 0);
        isClosed = got == 0 || (got < 0 && errno != EAGAIN && errno != EWOULDBLOCK);
      }
      if (isClosed) {
        close(connections[i].socket);
        connections.erase(connections.begin() + static_cast<std::ptrdiff_t>(i));
        // Erased from both vectors to keep the i + 2 pairing; i stays, as the next connection has
        // moved into its place.
        watched.erase(watched.begin() + static_cast<std::ptrdiff_t>(i) + 2);
        continue;
      }
      ++i;
    }
    if (behaviour_ == kNeverAnswer) continue;
    Clock::time_point now = Clock::now();
    for (Connection& connection : connections) {
      if (now < connection.nextByte) continue;
      char byte =
          connection.sent < connection.script.size() ? connection.script[connection.sent] : 'x';
      // A failed send leaves sent alone, so the same script byte is tried again.
      if (send(connection.socket, &byte, 1, MSG_NOSIGNAL) == 1) ++connection.sent;
      connection.nextByte = now + interval;
    }
  }
  for (const Connection& connection : connections) close(connection.socket);
}

}  // namespace engine_test
