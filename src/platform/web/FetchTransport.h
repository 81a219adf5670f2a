#pragma once
// The browser's HTTP transport: each transfer is one emscripten_fetch (an XMLHttpRequest), so
// the page's own origin and the browser's connection handling apply. It keeps HttpOptions' limits
// (the deadline and the time without progress checked once a frame, the body size on every
// progress event) and the desktop's error texts where the browser tells the cause apart. A
// browser never says why a request failed (refused, no such host and a cross-origin refusal look
// alike), so every failure without a status reads "... refused the connection or cannot be
// reached".
#include <memory>

#include "platform/net/HttpTransport.h"

namespace engine {

class FetchTransport : public HttpTransport {
 public:
  std::unique_ptr<HttpTransfer> Start(const Job& job) override;
};

}  // namespace engine
