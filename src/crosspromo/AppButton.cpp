/*
 * Fills one promoted app's button from the strings it is given. Init binds the click and sets the
 * name at once, while LoadIcon checks the cached file and leaves decoding to the image loader,
 * whose callback puts the texture on the sprite. The parts are independent: a missing button,
 * label or icon does not hold up the others.
 */
#include "crosspromo/AppButton.h"

#include <filesystem>
#include <memory>
#include <system_error>

#include "crosspromo/MoreGamesDownloader.h"
#include "platform/core/Application.h"
#include "platform/core/Log.h"
#include "platform/core/RequiredFields.h"
#include "platform/image/ImageLoader.h"
#include "platform/image/Texture2D.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/Sprite.h"

namespace brine {

void AppButton::Init(const std::string& appName, const std::string& /*appleId*/,
                     const std::string& googlePackageName,
                     const std::string& /*amazonPackageName*/) {
  if (engine::Button* button = GetComponent<engine::Button>()) {
    std::string url = std::string(storeLinkPrefix) + googlePackageName;
    // The lambda keeps its own copy of the URL, since a click comes long after Init's arguments
    // are gone.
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
  if (GetComponent<engine::Sprite>() == nullptr) return;
  std::string path = MoreGamesDownloader::IconFilePath(appName);
  std::error_code error;
  // The path is empty when the name is not a plain file name. Passing an error code makes a failed
  // file check count as no file instead of throwing.
  if (path.empty() || !std::filesystem::is_regular_file(path, error)) {
    engine::Log::Write("AppButton: no icon file for \"" + appName + "\"");
    return;
  }
  auto texture = std::make_shared<engine::Texture2D>(initialIconSize, initialIconSize);
  engine::Ref<AppButton> self(this);
  // Decoded on a worker: the page opens at once and each icon appears when it is ready.
  engine::ImageLoader::LoadFileAsync(
      texture, path, [self, texture, appName](bool isLoaded, const std::string& why) {
        if (!isLoaded) {
          engine::Log::Write("AppButton: the icon of \"" + appName +
                             "\" cannot be decoded: " + why);
          return;
        }
        // The button may have been destroyed while its icon was being decoded.
        if (!self) return;
        if (engine::Sprite* sprite = self->GetComponent<engine::Sprite>())
          sprite->texture = texture;
      });
}

void AppButton::DeclareRequiredFields(engine::RequiredFields& fields) const {
  fields.Require("appNameText", appNameText);
}

}  // namespace brine
