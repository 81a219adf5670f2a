/*
 * Operates the game's menu without a player. Each Update looks at the live Menu, waits until its
 * panels have stopped moving, and then taps at most one button. The phases run from an optional
 * video through optional shopping to the chosen run, and end in kStarted or kGivenUp. Decisions
 * come from what the menu shows, such as label texts, panel positions and lock sprites, so after
 * every tap the bot waits and looks again.
 */
#include "app/MenuBot.h"

#include <charconv>
#include <iterator>
#include <string>

#include "app/BotTap.h"
#include "menus/LevelButton.h"
#include "menus/Menu.h"
#include "menus/Popup.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/services/AdSdkA.h"
#include "platform/services/AdSdkB.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/Sprite.h"

namespace brine {

namespace {

using GameType = Constants::GameType;

}  // namespace

// The video comes before the shopping when both are chosen, so its reward can be spent; Update
// moves on to kShopping afterwards.
MenuBot::MenuBot(MenuChoice choice, engine::ScriptedInput* input)
    : choice_(choice),
      input_(input),
      phase_(choice.isWatchingVideo ? Phase::kWatchingVideo
             : choice.isShopping    ? Phase::kShopping
                                    : Phase::kStarting) {}

// A tap through scripted input is confirmed one Update later by the button's click count. With 3
// clicks before the tap, a count of 4 records the purchase and a count still at 3 drops it. Either
// way the pending button is cleared, so nothing is counted twice.
void MenuBot::SettlePendingUpgrade() {
  engine::Button* button = pendingUpgrade_.get();
  if (button != nullptr && button->clickCount() > pendingClicksBefore_) {
    boughtText_ += (upgradesBought_ > 0 ? ", " : "") + pendingStat_;
    ++upgradesBought_;
  }
  pendingUpgrade_.reset();
}

void MenuBot::Update() {
  // Comes before the early returns, so a purchase still pending is settled whatever the phase or
  // the menu's state.
  SettlePendingUpgrade();
  if (phase_ == Phase::kStarted || phase_ == Phase::kGivenUp) return;
  engine::GameObject* menuObject = engine::GameObject::Find("Menu");
  Menu* menu = menuObject != nullptr ? menuObject->GetComponent<Menu>() : nullptr;
  if (menu == nullptr) return;
  // Nothing is tapped while an ad is up, and the stillness timer starts over. Only an ad that
  // follows the bot's own video tap counts as the video seen.
  if (engine::AdSdkA::isShowing() || engine::AdSdkB::isShowing()) {
    if (phase_ == Phase::kAfterVideoTap) isVideoSeen_ = true;
    stillSeconds_ = 0.0f;
    return;
  }
  // The run's tap landed: the menu slides away to load it.
  if (phase_ == Phase::kStarting && !menu->sceneToLoad.empty()) {
    phase_ = Phase::kStarted;
    return;
  }
  if (!IsStill(*menu)) return;
  // Checked before the phases because a popup can interrupt any of them. The phase stays as it is,
  // so the interrupted step resumes once the popup is gone.
  if (menu->IsPopupShowing()) {
    // The low-meat or no-video message: read, then closed with its own button.
    Popup* popup = menu->upgradesPopup.get();
    TapOrWait(popup != nullptr ? ChildButton(popup->transform(), "PopupButton") : nullptr,
              "the popup's OK button");
    return;
  }
  if (phase_ == Phase::kWatchingVideo) {
    // Read again on each attempt, so the value kept is the one from just before the tap that
    // worked. With 120 before and 170 after the video, videoMeat_ becomes 50.
    meatBeforeVideo_ = ReadNumber(menu->availableCurrencyLabel.get());
    if (TapOrWait(ChildButton(menu->mainMenuTransform.get(), "VideoButton"),
                  "the main panel's free-meat button")) {
      hasTappedVideo_ = true;
      phase_ = Phase::kAfterVideoTap;
    }
  } else if (phase_ == Phase::kAfterVideoTap) {
    // The reward lands in the frame the video ends, and the label with it.
    if (isVideoSeen_) {
      hasWatchedVideo_ = true;
      videoMeat_ = ReadNumber(menu->availableCurrencyLabel.get()) - meatBeforeVideo_;
    }
    // Also reached when no video was shown; the bot then goes on with isVideoSeen_ and
    // hasWatchedVideo_ unchanged.
    phase_ = choice_.isShopping ? Phase::kShopping : Phase::kStarting;
  } else if (phase_ == Phase::kShopping || phase_ == Phase::kLeavingShop) {
    Shop(*menu);
  } else {
    StartRun(*menu);
  }
}

// Compares each panel with its position at the previous call and adds up frame time while none has
// moved. True only after kLookSeconds without movement and with no scene waiting to load.
bool MenuBot::IsStill(const Menu& menu) {
  const engine::Transform* panels[] = {
      menu.mainMenuTransform.get(),     menu.killsMenuTransform.get(),
      menu.upgradesMenuTransform.get(), menu.adventuresMenuTransform.get(),
      menu.loadingMenuTransform.get(),  menu.battlesMenuTransform.get(),
      menu.familyMenuTransform.get(),   menu.howToPlayMenuTransform.get(),
      menu.bossTransform.get()};
  bool isMoving = false;
  // No early exit on movement: every stored position must be refreshed, or a panel skipped now
  // would look as if it had moved on the next call.
  for (size_t i = 0; i < std::size(panels); ++i) {
    const engine::Vector3 position =
        panels[i] != nullptr ? panels[i]->localPosition() : engine::Vector3();
    if (!(position == lastPositions_[i])) isMoving = true;
    lastPositions_[i] = position;
  }
  // The sliding tween moves a panel every frame until it lands.
  if (isMoving || !menu.sceneToLoad.empty()) {
    stillSeconds_ = 0.0f;
    return false;
  }
  stillSeconds_ += engine::Time::deltaTime();
  return stillSeconds_ >= kLookSeconds;
}

// Takes one step per call: open the panel, buy the cheapest affordable upgrade, or go back. Buying
// repeats over later Updates with fresh prices until nothing affordable is left.
void MenuBot::Shop(Menu& menu) {
  engine::Transform* upgrades = menu.upgradesMenuTransform.get();
  if (!IsInView(upgrades)) {
    // The panel being out of view means two things: when leaving, the way back is complete; when
    // shopping, the panel has yet to be opened.
    if (phase_ == Phase::kLeavingShop) {
      phase_ = Phase::kStarting;
      return;
    }
    TapOrWait(ChildButton(menu.mainMenuTransform.get(), "UpgradesButton"),
              "the main panel's upgrades button");
    return;
  }
  if (phase_ == Phase::kShopping) {
    const int32_t meat = ReadNumber(menu.availableCurrencyLabel.get());
    struct Offer {
      const char* stat;
      engine::Label* price;
    } offers[] = {{"strength", menu.strengthUpgradePriceLabel.get()},
                  {"speed", menu.speedUpgradePriceLabel.get()},
                  {"stamina", menu.staminaUpgradePriceLabel.get()}};
    const Offer* cheapest = nullptr;
    int32_t cheapestPrice = 0;
    for (const Offer& offer : offers) {
      engine::Button* control = ControlOf(offer.price);
      // A stat at its top level has no control on screen.
      if (control == nullptr || !BotTap::CanTap(control)) continue;
      const int32_t price = ReadNumber(offer.price);
      // Zero is also what ReadNumber gives for a missing or unreadable label, so such an offer is
      // skipped instead of passing as free.
      if (price <= 0 || price > meat) continue;
      // The strict comparison keeps the earlier offer on a tie. With 100 meat and prices 60, 40
      // and 40, speed is chosen over stamina.
      if (cheapest == nullptr || price < cheapestPrice) {
        cheapest = &offer;
        cheapestPrice = price;
      }
    }
    if (cheapest != nullptr) {
      // The labels refresh at once; the next look waits for the screen again.
      engine::Button* control = ControlOf(cheapest->price);
      // Taken before the tap, as the baseline SettlePendingUpgrade compares against.
      const int clicksBefore = control->clickCount();
      if (TapOrWait(control, std::string("the ") + cheapest->stat + " upgrade")) {
        // Without scripted input the purchase is recorded at once; otherwise it waits for the
        // click count in the next Update.
        if (input_ == nullptr) {
          boughtText_ += (upgradesBought_ > 0 ? ", " : "") + std::string(cheapest->stat);
          ++upgradesBought_;
        } else {
          pendingUpgrade_ = engine::Ref<engine::Button>(control);
          pendingClicksBefore_ = clicksBefore;
          pendingStat_ = cheapest->stat;
        }
      }
      return;
    }
    // Falls through to the back button in the same call, since the panel is known to be in view
    // here.
    phase_ = Phase::kLeavingShop;
  }
  TapOrWait(ChildButton(upgrades, "BackButton"), "the upgrades panel's back button");
}

// Battles and adventures take two taps: the first opens the panel and returns, and a later Update,
// once the panel has landed, taps the button inside it.
void MenuBot::StartRun(Menu& menu) {
  engine::Transform* main = menu.mainMenuTransform.get();
  switch (choice_.gameType) {
    case GameType::kGameTypeNormal:
      TapOrWait(ChildButton(main, "WildPlayButton"), "the wild play button");
      break;
    case GameType::kGameTypeBattles: {
      const int kind = static_cast<int>(choice_.battleType);
      // Gives up at once, as waiting could not make such a button appear.
      if (kind < 1 || kind > 9) {
        GiveUp("battle " + std::to_string(kind) + " is not on the battles panel (1 to 9)");
        return;
      }
      engine::Transform* battles = menu.battlesMenuTransform.get();
      if (!IsInView(battles)) {
        TapOrWait(ChildButton(main, "BattlesButton"), "the battles button");
        return;
      }
      TapOrWait(ChildButton(battles, "BattleButton_" + std::to_string(kind)),
                "the button of battle " + std::to_string(kind));
      break;
    }
    case GameType::kGameTypeAdventures: {
      engine::Transform* adventures = menu.adventuresMenuTransform.get();
      if (!IsInView(adventures)) {
        TapOrWait(ChildButton(main, "AdventuresButton"), "the adventures button");
        return;
      }
      const std::string number = std::to_string(choice_.adventureNumber);
      engine::Button* button = ChildButton(menu.levelButtons.get(), "LevelButton_" + number);
      const LevelButton* level = button != nullptr ? button->GetComponent<LevelButton>() : nullptr;
      const engine::Sprite* lock = level != nullptr ? level->lockSprite.get() : nullptr;
      // Only a lock that is active on screen stops the run. A missing button or lock sprite passes
      // this check, and TapOrWait deals with the missing button.
      if (lock != nullptr && lock->gameObject()->activeInHierarchy()) {
        GiveUp("adventure " + number + " is locked; the menu would not start it");
        return;
      }
      TapOrWait(button, "the button of adventure " + number);
      break;
    }
  }
  // Catches a tap that took effect immediately; one that lands later is noticed by the same test
  // in Update.
  if (!menu.sceneToLoad.empty()) phase_ = Phase::kStarted;
}

// A successful tap resets both timers, which makes the next Update wait for a still screen. Failed
// attempts add frame time until kGiveUpSeconds ends the bot, with what naming the button in the
// reason. The waiting time carries over between different buttons, because only a successful tap
// clears it.
bool MenuBot::TapOrWait(engine::Button* button, const std::string& what) {
  if (BotTap::Tap(input_, button)) {
    waitingSeconds_ = 0.0f;
    stillSeconds_ = 0.0f;
    return true;
  }
  waitingSeconds_ += engine::Time::deltaTime();
  if (waitingSeconds_ >= kGiveUpSeconds) GiveUp(what + " could not be tapped");
  return false;
}

void MenuBot::GiveUp(const std::string& why) {
  phase_ = Phase::kGivenUp;
  reason_ = why;
}

// A panel counts as in view only at exactly x 0 and y 0, so one still sliding does not; z is
// ignored.
bool MenuBot::IsInView(const engine::Transform* panel) {
  if (panel == nullptr) return false;
  const engine::Vector3 position = panel->localPosition();
  return position.x == 0.0f && position.y == 0.0f;
}

// Null when the parent, the child or its Button is missing, so callers can pass the result
// straight to TapOrWait.
engine::Button* MenuBot::ChildButton(engine::Transform* parent, const std::string& name) {
  if (parent == nullptr) return nullptr;
  engine::Transform* child = parent->Find(name);
  return child != nullptr ? child->gameObject()->GetComponent<engine::Button>() : nullptr;
}

// The price label is a child of the upgrade's button, so the button is found on the label's
// parent.
engine::Button* MenuBot::ControlOf(engine::Label* priceLabel) {
  if (priceLabel == nullptr) return nullptr;
  engine::Transform* parent = priceLabel->transform()->parent();
  return parent != nullptr ? parent->gameObject()->GetComponent<engine::Button>() : nullptr;
}

// Reads the number at the start of the text and ignores what follows it. Text that does not start
// with a number, or one too large for int32_t, gives 0.
int32_t MenuBot::ReadNumber(const engine::Label* label) {
  if (label == nullptr) return 0;
  int32_t value = 0;
  const std::string& text = label->text;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  return error == std::errc() ? value : 0;
}

}  // namespace brine
