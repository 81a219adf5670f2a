#include "menus/MenuClickHandler.h"

#include <charconv>

#include "menus/Menu.h"
#include "platform/core/Log.h"
#include "platform/ui/Button.h"

namespace brine {

namespace {

// The length of "LevelButton_" followed by a two-digit number.
constexpr size_t kTwoDigitNameLength = 14;

}  // namespace

MenuClickHandler::MenuClickHandler() {
  RegisterMethod("WildPlayClicked", &MenuClickHandler::WildPlayClicked);
  RegisterMethod("FamilyClicked", &MenuClickHandler::FamilyClicked);
  RegisterMethod("FamilyBackClicked", &MenuClickHandler::FamilyBackClicked);
  RegisterMethod("KillsClicked", &MenuClickHandler::KillsClicked);
  RegisterMethod("KillsBackClicked", &MenuClickHandler::KillsBackClicked);
  RegisterMethod("UpgradesClicked", &MenuClickHandler::UpgradesClicked);
  RegisterMethod("UpgradesBackClicked", &MenuClickHandler::UpgradesBackClicked);
  RegisterMethod("AdventuresBackClicked", &MenuClickHandler::AdventuresBackClicked);
  RegisterMethod("BattlesBackClicked", &MenuClickHandler::BattlesBackClicked);
  RegisterMethod("StrengthUpgradeClicked", &MenuClickHandler::StrengthUpgradeClicked);
  RegisterMethod("SpeedUpgradeClicked", &MenuClickHandler::SpeedUpgradeClicked);
  RegisterMethod("StaminaUpgradeClicked", &MenuClickHandler::StaminaUpgradeClicked);
  RegisterMethod("LevelButtonClicked", &MenuClickHandler::LevelButtonClicked);
  RegisterMethod("UpgradesPopupClicked", &MenuClickHandler::UpgradesPopupClicked);
  RegisterMethod("ShowRewardedVideo", &MenuClickHandler::ShowRewardedVideo);
  RegisterMethod("HowToPlayClicked", &MenuClickHandler::HowToPlayClicked);
  RegisterMethod("HowToPlayBackClicked", &MenuClickHandler::HowToPlayBackClicked);
  RegisterMethod("BossPressed", &MenuClickHandler::BossPressed);
  RegisterMethod("BossBackPressed", &MenuClickHandler::BossBackPressed);
  RegisterMethod("Battle1Clicked", &MenuClickHandler::Battle1Clicked);
  RegisterMethod("Battle2Clicked", &MenuClickHandler::Battle2Clicked);
  RegisterMethod("Battle3Clicked", &MenuClickHandler::Battle3Clicked);
  RegisterMethod("Battle4Clicked", &MenuClickHandler::Battle4Clicked);
  RegisterMethod("Battle5Clicked", &MenuClickHandler::Battle5Clicked);
  RegisterMethod("Battle6Clicked", &MenuClickHandler::Battle6Clicked);
  RegisterMethod("MoreGamesClocked", &MenuClickHandler::MoreGamesClocked);
}

Menu* MenuClickHandler::MenuFor(const char* operation) const {
  Menu* target = menu.get();
  if (target == nullptr) {
    engine::Log::Write(std::string("MenuClickHandler: ") + operation + " without a menu");
  }
  return target;
}

void MenuClickHandler::WildPlayClicked() {
  if (Menu* target = MenuFor("WildPlayClicked")) target->StartWildPlay();
}
void MenuClickHandler::FamilyClicked() {
  if (Menu* target = MenuFor("FamilyClicked")) target->ShowFamilyMenu();
}
void MenuClickHandler::FamilyBackClicked() {
  if (Menu* target = MenuFor("FamilyBackClicked")) target->HideFamilyMenu();
}
void MenuClickHandler::KillsClicked() {
  if (Menu* target = MenuFor("KillsClicked")) target->ShowKillsMenu();
}
void MenuClickHandler::KillsBackClicked() {
  if (Menu* target = MenuFor("KillsBackClicked")) target->HideKillsMenu();
}
void MenuClickHandler::UpgradesClicked() {
  if (Menu* target = MenuFor("UpgradesClicked")) target->ShowUpgradesMenu(false);
}
void MenuClickHandler::UpgradesBackClicked() {
  if (Menu* target = MenuFor("UpgradesBackClicked")) target->HideUpgradesMenu();
}
void MenuClickHandler::AdventuresBackClicked() {
  if (Menu* target = MenuFor("AdventuresBackClicked")) target->HideAdventuresMenu();
}
void MenuClickHandler::BattlesBackClicked() {
  if (Menu* target = MenuFor("BattlesBackClicked")) target->HideBattlesMenu();
}
void MenuClickHandler::StrengthUpgradeClicked() {
  if (Menu* target = MenuFor("StrengthUpgradeClicked")) target->UpgradeStength();
}
void MenuClickHandler::SpeedUpgradeClicked() {
  if (Menu* target = MenuFor("SpeedUpgradeClicked")) target->UpgradeSpeed();
}
void MenuClickHandler::StaminaUpgradeClicked() {
  if (Menu* target = MenuFor("StaminaUpgradeClicked")) target->UpgradeStamina();
}

void MenuClickHandler::LevelButtonClicked() {
  Menu* target = MenuFor("LevelButtonClicked");
  if (target == nullptr) return;
  const engine::Button* clicked = engine::Button::current();
  if (clicked == nullptr)
    engine::Log::Write("MenuClickHandler: LevelButtonClicked without a button");
  target->LoadAdventure(clicked != nullptr ? AdventureNumberFromName(clicked->name()) : 0);
}

void MenuClickHandler::UpgradesPopupClicked() {
  if (Menu* target = MenuFor("UpgradesPopupClicked")) target->HideUpgradesPopup();
}
void MenuClickHandler::ShowRewardedVideo() {
  if (Menu* target = MenuFor("ShowRewardedVideo")) target->ShowRewardedVideo();
}
void MenuClickHandler::HowToPlayClicked() {
  if (Menu* target = MenuFor("HowToPlayClicked")) target->ShowHowToPlayMenu();
}
void MenuClickHandler::HowToPlayBackClicked() {
  if (Menu* target = MenuFor("HowToPlayBackClicked")) target->HideHowToPlayMenu();
}
void MenuClickHandler::BossPressed() {
  if (Menu* target = MenuFor("BossPressed")) target->ShowBossMenu();
}
void MenuClickHandler::BossBackPressed() {
  if (Menu* target = MenuFor("BossBackPressed")) target->HideBossMenu();
}

int32_t MenuClickHandler::AdventureNumberFromName(const std::string& buttonName) {
  if (buttonName.empty()) return 0;
  const size_t digits = buttonName.size() == kTwoDigitNameLength ? 2 : 1;
  const char* first = buttonName.data() + buttonName.size() - digits;
  const char* last = buttonName.data() + buttonName.size();
  int32_t number = 0;
  const auto [end, error] = std::from_chars(first, last, number);
  return error == std::errc() && end == last ? number : 0;
}

}  // namespace brine
