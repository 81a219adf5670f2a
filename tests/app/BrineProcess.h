#pragma once
// Runs the built game executable as a child process for the tests of its command paths.
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <cstdlib>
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

// A windowed start writes the player's settings file: unless a test chose a config folder, the
// children get one of this test process's own, removed at its exit, never the real one.
inline void KeepSettingsOutOfTheRealConfigFolder() {
  struct Folder {
    std::filesystem::path path;
    ~Folder() {
      std::error_code ignored;
      std::filesystem::remove_all(path, ignored);
    }
  };
  if (std::getenv("XDG_CONFIG_HOME") != nullptr) return;
  static const Folder folder = [] {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "brine-test-config-XXXXXX").string();
    return Folder{mkdtemp(pattern.data()) != nullptr ? pattern : ""};
  }();
  if (!folder.path.empty()) setenv("XDG_CONFIG_HOME", folder.path.c_str(), 1);
}

// Standard output of `brine arguments`, standard error dropped.
inline ProcessResult RunBrine(const std::string& arguments) {
  KeepSettingsOutOfTheRealConfigFolder();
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

// Runs brine as a user who cannot write folder (root writes everywhere, so it drops to nobody);
// the folder and its files are made readable to everyone and writable to no one, and the folder
// is made writable to its owner again afterwards.
inline ProcessResult RunInReadOnlyFolder(const std::filesystem::path& folder,
                                         const std::string& arguments) {
  namespace fs = std::filesystem;
  using perms = fs::perms;
  // The temporary folder around it is private to its owner.
  fs::permissions(folder.parent_path(), perms::others_exec | perms::group_exec,
                  fs::perm_options::add);
  for (const auto& entry : fs::directory_iterator(folder)) {
    fs::permissions(entry.path(), perms::owner_read | perms::group_read | perms::others_read);
  }
  fs::permissions(folder, perms::owner_read | perms::owner_exec | perms::group_read |
                              perms::group_exec | perms::others_read | perms::others_exec);
  ProcessResult result =
      geteuid() != 0
          ? RunBrine(arguments)
          : RunCommand(std::string("setpriv --reuid=65534 --regid=65534 --clear-groups ") +
                       BRINE_EXECUTABLE + " " + arguments);
  fs::permissions(folder, perms::owner_all, fs::perm_options::add);
  return result;
}

}  // namespace brine_app_test
