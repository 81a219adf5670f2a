#pragma once
// The desktop program's HTTP transport, handed to the live engine as brine's main does: the
// engine layer picks none, so a test that reaches a server gives every engine of its own one.
#include <memory>

#include "platform/net/HttpClient.h"
#include "platform/net/HttplibTransport.h"

namespace engine_test {

inline void UseDesktopTransport() {
  engine::HttpClient::SetTransport(std::make_unique<engine::HttplibTransport>());
}

}  // namespace engine_test
