#pragma once
// The page's own address, read from the browser: its origin and the parameters of its query
// string ("?backend=http://127.0.0.1:8080&seed=3"), percent-decoded.
#include <optional>
#include <string>

namespace engine {

class WebPageAddress {
 public:
  // "http://host:port" of the page.
  static std::string Origin();
  // The value of the query parameter; nullopt when the address has none of that name.
  static std::optional<std::string> Parameter(const std::string& name);
};

}  // namespace engine
