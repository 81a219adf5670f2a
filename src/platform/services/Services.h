#pragma once
// Where the stand-ins of the remote SDKs find their backend. backendUrl is the base address of a
// brine-backend (or any static host serving the same folder), set from --backend; empty means
// offline: every service then answers from its defaults and caches without touching the network.
// The address belongs to the current engine; a new engine starts offline.
#include <string>

namespace engine {

class Services {
 public:
  // "http://host:port" with or without a trailing '/'; empty = offline.
  static const std::string& backendUrl();
  static void SetBackendUrl(const std::string& url);

  // True when a backend is set and the network is reachable.
  static bool isOnline();
  // backendUrl joined with path ("config.json", "/ads/a/video.json"); empty when no backend is
  // set. path is used as given: callers encode their segments.
  static std::string UrlFor(const std::string& path);
  // A credential in a form fit for the log: its length and last two characters only.
  static std::string Redact(const std::string& secret);
};

}  // namespace engine
