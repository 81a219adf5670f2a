#pragma once
// Turns the menu's button presses into Menu operations. Every operation is registered under its
// own name, so a scene binds a button with Button::AddOnClick(handler, "WildPlayClicked").
// The battle buttons and the more-games button reach nothing through here: the scene binds the
// battle buttons to the menu directly.
#include <cstdint>
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace brine {

class Menu;

class MenuClickHandler : public engine::Component {
 public:
  MenuClickHandler();

  engine::Ref<Menu> menu;

  void WildPlayClicked();
  void FamilyClicked();
  void FamilyBackClicked();
  void KillsClicked();
  void KillsBackClicked();
  void UpgradesClicked();
  void UpgradesBackClicked();
  void AdventuresBackClicked();
  void BattlesBackClicked();
  void StrengthUpgradeClicked();
  void SpeedUpgradeClicked();
  void StaminaUpgradeClicked();
  // The adventure number comes from the name of the button being clicked.
  void LevelButtonClicked();
  void UpgradesPopupClicked();
  void ShowRewardedVideo();
  void HowToPlayClicked();
  void HowToPlayBackClicked();
  void BossPressed();
  void BossBackPressed();
  void Battle1Clicked() {}
  void Battle2Clicked() {}
  void Battle3Clicked() {}
  void Battle4Clicked() {}
  void Battle5Clicked() {}
  void Battle6Clicked() {}
  void MoreGamesClocked() {}

  // A 14-character name ("LevelButton_12") ends in two digits, any other in one; 0 when those do
  // not read as a decimal number.
  static int32_t AdventureNumberFromName(const std::string& buttonName);

 private:
  // The scene's menu, or null with a log line naming the operation that needed it.
  Menu* MenuFor(const char* operation) const;
};

}  // namespace brine
