#include "platform/services/AtomicFile.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>

namespace engine {

bool AtomicFile::Write(const std::string& path, const std::string& bytes, std::string* error) {
  std::string temporary = path + ".part";
  {
    std::ofstream file(temporary, std::ios::binary | std::ios::trunc);
    file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    file.flush();
    if (!file) {
      if (error != nullptr) *error = "cannot write " + temporary;
      std::remove(temporary.c_str());
      return false;
    }
  }
  std::error_code code;
  std::filesystem::rename(temporary, path, code);
  if (code) {
    if (error != nullptr) *error = "cannot replace " + path + ": " + code.message();
    std::remove(temporary.c_str());
    return false;
  }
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
