#pragma once
// Whole-file reads and replacing writes for caches and downloads: Write goes to a temporary file
// beside the target and renames it over the target, so a reader (or a crash) never meets a
// half-written file and a failed write leaves the old file as it was.
#include <cstdint>
#include <string>
#include <vector>

namespace engine {

class AtomicFile {
 public:
  static bool Write(const std::string& path, const std::string& bytes, std::string* error);
  static bool Write(const std::string& path, const std::vector<uint8_t>& bytes, std::string* error);
  static bool Read(const std::string& path, std::string* bytes);
};

}  // namespace engine
