/*
 * Runs a real nginx as a child process and reads its answers with a minimal HTTP client. Start
 * writes a configuration into a new folder, spawns the program and polls until it answers; Fetch
 * serves both as that probe and as the tests' way to see raw responses. The folder, process id and
 * port are the state the methods share, and their reset values tell Stop what is left to clean up.
 * Read accessLog() before Stop, which deletes the log with the folder.
 */
#pragma once
// Debian's nginx serving a content folder with the deploy/ configuration, for the tests of the
// online paths against a real web server. Runs as the current user on a free loopback port,
// with its own prefix (configuration, pid file, logs, temp folders) in a temporary folder;
// Stop (or the destructor) ends it and removes that folder. Nothing is left running.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <pwd.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <thread>
#include <vector>

// posix_spawn takes the environment as an argument; passing this one gives nginx the variables of
// the test process.
extern char** environ;

namespace brine_deploy_test {

namespace fs = std::filesystem;

struct RawResponse {
  // Stays 0 when the connection fails or no complete response head arrives, which WaitUntilServing
  // reads as "not serving yet".
  int status = 0;
  // Lower-case names.
  std::map<std::string, std::string> headers;
  std::string body;
};

// One HTTP/1.0 exchange over a plain socket, so the test sees the headers exactly as sent.
inline RawResponse Fetch(int port, const std::string& method, const std::string& path,
                         const std::string& extraHeaders = "") {
  RawResponse response;
  int fd = socket(AF_INET, SOCK_STREAM, 0);
  if (fd < 0) return response;
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(static_cast<uint16_t>(port));
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  if (connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0) {
    close(fd);
    return response;
  }
  // The path goes out exactly as given, so "/cloud/../../README.md" reaches the server unresolved
  // and spaces must already be escaped. Each extra header must end in "\r\n", because the blank
  // line that closes the head follows directly. Without a keep-alive header, HTTP/1.0 has the
  // server close the connection after its answer, which is what ends the read loop below.
  const std::string request =
      method + " " + path + " HTTP/1.0\r\nHost: 127.0.0.1\r\n" + extraHeaders + "\r\n";
  if (write(fd, request.data(), request.size()) != static_cast<ssize_t>(request.size())) {
    close(fd);
    return response;
  }
  std::string raw;
  char buffer[4096];
  ssize_t got = 0;
  while ((got = read(fd, buffer, sizeof(buffer))) > 0) raw.append(buffer, static_cast<size_t>(got));
  close(fd);
  const std::size_t headEnd = raw.find("\r\n\r\n");
  if (raw.rfind("HTTP/", 0) != 0 || headEnd == std::string::npos) return response;
  // In "HTTP/1.1 404 Not Found" the first space is at index 8, so atoi starts at 9 and stops after
  // 404.
  response.status = std::atoi(raw.c_str() + raw.find(' ') + 1);
  std::size_t lineStart = raw.find("\r\n") + 2;
  while (lineStart < headEnd) {
    // Always found: the last header's line break is the start of the blank-line sequence at
    // headEnd. With no headers at all, lineStart is already headEnd + 2 and the loop is skipped.
    std::size_t lineEnd = raw.find("\r\n", lineStart);
    std::string line = raw.substr(lineStart, lineEnd - lineStart);
    std::size_t colon = line.find(':');
    if (colon != std::string::npos) {
      std::string name = line.substr(0, colon);
      for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
      std::size_t valueStart = line.find_first_not_of(' ', colon + 1);
      // A header sent twice keeps its last value, and one with nothing after the colon is stored
      // as an empty string.
      response.headers[name] = valueStart == std::string::npos ? "" : line.substr(valueStart);
    }
    lineStart = lineEnd + 2;
  }
  response.body = raw.substr(headEnd + 4);
  return response;
}

class NginxServer {
 public:
  NginxServer() = default;
  // A copy would hold the same process id and folder, and its destructor would end the server
  // under the original.
  NginxServer(const NginxServer&) = delete;
  NginxServer& operator=(const NginxServer&) = delete;
  ~NginxServer() { Stop(); }

  // The nginx program, or empty when it is not installed.
  static std::string Program() {
    for (const char* candidate : {"/usr/sbin/nginx", "/usr/local/sbin/nginx"}) {
      if (access(candidate, X_OK) == 0) return candidate;
    }
    return "";
  }

