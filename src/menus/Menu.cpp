/*
 * Runs the main menu: it fills labels, bars and buttons from the progress store, slides panels,
 * sells upgrades, pays for rewarded videos and starts runs. Panel changes go through Move, which
 * refuses them while the popup shows. To start a run, a method stores runToStart, StartGame arms
 * sceneToLoad and slides in the loading panel, and MovementComplete loads the scene when a slide
 * ends. Purchases and rewards change the store in a transaction first; UpdateData then redraws the
 * figures from it.
 */
#include "menus/Menu.h"

#include <functional>
#include <utility>

#include "ads/AdsManager.h"
#include "gamedata/BrinePlayerPrefs.h"
#include "gamedata/Controller.h"
#include "menus/BossScript.h"
#include "menus/FamilyPanel.h"
#include "menus/LevelButton.h"
#include "menus/Popup.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Application.h"
#include "platform/core/Assert.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/RequiredFields.h"
#include "platform/core/SceneManager.h"
#include "platform/input/Input.h"
#include "platform/storage/PlayerPrefs.h"
#include "platform/ui/Easing.h"
#include "platform/ui/Label.h"
#include "platform/ui/Tween.h"

namespace brine {

namespace {

using engine::Transform;
using engine::Vector2;

// Local x and y of the panel in view; a panel out of view is sent to XPosValue or XNegValue.
constexpr Vector2 kVisible{0.0f, 0.0f};

void SetText(engine::Label* label, int32_t value) {
  if (label != nullptr) label->text = std::to_string(value);
}

}  // namespace

// The slides name this method as their completion call, so it must be registered before the first
// of them ends.
Menu::Menu() { RegisterMethod(kMovementComplete, &Menu::MovementComplete); }

// The order matters: Controller::Init comes before the store is read, sceneToLoad is emptied
// before an instant move can call MovementComplete, and the store warning comes last because its
// popup would block that move.
void Menu::Start() {
  ReportMissingReferences();
  Controller::Init();
  sceneToLoad.clear();
  UpdateData();
  if (Controller::shouldSwitchToUpgrades) {
    // Cleared at once, so one request opens the upgrades panel on one menu start only.
    Controller::shouldSwitchToUpgrades = false;
    ShowUpgradesMenu(true);
  }
  ShowStoreWarning();
}

// Reports store warnings by comparing their count with the count already reported. With 2
// reported, a count of 2 stays silent, 3 shows the popup, and 1 resets the tally and then shows it
// too.
void Menu::ShowStoreWarning() {
  const size_t count = engine::PlayerPrefs::Warnings().size();
  // A store opened again starts its notices afresh.
  if (count < storeWarningsShown) storeWarningsShown = 0;
  if (count == storeWarningsShown) return;
  storeWarningsShown = count;
  // One popup stands for all new warnings; lost writes take precedence in the choice of text.
  ShowPopup(engine::PlayerPrefs::hasLostWrites() ? kSaveLostText : kSaveSetAsideText);
}

void Menu::Update() {
  if (engine::Input::GetKeyDown(engine::KeyCode::Escape)) engine::Application::Quit();
}

// The upgrades and kills panels are put away at XNegValue, and the main menu goes to XPosValue
// while they are open; the other panels use the opposite sides. Each Hide must mirror its Show, or
// the panels would change sides.
void Menu::ShowUpgradesMenu(bool isInstant) {
  Move(mainMenuTransform, upgradesMenuTransform, {XPosValue, 0.0f}, kVisible, isInstant);
}
void Menu::HideUpgradesMenu() {
  Move(mainMenuTransform, upgradesMenuTransform, kVisible, {XNegValue, 0.0f}, false);
}
void Menu::ShowKillsMenu() {
  Move(mainMenuTransform, killsMenuTransform, {XPosValue, 0.0f}, kVisible, false);
}
void Menu::HideKillsMenu() {
  Move(mainMenuTransform, killsMenuTransform, kVisible, {XNegValue, 0.0f}, false);
}
void Menu::ShowAdventuresMenu() {
  Move(mainMenuTransform, adventuresMenuTransform, {XNegValue, 0.0f}, kVisible, false);
}
void Menu::HideAdventuresMenu() {
  Move(mainMenuTransform, adventuresMenuTransform, kVisible, {XPosValue, 0.0f}, false);
}
void Menu::ShowBattlesMenu() {
  Move(mainMenuTransform, battlesMenuTransform, {XNegValue, 0.0f}, kVisible, false);
}
void Menu::HideBattlesMenu() {
  Move(mainMenuTransform, battlesMenuTransform, kVisible, {XPosValue, 0.0f}, false);
}

void Menu::ShowFamilyMenu() {
  // Refreshed before the slide, so the panel comes in already up to date.
  if (familyMenuTransform) {
    if (auto* panel = familyMenuTransform->GetComponent<FamilyPanel>()) {
      panel->CheckForVisibleMembers();
    }
  }
  Move(mainMenuTransform, familyMenuTransform, {XNegValue, 0.0f}, kVisible, false);
}
void Menu::HideFamilyMenu() {
  Move(mainMenuTransform, familyMenuTransform, kVisible, {XPosValue, 0.0f}, false);
}
void Menu::ShowHowToPlayMenu() {
  Move(mainMenuTransform, howToPlayMenuTransform, {XNegValue, 0.0f}, kVisible, false);
}
void Menu::HideHowToPlayMenu() {
  Move(mainMenuTransform, howToPlayMenuTransform, kVisible, {XPosValue, 0.0f}, false);
}

void Menu::ShowBossMenu() {
  if (bossTransform) {
    // The figures start before the slide, so a beaten boss's death clip and sound begin as the
    // panel comes in.
    if (auto* bosses = bossTransform->GetComponent<BossScript>()) bosses->UpdateAnimations();
  }
  Move(mainMenuTransform, bossTransform, {XNegValue, 0.0f}, kVisible, false);
}
void Menu::HideBossMenu() {
  Move(mainMenuTransform, bossTransform, kVisible, {XPosValue, 0.0f}, false);
}

// Forgets what was reported, so the next ShowStoreWarning announces any warnings still present.
void Menu::ResetState() { storeWarningsShown = 0; }

// Callers store runToStart first, because MovementComplete passes it on when the slide ends.
void Menu::StartGame(Transform* currentMenuTransform) {
  // The popup refuses the slide; a scene armed anyway would load at the end of the next, unrelated
  // slide (opening the kills panel would start the run).
  if (IsPopupShowing()) return;
  sceneToLoad = kGamePlaySceneName;
  Move(currentMenuTransform, loadingMenuTransform, {XNegValue, 0.0f}, kVisible, false);
}

void Menu::StartWildPlay() {
  runToStart = RunSettings{Constants::GameType::kGameTypeNormal};
  StartGame(mainMenuTransform);
}

void Menu::StartBattle(Constants::EnemyType type) {
  runToStart = RunSettings{Constants::GameType::kGameTypeBattles, type};
  StartGame(battlesMenuTransform);
}

void Menu::LoadAdventure(int32_t num) {
  // A locked adventure is refused before runToStart changes.
  if (!Controller::IsAdventureUnlocked(num)) {
    engine::Log::Write("still locked " + std::to_string(num));
    return;
  }
  runToStart =
      RunSettings{Constants::GameType::kGameTypeAdventures, Constants::EnemyType::kEnemyNone, num};
  StartGame(adventuresMenuTransform);
}

// The price is read before Upgrade runs, so the charge is the price from before the stat goes up.
// The other two upgrades work the same way.
void Menu::UpgradeStength() {
  Upgrade(Controller::GetStrengthUpgradePrice(), &Controller::UpdateStrength);
}
void Menu::UpgradeSpeed() { Upgrade(Controller::GetSpeedUpgradePrice(), &Controller::UpdateSpeed); }
void Menu::UpgradeStamina() {
  Upgrade(Controller::GetStaminaUpgradePrice(), &Controller::UpdateStamina);
}

void Menu::Upgrade(int32_t price, void (*applyUpgrade)()) {
  // The charge, the stat and its price land together: a kill half-way must not leave the meat
  // spent and nothing bought.
  bool isCharged = false;
  BrinePlayerPrefs::Transaction([&] {
    isCharged = CanUpdate(price);
    if (isCharged) applyUpgrade();
  });
  // Popup, redraw and sound wait until the transaction is over. A refused purchase changed
  // nothing, so it needs no redraw.
  if (!isCharged) {
    ShowLowMeatPopup();
    return;
  }
  UpdateData();
  PlayUpgradeSound();
}

// Not a mere test: it also takes the meat. With 50 available and a price of 30 it leaves 20 and
// returns true; with 29 available it returns false and takes nothing. Call it once per purchase,
// inside the transaction.
bool Menu::CanUpdate(int32_t price) {
  if (Controller::GetCurrency() < price) return false;
  Controller::UpdateCurrency(-price);
  return true;
}

void Menu::PlayUpgradeSound() {
  if (auto* source = GetComponent<engine::AudioSource>()) source->Play();
}

void Menu::ShowLowMeatPopup() {
  ShowPopup(AdsManager::IsRewardedVideoAvailable() ? kLowMeatWithVideoText : kLowMeatText);
}

void Menu::ShowRewardedVideo() {
  if (IsPopupShowing()) return;
  if (!AdsManager::IsRewardedVideoAvailable()) {
    ShowPopup(kNoVideoText);
    return;
  }
  // The video may end after the menu is gone (the player left the scene
  // meanwhile); the meat it earned is paid all the same.
  engine::Ref<Menu> self(this);
  AdsManager::ShowRewardedVideo([self](bool isCompleted) {
    // A video that was not completed pays nothing and leaves the next reward's value as it is.
    if (!isCompleted) return;
    if (Menu* menu = self.get()) {
      menu->RewardedVideoComplete();
    } else {
      // Without a menu there are no labels to redraw, so only the store is updated.
      PayRewardedVideo();
    }
  });
}

void Menu::RewardedVideoComplete() {
  PayRewardedVideo();
  UpdateData();
}

void Menu::PayRewardedVideo() {
  // The reward and the next video's value land together, so a video is never paid twice at the
  // same value nor its value raised unpaid.
  BrinePlayerPrefs::Transaction([] {
    // Pay before raising: the second call changes the value the first one reads, so the other
    // order would pay the next video's reward for this one.
    Controller::UpdateCurrency(Controller::GetRewardVideoValue());
    Controller::UpdateRewardVideoValue();
  });
}

// A missing popup counts as not showing, so the panels can still move without one.
bool Menu::IsPopupShowing() const { return upgradesPopup && upgradesPopup->IsPopupActive(); }

void Menu::HideUpgradesPopup() {
  if (upgradesPopup) upgradesPopup->Hide();
}

void Menu::ShowPopup(const std::string& text) {
  if (upgradesPopup) upgradesPopup->Init(text);
}

// Redraws the menu's figures from the store. Call it after each change to currency, stats or the
// reward value, since the labels hold plain text that does not follow the store.
void Menu::UpdateData() {
  SetText(totalKillsLabel, Controller::GetTotalKills());
  SetText(totalCurrencyLabel, Controller::GetTotalCurrency());
  SetText(availableCurrencyLabel, Controller::GetCurrency());
  SetText(rewardVideoLabel, Controller::GetRewardVideoValue());
  for (size_t i = 0; i < killCounterLabels.size(); ++i) {
    // Label i shows kill counter i + 1, so the order of the labels in the list matters.
    SetText(killCounterLabels[i], Controller::GetKills(static_cast<int32_t>(i) + 1));
  }
  UpdateLevelButtons();
  // Each stat is read once for both its bars and its price label, so the two agree.
  const int32_t strength = Controller::GetStrengthPoints();
  const int32_t speed = Controller::GetSpeedPoints();
  const int32_t stamina = Controller::GetStaminaPoints();
  UpdateBars(strengthBarGroup, strength);
  UpdateBars(speedBarGroup, speed);
  UpdateBars(staminaBarGroup, stamina);
  UpdatePriceLabel(strengthUpgradePriceLabel, strength, Controller::GetStrengthUpgradePrice());
  UpdatePriceLabel(speedUpgradePriceLabel, speed, Controller::GetSpeedUpgradePrice());
  UpdatePriceLabel(staminaUpgradePriceLabel, stamina, Controller::GetStaminaUpgradePrice());
}

void Menu::UpdateLevelButtons() {
  // Required fields, checked when the scene is built.
  if (!BRINE_ASSERT(levelButtons, "Menu: no level buttons to fill")) return;
  // childCount only limits the search; the buttons are found by name. With 12 children,
  // LevelButton_1 to LevelButton_12 are tried, and a number without a child or without the
  // component is skipped, so the order of the children does not matter.
  for (int n = 1; n - 1 < levelButtons->childCount(); ++n) {
    Transform* child = levelButtons->Find("LevelButton_" + std::to_string(n));
    LevelButton* button = child != nullptr ? child->GetComponent<LevelButton>() : nullptr;
    if (button != nullptr) {
      button->Init(n, Controller::IsAdventureUnlocked(n), Controller::GetLevelStars(n));
    }
  }
}

void Menu::UpdatePriceLabel(engine::Label* priceLabel, int32_t level, int32_t price) {
  if (!BRINE_ASSERT(priceLabel, "Menu: an upgrade has no price label")) return;
  if (level < kMaxStatLevel) {
    priceLabel->text = std::to_string(price);
  } else if (Transform* control = priceLabel->transform()->parent()) {
    // At the top level there is nothing left to buy, so the label's parent is hidden together with
    // the label.
    control->gameObject()->SetActive(false);
  }
}

// Lights the bars up to the current value, finding them by name. With a value of 3 and five bars,
// Bar_1 to Bar_3 are on and Bar_4 and Bar_5 off.
void Menu::UpdateBars(Transform* barsParent, int32_t currentValue) {
  if (!BRINE_ASSERT(barsParent, "Menu: an upgrade has no bar group")) return;
  for (int i = 1; i - 1 < barsParent->childCount(); ++i) {
    if (Transform* bar = barsParent->Find("Bar_" + std::to_string(i))) {
      bar->gameObject()->SetActive(currentValue >= i);
    }
  }
}

// Sends two panels to their targets, at once or by a slide. While the popup shows, the request is
// dropped, not queued. Otherwise MovementComplete follows, called directly after an instant move
// and by the tweens after a slide.
void Menu::Move(Transform* panel1, Transform* panel2, Vector2 panel1Target, Vector2 panel2Target,
                bool isInstant) {
  if (IsPopupShowing()) return;
  if (isInstant) {
    if (panel1 != nullptr) panel1->SetLocalPosition({panel1Target.x, panel1Target.y, 0.0f});
    if (panel2 != nullptr) panel2->SetLocalPosition({panel2Target.x, panel2Target.y, 0.0f});
    MovementComplete();
    return;
  }
  Slide(panel1, panel1Target);
  Slide(panel2, panel2Target);
}

void Menu::Slide(Transform* panel, Vector2 target) {
  if (panel == nullptr) return;
  // The slide keeps the panel's own z, while an instant move sets it to 0.
  const engine::Vector3 localTarget(target.x, target.y, panel->localPosition().z);
  engine::Tween::MoveTo(panel->gameObject(), localTarget, kSlideSeconds,
                        engine::EaseType::kEaseInOutQuad, gameObject(), kMovementComplete);
}

// Called for each panel that finishes sliding, so usually twice per move; without an armed scene
// it does nothing.
void Menu::MovementComplete() {
  if (sceneToLoad.empty()) return;
  // Assets are shared by the objects that use them, so the unload of this scene
  // releases every one nothing else holds; there is nothing to release by hand
  // first.
  const std::string scene = std::exchange(sceneToLoad, std::string());
  // sceneToLoad was emptied just above, so the second panel's call finds nothing armed and the
  // scene is loaded once.
  engine::SceneManager::LoadScene(scene, runToStart);
}

// Logs each unset reference by name and lets the menu carry on. A new reference field has to be
// added to this table by hand.
void Menu::ReportMissingReferences() const {
  const std::pair<const char*, bool> references[] = {
      {"mainMenuTransform", mainMenuTransform},
      {"killsMenuTransform", killsMenuTransform},
      {"upgradesMenuTransform", upgradesMenuTransform},
      {"adventuresMenuTransform", adventuresMenuTransform},
      {"loadingMenuTransform", loadingMenuTransform},
      {"battlesMenuTransform", battlesMenuTransform},
      {"familyMenuTransform", familyMenuTransform},
      {"howToPlayMenuTransform", howToPlayMenuTransform},
      {"bossTransform", bossTransform},
      {"strengthBarGroup", strengthBarGroup},
      {"speedBarGroup", speedBarGroup},
      {"staminaBarGroup", staminaBarGroup},
      {"upgradesPopup", upgradesPopup},
      {"levelButtons", levelButtons},
      {"totalKillsLabel", totalKillsLabel},
      {"strengthUpgradePriceLabel", strengthUpgradePriceLabel},
      {"speedUpgradePriceLabel", speedUpgradePriceLabel},
      {"staminaUpgradePriceLabel", staminaUpgradePriceLabel},
      {"availableCurrencyLabel", availableCurrencyLabel},
      {"totalCurrencyLabel", totalCurrencyLabel},
      {"rewardVideoLabel", rewardVideoLabel},
  };
  for (const auto& [field, isSet] : references) {
    if (!isSet) engine::Log::Write(std::string("Menu: missing reference ") + field);
  }
  // The counter labels form a list, so a gap is logged by its index; an empty list logs nothing
  // here.
  for (size_t i = 0; i < killCounterLabels.size(); ++i) {
    if (!killCounterLabels[i]) {
      engine::Log::Write("Menu: missing reference killCounterLabels " + std::to_string(i));
    }
  }
}

// Declares the same fields as the table in ReportMissingReferences, plus the counter labels as one
// list; keep the two in step.
void Menu::DeclareRequiredFields(engine::RequiredFields& fields) const {
  fields.Require("mainMenuTransform", mainMenuTransform);
  fields.Require("killsMenuTransform", killsMenuTransform);
  fields.Require("upgradesMenuTransform", upgradesMenuTransform);
  fields.Require("adventuresMenuTransform", adventuresMenuTransform);
  fields.Require("loadingMenuTransform", loadingMenuTransform);
  fields.Require("battlesMenuTransform", battlesMenuTransform);
  fields.Require("familyMenuTransform", familyMenuTransform);
  fields.Require("howToPlayMenuTransform", howToPlayMenuTransform);
  fields.Require("bossTransform", bossTransform);
  fields.Require("strengthBarGroup", strengthBarGroup);
  fields.Require("speedBarGroup", speedBarGroup);
  fields.Require("staminaBarGroup", staminaBarGroup);
  fields.Require("upgradesPopup", upgradesPopup);
  fields.Require("levelButtons", levelButtons);
  fields.Require("totalKillsLabel", totalKillsLabel);
  fields.Require("strengthUpgradePriceLabel", strengthUpgradePriceLabel);
  fields.Require("speedUpgradePriceLabel", speedUpgradePriceLabel);
  fields.Require("staminaUpgradePriceLabel", staminaUpgradePriceLabel);
  fields.Require("availableCurrencyLabel", availableCurrencyLabel);
  fields.Require("totalCurrencyLabel", totalCurrencyLabel);
  fields.Require("rewardVideoLabel", rewardVideoLabel);
  fields.Require("killCounterLabels", killCounterLabels);
}

}  // namespace brine
