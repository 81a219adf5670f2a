#pragma once
// One promoted app on the cross-promotion page. The button object carries an engine::Button (the
// click), an engine::Sprite (the icon) and, through appNameText, a Label for the name.
// Init binds the click to the app's Android store page, opened through Application::OpenURL,
// shows the name, and loads the icon from the downloader's icon cache; the icon is decoded on a
// worker thread and shows a few frames later. A missing or undecodable icon is logged and leaves
// the sprite as the template had it.
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace engine {
class Label;
}

namespace brine {

class AppButton : public engine::Component {
 public:
  static constexpr const char* storeLinkPrefix = "market://details?id=";
  // Size of the texture an icon is decoded into before it takes the decoded image's size.
  static constexpr int initialIconSize = 125;

  // Set by the scene: the text element that shows the app's name.
  engine::Ref<engine::Label> appNameText;

  void Init(const std::string& appName, const std::string& appleId,
            const std::string& googlePackageName, const std::string& amazonPackageName);

 protected:
  void DeclareRequiredFields(engine::RequiredFields& fields) const override;
  void RemapReferences(const engine::CloneMap& map) override;

 private:
  void LoadIcon(const std::string& appName);
};

}  // namespace brine
