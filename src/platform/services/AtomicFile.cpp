#include "platform/services/AtomicFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>

namespace engine {

namespace {

std::string ErrnoText() { return std::strerror(errno); }

// Unique to this process and call, so a second writer of the same file (another process, or
// another thread) never writes into or renames away the first one's bytes.
std::string TemporaryPathFor(const std::string& path) {
  static std::atomic<uint64_t> serial{0};
  return path + ".part-" + std::to_string(static_cast<long long>(::getpid())) + "-" +
         std::to_string(serial.fetch_add(1));
}

bool WriteAll(int fd, const std::string& bytes) {
  size_t written = 0;
  while (written < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + written, bytes.size() - written);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    written += static_cast<size_t>(n);
  }
  return true;
}

// The bytes reach the disk before the rename makes them the file's: otherwise a crash soon after
// could leave the new name on an empty or partial file.
bool WriteDurably(const std::string& temporary, const std::string& bytes, std::string* error) {
  const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
  if (fd < 0) {
    *error = "cannot create " + temporary + ": " + ErrnoText();
    return false;
  }
  bool isWritten = WriteAll(fd, bytes);
  if (!isWritten) *error = "cannot write " + temporary + ": " + ErrnoText();
  if (isWritten && ::fsync(fd) != 0) {
    *error = "cannot flush " + temporary + ": " + ErrnoText();
    isWritten = false;
  }
  if (::close(fd) != 0 && isWritten) {
    *error = "cannot close " + temporary + ": " + ErrnoText();
    isWritten = false;
  }
  return isWritten;
}

// Makes the rename itself survive a crash. A folder that cannot be opened or flushed (some
// file systems refuse) still holds the new file; only its durability is unknown.
void FlushFolderOf(const std::string& path) {
  std::string folder = std::filesystem::path(path).parent_path().string();
  if (folder.empty()) folder = ".";
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

}  // namespace

bool AtomicFile::Write(const std::string& path, const std::string& bytes, std::string* error) {
  std::string ignored;
  std::string& why = error != nullptr ? *error : ignored;
  const std::string temporary = TemporaryPathFor(path);
  if (!WriteDurably(temporary, bytes, &why)) {
    std::remove(temporary.c_str());
    return false;
  }
  std::error_code code;
  std::filesystem::rename(temporary, path, code);
  if (code) {
    why = "cannot replace " + path + ": " + code.message();
    std::remove(temporary.c_str());
    return false;
  }
  FlushFolderOf(path);
  return true;
}

bool AtomicFile::Write(const std::string& path, const std::vector<uint8_t>& bytes,
                       std::string* error) {
  return Write(path, std::string(bytes.begin(), bytes.end()), error);
}

bool AtomicFile::Read(const std::string& path, std::string* bytes) {
  std::ifstream file(path, std::ios::binary);
  if (!file) return false;
  std::ostringstream contents;
  contents << file.rdbuf();
  *bytes = contents.str();
  return true;
}

}  // namespace engine
