#pragma once
// Starting over without losing anything: the save (the preference store with its journal files,
// and an older build's save that would otherwise be migrated again) is moved into a new folder
// reset-YYYYMMDD-HHMMSS inside the data folder. Caches (remote configuration, other games) stay.
// Moving it back restores the progress.
#include <string>
#include <vector>

namespace brine {

class ProgressReset {
 public:
  // The names inside the data folder that make up the save.
  static const std::vector<std::string>& SaveNames();
  // True when any of them exists in dataFolder.
  static bool HasSave(const std::string& dataFolder);
  // Moves what exists of the save into a new reset-* folder; false with the reason in *error (the
  // save then stays where it was, or is put back).
  static bool MoveAside(const std::string& dataFolder, std::string* movedTo, std::string* error);
};

}  // namespace brine
