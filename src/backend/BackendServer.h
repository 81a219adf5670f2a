#pragma once
// The development backend: serves GET (and HEAD) of the files under a root folder over HTTP —
// remote configuration at /config.json and /cloud-config.json, cloud files under /cloud/..., ad
// fills under /ads/.... Loopback by default. Paths holding "..", "." or empty segments, a
// backslash, a NUL or a control character are refused with 400, never resolved; a path that
// leads out of the root through a symbolic link is refused with 403; missing files and folders
// answer 404. Content types follow the file extension.
// Slow or stuck clients cannot starve it: each connection has its own thread, up to
// Limits::maxConnections (beyond that a connection is answered 503 at once), must deliver its
// request within Limits::requestSeconds however it paces its bytes, and is closed after one
// answer.
// Start binds and serves on a thread of its own; Stop (or the destructor) ends it and closes the
// connections still open.
#include <memory>
#include <string>

namespace backend {

class BackendServer {
 public:
  struct Limits {
    // connections served at the same time
    int maxConnections = 128;
    // seconds from accepting a connection to the end of its request
    double requestSeconds = 5.0;
    // seconds after that to send the answer
    double answerSeconds = 30.0;
  };

  explicit BackendServer(std::string rootFolder);
  BackendServer(std::string rootFolder, Limits limits);
  ~BackendServer();
  BackendServer(const BackendServer&) = delete;
  BackendServer& operator=(const BackendServer&) = delete;

  // port 0 binds any free port. Returns the bound port, or -1 (logged to stderr) when the root is
  // not a folder or the address cannot be bound.
  int Start(const std::string& host = "127.0.0.1", int port = 0);
  void Stop();
  bool isRunning() const;
  int port() const;
  // "http://host:port"
  std::string url() const;

  // The file a request path names under root, or false with an HTTP status (400, 403, 404) and
  // the reason.
  static bool ResolvePath(const std::string& root, const std::string& requestPath,
                          std::string* filePath, int* status, std::string* why);
  static std::string ContentTypeFor(const std::string& path);

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace backend
