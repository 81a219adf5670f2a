/*
 * Forwards button presses to one shared Menu. The constructor registers each handler under a name
 * constant, so a press arrives by name; nearly every handler then fetches the menu through MenuFor
 * and makes a single call on it, doing nothing when there is none. LevelButtonClicked is the
 * exception with work of its own: it reads the pressed button's name to learn which adventure to
 * load. No state is kept here besides the menu reference, so page moves, prices and popup rules
 * stay with Menu.
 */
#include "menus/MenuClickHandler.h"

#include <charconv>

#include "menus/Menu.h"
#include "platform/core/Assert.h"
#include "platform/core/Log.h"
#include "platform/core/RequiredFields.h"
#include "platform/ui/Button.h"

namespace brine {

namespace {

// The length of "LevelButton_" followed by a two-digit number.
constexpr size_t kTwoDigitNameLength = 14;

}  // namespace

// Binds each name constant to its method. Scenes refer to handlers by these names, so a new
// handler needs its constant, its method and a line here. The battle and more-games names are
// registered as well, although their bodies are empty.
MenuClickHandler::MenuClickHandler() {
  RegisterMethod(kWildPlayClicked, &MenuClickHandler::WildPlayClicked);
  RegisterMethod(kFamilyClicked, &MenuClickHandler::FamilyClicked);
  RegisterMethod(kFamilyBackClicked, &MenuClickHandler::FamilyBackClicked);
  RegisterMethod(kKillsClicked, &MenuClickHandler::KillsClicked);
  RegisterMethod(kKillsBackClicked, &MenuClickHandler::KillsBackClicked);
  RegisterMethod(kUpgradesClicked, &MenuClickHandler::UpgradesClicked);
  RegisterMethod(kUpgradesBackClicked, &MenuClickHandler::UpgradesBackClicked);
  RegisterMethod(kAdventuresBackClicked, &MenuClickHandler::AdventuresBackClicked);
  RegisterMethod(kBattlesBackClicked, &MenuClickHandler::BattlesBackClicked);
  RegisterMethod(kStrengthUpgradeClicked, &MenuClickHandler::StrengthUpgradeClicked);
  RegisterMethod(kSpeedUpgradeClicked, &MenuClickHandler::SpeedUpgradeClicked);
  RegisterMethod(kStaminaUpgradeClicked, &MenuClickHandler::StaminaUpgradeClicked);
  RegisterMethod(kLevelButtonClicked, &MenuClickHandler::LevelButtonClicked);
  RegisterMethod(kUpgradesPopupClicked, &MenuClickHandler::UpgradesPopupClicked);
  RegisterMethod(kShowRewardedVideo, &MenuClickHandler::ShowRewardedVideo);
  RegisterMethod(kHowToPlayClicked, &MenuClickHandler::HowToPlayClicked);
  RegisterMethod(kHowToPlayBackClicked, &MenuClickHandler::HowToPlayBackClicked);
  RegisterMethod(kBossPressed, &MenuClickHandler::BossPressed);
  RegisterMethod(kBossBackPressed, &MenuClickHandler::BossBackPressed);
  RegisterMethod(kBattle1Clicked, &MenuClickHandler::Battle1Clicked);
  RegisterMethod(kBattle2Clicked, &MenuClickHandler::Battle2Clicked);
  RegisterMethod(kBattle3Clicked, &MenuClickHandler::Battle3Clicked);
  RegisterMethod(kBattle4Clicked, &MenuClickHandler::Battle4Clicked);
  RegisterMethod(kBattle5Clicked, &MenuClickHandler::Battle5Clicked);
  RegisterMethod(kBattle6Clicked, &MenuClickHandler::Battle6Clicked);
  RegisterMethod(kMoreGamesClocked, &MenuClickHandler::MoreGamesClocked);
}

// Looks the menu up afresh on each press. The operation name serves only the message, which tells
// which press found no menu. The pointer returned can still be null, which is why callers test it
// before use.
Menu* MenuClickHandler::MenuFor(const char* operation) const {
  Menu* target = menu.get();
  // A required field; the menu lives as long as the scene's buttons that reach it.
  BRINE_ASSERT(target, std::string("MenuClickHandler: ") + operation + " without a menu");
  return target;
}

void MenuClickHandler::WildPlayClicked() {
  if (Menu* target = MenuFor(kWildPlayClicked)) target->StartWildPlay();
}
void MenuClickHandler::FamilyClicked() {
  if (Menu* target = MenuFor(kFamilyClicked)) target->ShowFamilyMenu();
}
void MenuClickHandler::FamilyBackClicked() {
  if (Menu* target = MenuFor(kFamilyBackClicked)) target->HideFamilyMenu();
}
void MenuClickHandler::KillsClicked() {
  if (Menu* target = MenuFor(kKillsClicked)) target->ShowKillsMenu();
}
void MenuClickHandler::KillsBackClicked() {
  if (Menu* target = MenuFor(kKillsBackClicked)) target->HideKillsMenu();
}
void MenuClickHandler::UpgradesClicked() {
  // False asks for the animated slide instead of an instant move.
  if (Menu* target = MenuFor(kUpgradesClicked)) target->ShowUpgradesMenu(false);
}
void MenuClickHandler::UpgradesBackClicked() {
  if (Menu* target = MenuFor(kUpgradesBackClicked)) target->HideUpgradesMenu();
}
void MenuClickHandler::AdventuresBackClicked() {
  if (Menu* target = MenuFor(kAdventuresBackClicked)) target->HideAdventuresMenu();
}
void MenuClickHandler::BattlesBackClicked() {
  if (Menu* target = MenuFor(kBattlesBackClicked)) target->HideBattlesMenu();
}
void MenuClickHandler::StrengthUpgradeClicked() {
  if (Menu* target = MenuFor(kStrengthUpgradeClicked)) target->UpgradeStength();
}
void MenuClickHandler::SpeedUpgradeClicked() {
  if (Menu* target = MenuFor(kSpeedUpgradeClicked)) target->UpgradeSpeed();
}
void MenuClickHandler::StaminaUpgradeClicked() {
  if (Menu* target = MenuFor(kStaminaUpgradeClicked)) target->UpgradeStamina();
}

// One handler serves all level buttons, so the button being clicked is the only source of the
// adventure number. It is meant to run inside a click: called at another time, it may find no
// current button.
void MenuClickHandler::LevelButtonClicked() {
  Menu* target = MenuFor(kLevelButtonClicked);
  if (target == nullptr) return;
  const engine::Button* clicked = engine::Button::current();
  if (clicked == nullptr)
    engine::Log::Write("MenuClickHandler: LevelButtonClicked without a button");
  // Without a current button the press is still passed on, as adventure 0, the same value an
  // unreadable name gives.
  target->LoadAdventure(clicked != nullptr ? AdventureNumberFromName(clicked->name()) : 0);
}

void MenuClickHandler::UpgradesPopupClicked() {
  if (Menu* target = MenuFor(kUpgradesPopupClicked)) target->HideUpgradesPopup();
}
void MenuClickHandler::ShowRewardedVideo() {
  if (Menu* target = MenuFor(kShowRewardedVideo)) target->ShowRewardedVideo();
}
void MenuClickHandler::HowToPlayClicked() {
  if (Menu* target = MenuFor(kHowToPlayClicked)) target->ShowHowToPlayMenu();
}
void MenuClickHandler::HowToPlayBackClicked() {
  if (Menu* target = MenuFor(kHowToPlayBackClicked)) target->HideHowToPlayMenu();
}
void MenuClickHandler::BossPressed() {
  if (Menu* target = MenuFor(kBossPressed)) target->ShowBossMenu();
}
void MenuClickHandler::BossBackPressed() {
  if (Menu* target = MenuFor(kBossBackPressed)) target->HideBossMenu();
}

// Reads the number from the end of the name by length alone and never checks the prefix.
// "LevelButton_7" has 13 characters, so its last one gives 7; "LevelButton_12" has 14, so its last
// two give 12. Buttons therefore need that exact prefix length: "LvlButton_12" has 12 characters
// and would give 2.
int32_t MenuClickHandler::AdventureNumberFromName(const std::string& buttonName) {
  // Must come first: with an empty name, size() - digits below would wrap around and point outside
  // the string.
  if (buttonName.empty()) return 0;
  const size_t digits = buttonName.size() == kTwoDigitNameLength ? 2 : 1;
  const char* first = buttonName.data() + buttonName.size() - digits;
  const char* last = buttonName.data() + buttonName.size();
  int32_t number = 0;
  const auto [end, error] = std::from_chars(first, last, number);
  // Both tests are needed. A tail of "x" fails to parse, while "1x" parses as 1 but stops before
  // last; each gives 0.
  return error == std::errc() && end == last ? number : 0;
}

void MenuClickHandler::DeclareRequiredFields(engine::RequiredFields& fields) const {
  fields.Require("menu", menu);
}

}  // namespace brine
