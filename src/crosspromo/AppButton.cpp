#include "crosspromo/AppButton.h"

#include <fstream>
#include <iterator>
#include <memory>
#include <vector>

#include "crosspromo/MoreGamesDownloader.h"
#include "platform/core/Application.h"
#include "platform/core/Log.h"
#include "platform/image/Texture2D.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/Sprite.h"

namespace brine {

namespace {

// Far above any icon; a cache file larger than this is not read into memory.
constexpr std::streamoff kMaxIconFileBytes = 16 * 1024 * 1024;

bool ReadFileBytes(const std::string& path, std::vector<uint8_t>* bytes) {
  std::ifstream file(path, std::ios::binary | std::ios::ate);
  if (!file) return false;
  std::streamoff size = file.tellg();
  if (size <= 0 || size > kMaxIconFileBytes) return false;
  file.seekg(0);
  bytes->resize(static_cast<size_t>(size));
  return static_cast<bool>(file.read(reinterpret_cast<char*>(bytes->data()), size));
}

}  // namespace

void AppButton::Init(const std::string& appName, const std::string& /*appleId*/,
                     const std::string& googlePackageName,
                     const std::string& /*amazonPackageName*/) {
  if (engine::Button* button = GetComponent<engine::Button>()) {
    std::string url = std::string(storeLinkPrefix) + googlePackageName;
    button->AddOnClick([url] { engine::Application::OpenURL(url); });
  } else {
    engine::Log::Write("AppButton: no button on " + name() + ", its app cannot be opened");
  }
  if (appNameText) appNameText->text = appName;
  LoadIcon(appName);
}

void AppButton::RemapReferences(const engine::CloneMap& map) {
  appNameText = map.Remap(appNameText);
}

void AppButton::LoadIcon(const std::string& appName) {
  engine::Sprite* sprite = GetComponent<engine::Sprite>();
  if (sprite == nullptr) return;
  std::string path = MoreGamesDownloader::IconFilePath(appName);
  std::vector<uint8_t> bytes;
  if (path.empty() || !ReadFileBytes(path, &bytes)) {
    engine::Log::Write("AppButton: no icon file for \"" + appName + "\"");
    return;
  }
  auto texture = std::make_shared<engine::Texture2D>(initialIconSize, initialIconSize);
  if (!texture->LoadImage(bytes)) {
    engine::Log::Write("AppButton: the icon of \"" + appName + "\" cannot be decoded");
    return;
  }
  sprite->texture = texture;
}

}  // namespace brine
