/*
 * Keeps the backend address in the current engine's state and derives from it whether services may
 * use the network and which URL a path has. An empty address means offline and makes UrlFor return
 * an empty string.
 */
#include "platform/services/Services.h"

#include "platform/core/Engine.h"
#include "platform/net/Reachability.h"

namespace engine {
namespace {

struct Backend : EngineSystem {
  std::string url;
};

Backend& TheBackend() { return Engine::Current().GetSystem<Backend>(); }

}  // namespace

const std::string& Services::backendUrl() { return TheBackend().url; }

void Services::SetBackendUrl(const std::string& url) { TheBackend().url = url; }

bool Services::isOnline() { return !backendUrl().empty() && Reachability::isReachable(); }

std::string Services::UrlFor(const std::string& path) {
  if (backendUrl().empty()) return "";
  std::string base = backendUrl();
  while (!base.empty() && base.back() == '/') base.pop_back();
  std::size_t start = path.find_first_not_of('/');
  return base + "/" + (start == std::string::npos ? "" : path.substr(start));
}

std::string Services::Redact(const std::string& secret) {
  return "(hidden, " + std::to_string(secret.size()) + " characters)";
}

}  // namespace engine
