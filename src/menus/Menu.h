#pragma once
// The controller of "MenuScene": slides the menu's panels in and out of view, fills every label
// and stat bar from the progress store, sells stat upgrades for meat, offers the rewarded video
// that pays meat, and starts runs of the three game types.
//
// Contract:
// - Every panel is parked at a local x (XNegValue or XPosValue) and y 0; the visible place is
//   local (0, 0). A move slides two panels at once over 0.5 s (quadratic ease in and out); each
//   slide calls MovementComplete by name when it ends.
// - A game start keeps the run's settings in runToStart, sets sceneToLoad and slides to the
//   loading panel; the scene loads, handed runToStart, at the first MovementComplete, exactly
//   once.
// - While the popup shows, every move (a game start too) and every new rewarded video request is
//   refused.
// - Missing scene references are reported in the log once at start and skipped afterwards.
#include <cstdint>
#include <string>
#include <vector>

#include "gamedata/Constants.h"
#include "gamedata/RunSettings.h"
#include "platform/core/Component.h"
#include "platform/core/Engine.h"
#include "platform/core/Ref.h"
#include "platform/math/Vector2.h"

namespace engine {
class Label;
class Transform;
}  // namespace engine

namespace brine {

class Popup;

class Menu : public engine::Component {
 public:
  // The names its methods are scheduled and sent by.
  static constexpr const char* kMovementComplete = "MovementComplete";

  static constexpr const char* kGamePlaySceneName = "GamePlayScene";
  static constexpr float kSlideSeconds = 0.5f;
  // Stat level from which its upgrade control goes away.
  static constexpr int32_t kMaxStatLevel = 10;
  static constexpr const char* kLowMeatText = "Not enough meat\nunits to upgrade.";
  static constexpr const char* kLowMeatWithVideoText =
      "Not enough meat\nunits to upgrade.\n\nWatch video to earn\nfree meat units.";
  static constexpr const char* kNoVideoText = "Video not\navailable.\n\nTry again\nLater.";
  // Shown once when the store could not keep the progress, or had to put a damaged save aside.
  static constexpr const char* kSaveLostText =
      "Progress cannot\nbe saved on this\ndevice right now.\n\nIt is lost when\nthe game ends.";
  static constexpr const char* kSaveSetAsideText =
      "The saved game\nwas damaged and\nwas put aside.\n\nA new save\nhas started.";

  Menu();

  // Store notices already told to the player in this process (this engine: each starts at 0);
  // every menu visit would repeat them otherwise.
  static inline size_t storeWarningsShown = 0;
  // Every engine runs it as it starts and ends.
  static void ResetState();

  // UI units: local x of a panel parked off screen on the left (negative) and on the right.
  float XNegValue = -2000.0f;
  float XPosValue = 2000.0f;
  engine::Ref<engine::Transform> mainMenuTransform;
  engine::Ref<engine::Transform> killsMenuTransform;
  engine::Ref<engine::Transform> upgradesMenuTransform;
  engine::Ref<engine::Transform> adventuresMenuTransform;
  engine::Ref<engine::Transform> loadingMenuTransform;
  engine::Ref<engine::Transform> battlesMenuTransform;
  // Carries the FamilyPanel.
  engine::Ref<engine::Transform> familyMenuTransform;
  engine::Ref<engine::Transform> howToPlayMenuTransform;
  // Carries the BossScript.
  engine::Ref<engine::Transform> bossTransform;
  // Children named "Bar_1", "Bar_2", ...
  engine::Ref<engine::Transform> strengthBarGroup;
  engine::Ref<engine::Transform> speedBarGroup;
  engine::Ref<engine::Transform> staminaBarGroup;
  engine::Ref<Popup> upgradesPopup;
  // Children named "LevelButton_1", "LevelButton_2", ... carrying LevelButton.
  engine::Ref<engine::Transform> levelButtons;
  engine::Ref<engine::Label> totalKillsLabel;
  // The parent object of each price label is the stat's upgrade control.
  engine::Ref<engine::Label> strengthUpgradePriceLabel;
  engine::Ref<engine::Label> speedUpgradePriceLabel;
  engine::Ref<engine::Label> staminaUpgradePriceLabel;
  engine::Ref<engine::Label> availableCurrencyLabel;
  engine::Ref<engine::Label> totalCurrencyLabel;
  engine::Ref<engine::Label> rewardVideoLabel;
  // Label i shows kill counter i + 1.
  std::vector<engine::Ref<engine::Label>> killCounterLabels;
  // Loaded when the current slide completes, with runToStart; empty when none.
  std::string sceneToLoad;
  RunSettings runToStart;

  void ShowUpgradesMenu(bool isInstant);
  void HideUpgradesMenu();
  void ShowKillsMenu();
  void HideKillsMenu();
  void ShowAdventuresMenu();
  void HideAdventuresMenu();
  void ShowBattlesMenu();
  void HideBattlesMenu();
  void ShowFamilyMenu();
  void HideFamilyMenu();
  void ShowHowToPlayMenu();
  void HideHowToPlayMenu();
  void ShowBossMenu();
  void HideBossMenu();
  void StartGame(engine::Transform* currentMenuTransform);

  void StartWildPlay();
  void StartBattle(Constants::EnemyType type);
  void LoadAdventure(int32_t num);

  void UpgradeStength();
  void UpgradeSpeed();
  void UpgradeStamina();
  // Spends price when that much meat is available; false (nothing spent) otherwise.
  bool CanUpdate(int32_t price);
  void PlayUpgradeSound();
  void ShowLowMeatPopup();
  void ShowRewardedVideo();
  void RewardedVideoComplete();

  bool IsPopupShowing() const;
  void HideUpgradesPopup();

  void UpdateData();
  void UpdateBars(engine::Transform* barsParent, int32_t currentValue);
  void MovementComplete();

 protected:
  void DeclareRequiredFields(engine::RequiredFields& fields) const override;
  void Start() override;
  void Update() override;

 private:
  void Move(engine::Transform* panel1, engine::Transform* panel2, engine::Vector2 panel1Target,
            engine::Vector2 panel2Target, bool isInstant);
  void Slide(engine::Transform* panel, engine::Vector2 target);
  void Upgrade(int32_t price, void (*applyUpgrade)());
  void ShowPopup(const std::string& text);
  void UpdateLevelButtons();
  void UpdatePriceLabel(engine::Label* priceLabel, int32_t level, int32_t price);
  void ReportMissingReferences() const;
  // What a finished video pays when the menu that asked for it is gone.
  static void PayRewardedVideo();
  void ShowStoreWarning();
};

// A new engine is a fresh process for this store. Registered here rather than in the .cpp, so
// every program that can reach the store registers its reset, whatever the linker leaves out.
inline const bool kIsMenuResetWithEngine = engine::Engine::AddResetHook(&Menu::ResetState);

}  // namespace brine
