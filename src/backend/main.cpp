// brine-backend: serves a folder of remote configuration, cloud files and ad fills over HTTP for
// development and tests.
#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <iostream>
#include <string>
#include <thread>

#include "backend/BackendServer.h"

namespace {

std::atomic<bool> isStopRequested{false};

// Only sets the flag: stopping the server locks mutexes and joins threads, which a signal handler
// must not do.
void RequestStop(int) { isStopRequested = true; }

// Hands the exit code back so callers can return it directly: 0 for help, 2 for bad arguments.
int Usage(int code) {
  std::cerr << "usage: brine-backend --root DIR [--port N] [--host 127.0.0.1]\n"
               "  Serves GET of the files under DIR: /config.json, /cloud-config.json,\n"
               "  /cloud/..., /ads/.... Port 0 (the default) picks a free port.\n";
  return code;
}

}  // namespace

int main(int argc, char** argv) {
  std::string root;
  std::string host = "127.0.0.1";
  int port = 0;
  for (int i = 1; i < argc; ++i) {
    std::string option = argv[i];
    bool hasValue = i + 1 < argc;
    if (option == "--help" || option == "-h") return Usage(0);
    // Every option except help takes a value, so a last word without one is refused before its
    // name is looked at.
    if (!hasValue) return Usage(2);
    std::string value = argv[++i];
    if (option == "--root") {
      root = value;
    } else if (option == "--host") {
      host = value;
    } else if (option == "--port") {
      char* end = nullptr;
      long number = std::strtol(value.c_str(), &end, 10);
      // "80x" leaves end at the x and is refused; a number too large for long is clamped by strtol
      // and fails the range check.
      if (*end != '\0' || number < 0 || number > 65535) return Usage(2);
      port = static_cast<int>(number);
    } else {
      return Usage(2);
    }
  }
  if (root.empty()) return Usage(2);

  backend::BackendServer server(root);
  if (server.Start(host, port) < 0) return 1;
  std::cout << "brine-backend serving " << root << " at " << server.url() << std::endl;
  std::signal(SIGINT, RequestStop);
  std::signal(SIGTERM, RequestStop);
  // The flag is polled, so a signal takes effect within about 100 ms. The loop also ends if the
  // server stops by itself.
  while (!isStopRequested && server.isRunning()) {
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  server.Stop();
  return 0;
}
