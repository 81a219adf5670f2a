#pragma once
// One promoted app of the studio, as read from the list file. appName is also the base name of
// the app's icon file; only the Android package name is used for the store link.
#include <string>

namespace brine {

struct MoreGamesData {
  std::string appName;
  std::string appleId;
  std::string googlePlayPackageName;
  std::string amazonPackageName;

  bool operator==(const MoreGamesData&) const = default;
};

}  // namespace brine
