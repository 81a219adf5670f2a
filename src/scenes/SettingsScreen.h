#pragma once
// The menu's hidden settings page "SettingsMenu": the music and effects volume rows (a minus
// button, ten level bars, a plus button and the percent), and a back button, drawn and tapped
// above the other menu panels like the cross-promotion page. Its SettingsPanel writes through
// the store it is given. Build() must run inside a scene builder; the pointers stay valid while
// the scene is loaded.
#include <string>

#include "menus/SettingsPanel.h"

namespace engine {
class Button;
class GameObject;
}  // namespace engine

namespace brine {

class SettingsScreen {
 public:
  static constexpr const char* kPanelName = "SettingsMenu";
  static constexpr int kBars = 100 / SettingsPanel::kStepPercent;

  SettingsPanel* panel = nullptr;
  engine::Button* musicDown = nullptr;
  engine::Button* musicUp = nullptr;
  engine::Button* effectsDown = nullptr;
  engine::Button* effectsUp = nullptr;
  engine::Button* backButton = nullptr;

  static SettingsScreen Build(engine::GameObject* uiRoot, SettingsPanel::VolumeStore store);

 private:
  void BuildRow(engine::GameObject* page, const std::string& name, float y);
};

}  // namespace brine
