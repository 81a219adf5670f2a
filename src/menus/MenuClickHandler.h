#pragma once
// Turns the menu's button presses into Menu operations. Every operation is registered under its
// own name, so a scene binds a button with Button::AddOnClick(handler, kWildPlayClicked).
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
  // The names its methods are scheduled and sent by.
  static constexpr const char* kWildPlayClicked = "WildPlayClicked";
  static constexpr const char* kFamilyClicked = "FamilyClicked";
  static constexpr const char* kFamilyBackClicked = "FamilyBackClicked";
  static constexpr const char* kKillsClicked = "KillsClicked";
  static constexpr const char* kKillsBackClicked = "KillsBackClicked";
  static constexpr const char* kUpgradesClicked = "UpgradesClicked";
  static constexpr const char* kUpgradesBackClicked = "UpgradesBackClicked";
  static constexpr const char* kAdventuresBackClicked = "AdventuresBackClicked";
  static constexpr const char* kBattlesBackClicked = "BattlesBackClicked";
  static constexpr const char* kStrengthUpgradeClicked = "StrengthUpgradeClicked";
  static constexpr const char* kSpeedUpgradeClicked = "SpeedUpgradeClicked";
  static constexpr const char* kStaminaUpgradeClicked = "StaminaUpgradeClicked";
  static constexpr const char* kLevelButtonClicked = "LevelButtonClicked";
  static constexpr const char* kUpgradesPopupClicked = "UpgradesPopupClicked";
  static constexpr const char* kShowRewardedVideo = "ShowRewardedVideo";
  static constexpr const char* kHowToPlayClicked = "HowToPlayClicked";
  static constexpr const char* kHowToPlayBackClicked = "HowToPlayBackClicked";
  static constexpr const char* kBossPressed = "BossPressed";
  static constexpr const char* kBossBackPressed = "BossBackPressed";
  static constexpr const char* kBattle1Clicked = "Battle1Clicked";
  static constexpr const char* kBattle2Clicked = "Battle2Clicked";
  static constexpr const char* kBattle3Clicked = "Battle3Clicked";
  static constexpr const char* kBattle4Clicked = "Battle4Clicked";
  static constexpr const char* kBattle5Clicked = "Battle5Clicked";
  static constexpr const char* kBattle6Clicked = "Battle6Clicked";
  static constexpr const char* kMoreGamesClocked = "MoreGamesClocked";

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

 protected:
  void DeclareRequiredFields(engine::RequiredFields& fields) const override;

 private:
  // The scene's menu, or null with a log line naming the operation that needed it.
  Menu* MenuFor(const char* operation) const;
};

}  // namespace brine
