/*
 * Creates a uniquely named temporary directory, points an engine's storage at it and deletes it on
 * destruction.
 */
#include "support/BenchSaveFolder.h"

#include <stdlib.h>

#include <filesystem>
#include <system_error>

#include "platform/core/Application.h"
#include "platform/core/Log.h"
#include "platform/storage/PlayerPrefs.h"

namespace brine_bench {

BenchSaveFolder::BenchSaveFolder() {
  engine::Log::SetEchoToStderr(false);
  std::string pattern = (std::filesystem::temp_directory_path() / "brine-bench-XXXXXX").string();
  // mkdtemp replaces the X's in place, so pattern then holds the real path; on failure folder_
  // stays empty.
  if (mkdtemp(pattern.data()) == nullptr) return;
  folder_ = pattern;
}

void BenchSaveFolder::OpenInEngine() const {
  engine::Application::SetPersistentDataPath(folder_);
  engine::PlayerPrefs::Open(folder_);
}

BenchSaveFolder::~BenchSaveFolder() {
  if (folder_.empty()) return;
  std::error_code ignored;
  std::filesystem::remove_all(folder_, ignored);
}

}  // namespace brine_bench