  // Serves contentRoot with the locations of locationsFile; false with the reason in *why.
  bool Start(const std::string& contentRoot, const std::string& locationsFile, std::string* why) {
    const std::string program = Program();
    if (program.empty()) {
      *why = "nginx is not installed (scripts/install-deps installs nginx-light)";
      return false;
    }
    std::string pattern = (fs::temp_directory_path() / "brine-nginx-XXXXXX").string();
    // mkdtemp replaces the X characters in place, so the pattern itself becomes the folder's name.
    if (mkdtemp(pattern.data()) == nullptr) {
      *why = "no temporary folder";
      return false;
    }
    // From here on Stop removes the folder, even if Start fails further down.
    prefix_ = pattern;
    // A port found free may be taken before nginx binds it; a few tries settle that race.
    for (int attempt = 0; attempt < 5; ++attempt) {
      port_ = FreePort();
      WriteConfiguration(contentRoot, locationsFile);
      const std::string conf = prefix_ + "/nginx.conf";
      const std::string errorLog = prefix_ + "/error.log";
      std::vector<std::string> arguments = {program, "-p", prefix_ + "/", "-c",
                                            conf,    "-e", errorLog};
      std::vector<char*> argv;
      // These pointers refer into the strings of arguments, which must stay alive and unchanged
      // until the spawn.
      for (std::string& argument : arguments) argv.push_back(argument.data());
      argv.push_back(nullptr);
      if (posix_spawn(&pid_, program.c_str(), nullptr, nullptr, argv.data(), environ) != 0) {
        // The id is unspecified after a failed spawn; resetting it keeps Stop from signalling an
        // unrelated process.
        pid_ = -1;
        *why = "nginx could not be started";
        return false;
      }
      if (WaitUntilServing()) return true;
      const std::string log = ReadFile(errorLog);
      Reap();
      // A log without a port clash ends the attempts at once and becomes the reported reason.
      if (log.find("Address already in use") == std::string::npos) {
        *why = "nginx did not start: " + log;
        return false;
      }
    }
    *why = "no free loopback port for nginx";
    return false;
  }

  // May be called repeatedly, as by a test, its TearDown and then the destructor: each half resets
  // its field, so the next call finds nothing to do.
  void Stop() {
    if (pid_ > 0) {
      // QUIT lets the workers finish and exit with the master.
      kill(pid_, SIGQUIT);
      const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
      int status = 0;
      // With WNOHANG, 0 means still running; any other result ends the wait, and a finished child
      // is reaped by the same call.
      while (waitpid(pid_, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > deadline) {
          kill(pid_, SIGKILL);
          waitpid(pid_, &status, 0);
          break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
      }
      pid_ = -1;
    }
    if (!prefix_.empty()) {
      std::error_code ignored;
      fs::remove_all(prefix_, ignored);
      prefix_.clear();
    }
  }

  int port() const { return port_; }
  std::string url() const { return "http://127.0.0.1:" + std::to_string(port_); }
  std::string accessLog() const { return ReadFile(prefix_ + "/access.log"); }

 private:
  static int FreePort() {
    int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the kernel choose a free one, which getsockname then reads back. The result is 0
    // if either call fails.
    address.sin_port = 0;
    socklen_t length = sizeof(address);
    int port = 0;
    if (bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) == 0 &&
        getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) == 0) {
      port = ntohs(address.sin_port);
    }
    close(fd);
    return port;
  }

  static std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }

  void WriteConfiguration(const std::string& contentRoot, const std::string& locationsFile) {
    const std::string p = prefix_;
    std::string user;
    // Run as root, nginx would hand its workers to "nobody"; they stay with the current user.
    if (geteuid() == 0) {
      const passwd* entry = getpwuid(geteuid());
      user = std::string("user ") + (entry != nullptr ? entry->pw_name : "root") + ";\n";
    }
    // "daemon off" keeps the nginx master as the spawned process itself, so pid_ stays valid for
    // signals and waitpid. The temporary stream closes at the end of this statement, so the
    // configuration is complete before nginx is spawned.
    std::ofstream(p + "/nginx.conf")
        << "daemon off;\nmaster_process on;\nworker_processes 1;\n"
        << user << "pid " << p << "/nginx.pid;\nerror_log " << p << "/error.log warn;\n"
        << "events { worker_connections 64; }\n"
        << "http {\n  access_log " << p << "/access.log;\n"
        << "  client_body_temp_path " << p << "/body;\n  proxy_temp_path " << p << "/proxy;\n"
        << "  fastcgi_temp_path " << p << "/fastcgi;\n  uwsgi_temp_path " << p << "/uwsgi;\n"
        << "  scgi_temp_path " << p << "/scgi;\n"
        << "  server {\n    listen 127.0.0.1:" << port_ << ";\n    root " << contentRoot
        << ";\n    include " << locationsFile << ";\n  }\n}\n";
  }

  bool WaitUntilServing() {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (std::chrono::steady_clock::now() < deadline) {
      int status = 0;
      if (waitpid(pid_, &status, WNOHANG) == pid_) {
        // The child has exited and been reaped, so its id may be reused and must not be signalled
        // again.
        pid_ = -1;
        return false;
      }
      // Any status counts, even an error, since it proves that requests are answered. An answered
      // probe leaves a HEAD line in the access log, apart from the GET lines the tests look for.
      if (Fetch(port_, "HEAD", "/config.json").status != 0) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    // On a timeout the process is still running and pid_ still set; Start ends it through Reap.
    return false;
  }

  void Reap() {
    if (pid_ <= 0) return;
    // Killed outright, unlike in Stop, since this attempt never began serving.
    kill(pid_, SIGKILL);
    int status = 0;
    waitpid(pid_, &status, 0);
    pid_ = -1;
  }

  std::string prefix_;
  // -1 means no child. The checks for a positive id matter, because kill with -1 would signal
  // every process the user is allowed to signal.
  pid_t pid_ = -1;
  int port_ = 0;
};

}  // namespace brine_deploy_test
