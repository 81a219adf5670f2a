#include "backend/BackendServer.h"

#include <httplib.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <thread>
#include <utility>
#include <vector>

namespace backend {

namespace fs = std::filesystem;

struct BackendServer::Impl {
  std::string root;
  std::string host;
  int port = -1;
  httplib::Server server;
  std::thread thread;
};

namespace {

bool IsRefusedCharacter(unsigned char c) { return c < 0x20 || c == 0x7f || c == '\\'; }

// Splits "/a/b" into {"a", "b"}; false when a segment is empty, "." or "..".
bool SplitSegments(const std::string& path, std::vector<std::string>* segments) {
  std::size_t start = 1;
  while (start <= path.size()) {
    std::size_t slash = path.find('/', start);
    if (slash == std::string::npos) slash = path.size();
    std::string segment = path.substr(start, slash - start);
    if (segment.empty() || segment == "." || segment == "..") return false;
    segments->push_back(segment);
    start = slash + 1;
  }
  return true;
}

bool IsInside(const fs::path& folder, const fs::path& file) {
  auto mismatch = std::mismatch(folder.begin(), folder.end(), file.begin(), file.end());
  return mismatch.first == folder.end();
}

bool ReadWhole(const std::string& path, std::string* contents) {
  std::ifstream file(path, std::ios::binary);
  if (!file) return false;
  std::ostringstream buffer;
  buffer << file.rdbuf();
  *contents = buffer.str();
  return true;
}

}  // namespace

BackendServer::BackendServer(std::string rootFolder) : impl_(std::make_unique<Impl>()) {
  impl_->root = std::move(rootFolder);
}

BackendServer::~BackendServer() { Stop(); }

int BackendServer::Start(const std::string& host, int port) {
  std::error_code code;
  if (!fs::is_directory(impl_->root, code)) {
    std::cerr << "brine-backend: root " << impl_->root << " is not a folder\n";
    return -1;
  }
  std::string root = fs::canonical(impl_->root, code).string();
  impl_->server.Get(".*", [root](const httplib::Request& request, httplib::Response& response) {
    std::string file;
    int status = 200;
    std::string why;
    std::string contents;
    if (!ResolvePath(root, request.path, &file, &status, &why)) {
      response.status = status;
      response.set_content(why + "\n", "text/plain");
    } else if (!ReadWhole(file, &contents)) {
      response.status = 404;
      response.set_content("cannot read the file\n", "text/plain");
    } else {
      response.status = 200;
      response.set_content(contents, ContentTypeFor(file).c_str());
    }
  });
  int bound = port == 0 ? impl_->server.bind_to_any_port(host)
                        : (impl_->server.bind_to_port(host, port) ? port : -1);
  if (bound <= 0) {
    std::cerr << "brine-backend: cannot listen on " << host << ":" << port << "\n";
    return -1;
  }
  impl_->host = host;
  impl_->port = bound;
  impl_->thread = std::thread([this] { impl_->server.listen_after_bind(); });
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  while (!impl_->server.is_running() && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return bound;
}

void BackendServer::Stop() {
  if (!impl_->thread.joinable()) return;
  impl_->server.stop();
  impl_->thread.join();
}

bool BackendServer::isRunning() const { return impl_->server.is_running(); }

int BackendServer::port() const { return impl_->port; }

std::string BackendServer::url() const {
  return "http://" + impl_->host + ":" + std::to_string(impl_->port);
}

bool BackendServer::ResolvePath(const std::string& root, const std::string& requestPath,
                                std::string* filePath, int* status, std::string* why) {
  *status = 400;
  if (requestPath.empty() || requestPath.front() != '/') {
    *why = "the path must start with /";
    return false;
  }
  for (unsigned char c : requestPath) {
    if (IsRefusedCharacter(c)) {
      *why = "the path holds a backslash or a control character";
      return false;
    }
  }
  std::vector<std::string> segments;
  if (requestPath == "/" || !SplitSegments(requestPath, &segments)) {
    *status = requestPath == "/" ? 404 : 400;
    *why = requestPath == "/" ? "not found" : "the path holds an empty, . or .. segment";
    return false;
  }
  fs::path file(root);
  for (const std::string& segment : segments) file /= segment;
  std::error_code code;
  if (!fs::is_regular_file(file, code)) {
    *status = 404;
    *why = "not found";
    return false;
  }
  fs::path realRoot = fs::canonical(root, code);
  fs::path realFile = fs::canonical(file, code);
  if (code || !IsInside(realRoot, realFile)) {
    *status = 403;
    *why = "the path leads outside the served folder";
    return false;
  }
  *filePath = realFile.string();
  return true;
}

std::string BackendServer::ContentTypeFor(const std::string& path) {
  std::string extension = fs::path(path).extension().string();
  for (char& c : extension) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (extension == ".json") return "application/json";
  if (extension == ".plist" || extension == ".xml") return "application/xml";
  if (extension == ".png") return "image/png";
  if (extension == ".txt") return "text/plain; charset=utf-8";
  if (extension == ".html") return "text/html; charset=utf-8";
  return "application/octet-stream";
}

}  // namespace backend
