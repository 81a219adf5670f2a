#pragma once
// A finished HTTP request as data: what a recorded session got from the network, kept in its
// recording, and what the replay of that session gets in place of the network (HttpClient::Record
// and HttpClient::PlayBack).
#include <cstdint>
#include <string>
#include <vector>

namespace engine {

struct HttpAnswer {
  // Time::frameCount() of the BeginFrame that published the answer to the game.
  int frame = 0;
  // The engine's requests count from 1 in the order they were made; answers are matched to
  // requests by it, as they may come back in any order.
  int64_t sequence = 0;
  // "GET" or "HEAD".
  std::string method;
  std::string url;
  int status = 0;
  std::string contentType;
  // Empty on success (HttpRequest::error).
  std::string error;
  std::vector<uint8_t> body;
};

}  // namespace engine
