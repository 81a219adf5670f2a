/*
 * Makes one temporary folder per process and hands out emptied subfolders of it.
 */
#include "support/FuzzFolder.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace fuzz {

namespace {

namespace fs = std::filesystem;

struct Scratch {
  std::string path;

  Scratch() {
    std::string pattern = (fs::temp_directory_path() / "brine-fuzz-XXXXXX").string();
    // mkdtemp replaces the trailing X characters in place, so pattern holds the real folder name
    // afterwards.
    if (mkdtemp(pattern.data()) == nullptr) std::abort();
    path = pattern;
  }
  ~Scratch() {
    // With an error_code, remove_all reports a filesystem error instead of throwing from the
    // destructor.
    std::error_code ignored;
    fs::remove_all(path, ignored);
  }
};

}  // namespace

const std::string& FuzzFolder::Path() {
  static Scratch scratch;
  return scratch.path;
}

std::string FuzzFolder::Fresh(const std::string& name) {
  fs::path folder = fs::path(Path()) / name;
  std::error_code ignored;
  fs::remove_all(folder, ignored);
  fs::create_directories(folder);
  return folder.string();
}

}  // namespace fuzz
