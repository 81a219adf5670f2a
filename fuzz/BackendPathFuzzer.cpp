// The backend's request paths: whatever a client sends after GET. Beyond not crashing: a path is
// served only as a regular file inside the served folder, never through the link that leads
// out of it, and a refusal carries one of the documented statuses and a reason.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "backend/BackendServer.h"
#include "support/FuzzCheck.h"
#include "support/FuzzFolder.h"

namespace {

namespace fs = std::filesystem;

struct Served {
  fs::path root;
  fs::path outside;
};

void Touch(const fs::path& path) {
  fs::create_directories(path.parent_path());
  std::ofstream(path) << "{}";
}

// A folder shaped like the development backend's, with links out of it beside the real files.
Served MakeFolder() {
  Served served;
  served.root = fs::path(fuzz::FuzzFolder::Fresh("served"));
  served.outside = fs::path(fuzz::FuzzFolder::Fresh("outside"));
  Touch(served.root / "config.json");
  Touch(served.root / "cloud-config.json");
  Touch(served.root / "cloud" / "MoreGames.plist");
  Touch(served.root / "cloud" / "MoreGames" / "Orca Rush.png");
  Touch(served.root / "ads" / "a" / "video.json");
  Touch(served.root / "ads" / "b" / "rewarded.json");
  Touch(served.outside / "secret.json");
  fs::create_symlink(served.outside / "secret.json", served.root / "cloud" / "secret.json");
  fs::create_directory_symlink(served.outside, served.root / "ads" / "out");
  fs::create_directory_symlink(served.root / "cloud", served.root / "ads" / "cloud");
  return served;
}

bool IsInside(const fs::path& root, const fs::path& file) {
  auto rootEnd = root.end();
  auto [rootIt, fileIt] = std::mismatch(root.begin(), rootEnd, file.begin(), file.end());
  return rootIt == rootEnd && fileIt != file.end();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const Served served = MakeFolder();
  static const fs::path realRoot = fs::canonical(served.root);
  static const fs::path realOutside = fs::canonical(served.outside);
  const std::string requestPath(reinterpret_cast<const char*>(data), size);

  std::string filePath;
  int status = 0;
  std::string why;
  if (!backend::BackendServer::ResolvePath(served.root.string(), requestPath, &filePath, &status,
                                           &why)) {
    fuzz::FuzzCheck::That(status == 400 || status == 403 || status == 404,
                          "a refused path answers 400, 403 or 404");
    fuzz::FuzzCheck::That(!why.empty(), "a refused path says why");
    return 0;
  }
  std::error_code error;
  const fs::path real = fs::canonical(filePath, error);
  fuzz::FuzzCheck::That(!error, "a served file exists");
  fuzz::FuzzCheck::That(IsInside(realRoot, real), "a served file lies inside the served folder");
  fuzz::FuzzCheck::That(!IsInside(realOutside, real), "nothing outside the folder is served");
  fuzz::FuzzCheck::That(fs::is_regular_file(real), "only regular files are served");
  (void)backend::BackendServer::ContentTypeFor(filePath);
  return 0;
}
