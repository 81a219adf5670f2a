#pragma once
// Whole-file reads and replacing writes for settings, caches and downloads: Write puts the bytes
// in a temporary file of its own beside the target, makes them durable, and renames it over the
// target, so a reader (or a crash, or a power cut) never meets a half-written file, a failed
// write leaves the old file as it was, and two writers of one file each replace it whole.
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
