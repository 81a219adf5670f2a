#pragma once
// The limits of one HTTP transfer (HttpClient::Get and Head).
#include <cstddef>

namespace engine {

struct HttpOptions {
  // seconds of real time without progress
  double timeoutSeconds = 10.0;
  // seconds of real time for the whole transfer
  double deadlineSeconds = 30.0;
  std::size_t maxBodyBytes = 32u * 1024u * 1024u;
};

}  // namespace engine
