// What HttpClient's two transports share: cpp-httplib on the desktop (HttpClient.cpp) and the
// browser's fetch (platform/web/HttpClient.cpp) each define Start and the bookkeeping.
#include <cctype>
#include <memory>
#include <string>
#include <utility>

#include "platform/net/HttpClient.h"

namespace engine {

std::shared_ptr<HttpRequest> HttpClient::Get(const std::string& url, Completion completion,
                                             const HttpOptions& options) {
  return Start("GET", url, std::move(completion), options);
}

std::shared_ptr<HttpRequest> HttpClient::Head(const std::string& url, Completion completion,
                                              const HttpOptions& options) {
  return Start("HEAD", url, std::move(completion), options);
}

// Works byte by byte, so a character of several UTF-8 bytes becomes several escapes. A '/' becomes
// %2F and stays inside its segment. Encode only once: the '%' of an escape would itself become
// %25.
std::string HttpClient::EncodePathSegment(const std::string& segment) {
  static const char* kHex = "0123456789ABCDEF";
  std::string out;
  // Unsigned, because std::isalnum must not get a negative value and c >> 4 has to stay within 0
  // to 15 as an index.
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

bool HttpClient::SplitUrl(const std::string& url, std::string* origin, std::string* pathAndQuery) {
  std::size_t schemeEnd = url.find("://");
  if (schemeEnd == std::string::npos) return false;
  std::string scheme = url.substr(0, schemeEnd);
  if (scheme != "http" && scheme != "https") return false;
  std::size_t hostStart = schemeEnd + 3;
  std::size_t pathStart = url.find_first_of("/?#", hostStart);
  std::string host = url.substr(
      hostStart, pathStart == std::string::npos ? std::string::npos : pathStart - hostStart);
  // A leading ':' means a port without a host.
  if (host.empty() || host.front() == ':') return false;
  // Refuses spaces and control characters anywhere, so no line break reaches a request line. Bytes
  // above 0x7f pass.
  for (unsigned char c : url) {
    if (c <= 0x20 || c == 0x7f) return false;
  }
  *origin = scheme + "://" + host;
  std::string rest = pathStart == std::string::npos ? "" : url.substr(pathStart);
  // A fragment never goes to the server.
  if (std::size_t hash = rest.find('#'); hash != std::string::npos) rest.resize(hash);
  // A query directly after the host still needs the root path before it.
  if (rest.empty() || rest.front() != '/') rest.insert(0, "/");
  *pathAndQuery = rest;
  return true;
}

}  // namespace engine
