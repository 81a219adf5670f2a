// The save: the preference store's SQLite file and its write-ahead log, as a crash, a full disk
// or a hand edit may leave them. The input is a 4-byte little-endian length, that many bytes of
// the store file, and the rest as its WAL (no WAL file when the rest is empty).
// Beyond not crashing:
// - the progress report (--print-progress) leaves both files exactly as they were;
// - opening the store for play always ends with a working store on disk, whatever was there.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "app/ProgressReport.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/storage/PlayerPrefs.h"
#include "support/FuzzCheck.h"
#include "support/FuzzFolder.h"

namespace {

namespace fs = std::filesystem;

void WriteFile(const fs::path& path, const uint8_t* data, size_t size) {
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  file.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  fuzz::FuzzCheck::That(static_cast<bool>(file), "the scratch folder takes the input");
}

// Empty text with *exists false for a missing file.
std::string ReadFile(const fs::path& path, bool* exists) {
  std::ifstream file(path, std::ios::binary);
  *exists = static_cast<bool>(file);
  return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  engine::Log::SetEchoToStderr(false);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // Each input in an engine of its own: what one leaves behind never reaches the next.
  engine::Engine engine;
  if (size < 4) return 0;
  size_t storeSize = static_cast<size_t>(data[0]) | static_cast<size_t>(data[1]) << 8 |
                     static_cast<size_t>(data[2]) << 16 | static_cast<size_t>(data[3]) << 24;
  data += 4;
  size -= 4;
  if (storeSize > size) storeSize = size;

  const fs::path folder = fuzz::FuzzFolder::Fresh("save");
  const fs::path store = folder / engine::PlayerPrefs::kFileName;
  const fs::path wal = store.string() + "-wal";
  WriteFile(store, data, storeSize);
  if (size > storeSize) WriteFile(wal, data + storeSize, size - storeSize);

  bool hadStore = false;
  bool hadWal = false;
  const std::string storeBytes = ReadFile(store, &hadStore);
  const std::string walBytes = ReadFile(wal, &hadWal);
  const brine::ProgressReport report = brine::ProgressReport::ReadFolder(folder.string());
  (void)report.ToText();
  engine::PlayerPrefs::Close();
  bool hasStore = false;
  bool hasWal = false;
  fuzz::FuzzCheck::That(ReadFile(store, &hasStore) == storeBytes && hasStore == hadStore,
                        "the progress report leaves the store file as it was");
  fuzz::FuzzCheck::That(ReadFile(wal, &hasWal) == walBytes && hasWal == hadWal,
                        "the progress report leaves the WAL as it was");

  engine::PlayerPrefs::Open(folder.string());
  fuzz::FuzzCheck::That(!engine::PlayerPrefs::isInMemory(),
                        "a bad save never leaves the game without a store on disk");
  (void)engine::PlayerPrefs::GetInt("Mlksdlasksalklk");
  (void)engine::PlayerPrefs::GetString("Mlksdlasksalklk");
  engine::PlayerPrefs::SetInt("fuzz-written", 42);
  fuzz::FuzzCheck::That(engine::PlayerPrefs::GetInt("fuzz-written") == 42,
                        "the store opened over a bad save keeps what is written");
  engine::PlayerPrefs::Close();
  engine::Log::ClearCaptured();
  return 0;
}
