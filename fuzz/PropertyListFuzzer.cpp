// The cross-promotion list file: a downloaded Apple XML property list, read first by the engine's
// reader and then mapped onto the promoted apps by the game. Beyond not crashing, a name from the
// file must never lead an icon path out of the icon folder.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "crosspromo/MoreGamesDownloader.h"
#include "platform/core/Application.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/plist/PropertyList.h"
#include "support/FuzzCheck.h"
#include "support/FuzzFolder.h"

namespace {

// Reads every value the way a careless caller would, so wrong-kind reads are exercised too.
size_t Walk(const engine::PlistValue& value, int depth) {
  size_t total = value.AsString().size() + value.AsData().size();
  total += static_cast<size_t>(value.AsInteger() & 1) + (value.AsBoolean() ? 1 : 0);
  (void)value.AsReal();
  (void)value.AsDateSeconds();
  fuzz::FuzzCheck::That(depth <= engine::PropertyList::kMaxDepth, "a tree deeper than kMaxDepth");
  if (value.isDictionary()) {
    fuzz::FuzzCheck::That(value.keys().size() == value.items().size(),
                          "a dictionary with as many keys as values");
    for (const std::string& key : value.keys()) {
      fuzz::FuzzCheck::That(value.Find(key) != nullptr, "every key of a dictionary is found");
    }
  }
  for (const engine::PlistValue& item : value.items()) total += Walk(item, depth + 1);
  return total;
}

}  // namespace

namespace {
std::string dataFolder;
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  engine::Log::SetEchoToStderr(false);
  dataFolder = fuzz::FuzzFolder::Fresh("data");
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // Each input in an engine of its own: what one leaves behind never reaches the next.
  engine::Engine engine;
  engine::Application::SetPersistentDataPath(dataFolder);
  const std::string text(reinterpret_cast<const char*>(data), size);
  std::string error;
  std::optional<engine::PlistValue> root = engine::PropertyList::Parse(text, &error);
  if (root) {
    Walk(*root, 1);
  } else {
    fuzz::FuzzCheck::That(!error.empty(), "a refused property list says why");
  }

  std::vector<brine::MoreGamesData> entries;
  error.clear();
  if (brine::MoreGamesDownloader::EntriesFromListText(text, &entries, &error)) {
    fuzz::FuzzCheck::That(root.has_value(), "the game reads only lists the reader accepts");
    // The folder path ends in '/', so its normal form names the folder by its parent path.
    const std::filesystem::path folder =
        std::filesystem::path(brine::MoreGamesDownloader::IconFolderPath())
            .lexically_normal()
            .parent_path();
    for (const brine::MoreGamesData& entry : entries) {
      const std::string icon = brine::MoreGamesDownloader::IconFilePath(entry.appName);
      if (icon.empty()) continue;
      const std::filesystem::path normal = std::filesystem::path(icon).lexically_normal();
      fuzz::FuzzCheck::That(normal.parent_path() == folder,
                            "an icon path stays directly inside the icon folder");
    }
  } else {
    fuzz::FuzzCheck::That(!error.empty(), "a refused list file says why");
  }
  engine::Log::ClearCaptured();
  return 0;
}
