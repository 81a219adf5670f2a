#pragma once
// Runs the built game executable as a child process for the tests of its command paths.
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>

namespace brine_app_test {

struct ProcessResult {
  int exitCode = -1;
  std::string output;
};

// Standard output of a shell command line, standard error dropped.
inline ProcessResult RunCommand(const std::string& commandLine) {
  ProcessResult result;
  const std::string command = commandLine + " 2>/dev/null";
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) return result;
  std::array<char, 512> buffer{};
  while (fgets(buffer.data(), buffer.size(), pipe) != nullptr) result.output.append(buffer.data());
  const int status = pclose(pipe);
  result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return result;
}

// Standard output of `brine arguments`, standard error dropped.
inline ProcessResult RunBrine(const std::string& arguments) {
  return RunCommand(std::string(BRINE_EXECUTABLE) + " " + arguments);
}

// Every file of a folder with its bytes, to show a command left the folder as it was.
inline std::map<std::string, std::string> FolderBytes(const std::filesystem::path& folder) {
  std::map<std::string, std::string> files;
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
    std::ifstream in(entry.path(), std::ios::binary);
    files[entry.path().filename().string()] =
        std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  return files;
}

}  // namespace brine_app_test
