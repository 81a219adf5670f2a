#pragma once
// A scratch folder served by an in-process backend on a free loopback port, removed at the end.
//   backend_test::BackendFolder served;
//   served.Write("config.json", "{}");
//   engine::Services::SetBackendUrl(served.url());
#include <chrono>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include "backend/BackendServer.h"

namespace backend_test {

class BackendFolder {
 public:
  BackendFolder() : root_(MakeRoot()), server_((root_ / "served").string()) {
    port_ = server_.Start();
  }
  ~BackendFolder() {
    server_.Stop();
    std::error_code ignored;
    std::filesystem::remove_all(root_, ignored);
  }

  // Folder the backend serves.
  std::filesystem::path served() const { return root_ / "served"; }
  // A folder beside it, not served (data folders, files a traversal would try to reach).
  std::filesystem::path outside() const { return root_; }
  int port() const { return port_; }
  std::string url() const { return "http://127.0.0.1:" + std::to_string(port_); }

  void Write(const std::string& relative, const std::string& bytes) const {
    std::filesystem::path file = served() / relative;
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << bytes;
  }

 private:
  static std::filesystem::path MakeRoot() {
    std::random_device seed;
    std::filesystem::path root =
        std::filesystem::temp_directory_path() / ("brine-backend-test-" + std::to_string(seed()));
    std::filesystem::create_directories(root / "served");
    return root;
  }

  std::filesystem::path root_;
  backend::BackendServer server_;
  int port_ = -1;
};

}  // namespace backend_test
