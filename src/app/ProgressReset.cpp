/*
 * Moves the entries that make up a save into a new time-stamped folder next to them. HasSave and
 * MoveAside walk the same list from SaveNames, so a further save file needs its entry there alone.
 * MoveAside finds an unused folder name, creates the folder and renames the entries one by one,
 * remembering each move so that a failed one can be undone.
 */
#include "app/ProgressReset.h"

#include <ctime>
#include <filesystem>
#include <system_error>
#include <utility>

#include "platform/storage/PlayerPrefs.h"

namespace brine {
namespace {

namespace fs = std::filesystem;

std::string Stamp() {
  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char text[32];
  std::strftime(text, sizeof(text), "%Y%m%d-%H%M%S", &local);
  return text;
}

}  // namespace

const std::vector<std::string>& ProgressReset::SaveNames() {
  static const std::vector<std::string> names = {
      engine::PlayerPrefs::kFileName, std::string(engine::PlayerPrefs::kFileName) + "-wal",
      std::string(engine::PlayerPrefs::kFileName) + "-shm", "shared_prefs"};
  return names;
}

bool ProgressReset::HasSave(const std::string& dataFolder) {
  std::error_code code;
  for (const std::string& name : SaveNames()) {
    if (fs::exists(fs::path(dataFolder) / name, code)) return true;
  }
  return false;
}

bool ProgressReset::MoveAside(const std::string& dataFolder, std::string* movedTo,
                              std::string* error) {
  std::error_code code;
  fs::path aside = fs::path(dataFolder) / ("reset-" + Stamp());
  // Two resets within a second each get their own folder.
  for (int n = 2; fs::exists(aside, code); ++n) {
    aside = fs::path(dataFolder) / ("reset-" + Stamp() + "-" + std::to_string(n));
  }
  if (!fs::create_directory(aside, code)) {
    *error = "cannot create " + aside.string() + ": " + code.message();
    return false;
  }
  std::vector<std::pair<fs::path, fs::path>> moved;
  for (const std::string& name : SaveNames()) {
    const fs::path from = fs::path(dataFolder) / name;
    // Skips names that are not there. symlink_status looks at a link itself, so a link whose
    // target is gone is moved as well.
    if (!fs::exists(fs::symlink_status(from, code))) continue;
    const fs::path to = aside / name;
    fs::rename(from, to, code);
    if (code) {
      *error = "cannot move " + from.string() + ": " + code.message();
      // Half a save moved is worse than none: put back what went.
      for (const auto& [original, now] : moved) {
        std::error_code ignored;
        fs::rename(now, original, ignored);
      }
      // remove deletes a folder only when it is empty, so an entry that could not be put back
      // stays in it and is not lost.
      fs::remove(aside, code);
      return false;
    }
    moved.emplace_back(from, to);
  }
  *movedTo = aside.string();
  return true;
}

}  // namespace brine
