#pragma once
// The menu bot: plays "MenuScene" the way a player would, by tapping the menu's own buttons, to
// start the run it was asked for. Contract:
// - Lives on its own object in the menu scene and goes with it; reads the screen through the
//   scene's Menu component (its panels, labels and buttons), never through the progress store.
// - Taps only a button that a finger could reach (BotTap) and only when the menu has stood still
//   for kLookSeconds: no panel sliding, no popup (a popup is closed with its own button first).
// - With isWatchingVideo set it first taps the main panel's free-meat button once (a popup that
//   answers, such as no video being ready, is closed like any other). A video that starts is
//   watched to its end, and the meat it paid is read off the menu's meat label.
// - While an ad is on screen (either network's) it taps nothing, as a player could not.
// - With isShopping set it then opens the upgrades panel and buys, cheapest first (strength,
//   speed, stamina on equal prices), every upgrade whose price label is within the meat label,
//   then goes back to the main panel.
// - Then it starts the run: "Wild play"; or "Battles" and the battle's creature kind; or
//   "Adventures" and the adventure's button. An adventure whose button shows the lock is not
//   tapped: the bot gives up, as a player would turn away, with the reason in reason().
// - A button it waits for that cannot be tapped within kGiveUpSeconds also makes it give up.
// - Taps are input through the script it is given (BotTap), so a recording of the session holds
//   them; a tap lands in the next frame, and an upgrade counts as bought once its click did.
// - No randomness: the same menu gets the same taps.
#include <cstdint>
#include <string>

#include "gamedata/Constants.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/math/Vector3.h"

namespace engine {
class Button;
class Label;
class ScriptedInput;
class Transform;
}  // namespace engine

namespace brine {

class Menu;

struct MenuChoice {
  Constants::GameType gameType = Constants::GameType::kGameTypeNormal;
  Constants::EnemyType battleType = Constants::EnemyType::kEnemyNone;
  int32_t adventureNumber = 0;
  bool isShopping = false;
  // Taps the main panel's free-meat button once first, for a rewarded video.
  bool isWatchingVideo = false;
};

class MenuBot : public engine::Component {
 public:
  // Seconds of game time the menu must stand still before a tap: a player's look at a screen.
  static constexpr float kLookSeconds = 0.3f;
  // Seconds of game time to wait for a button before giving up.
  static constexpr float kGiveUpSeconds = 10.0f;

  // Without a script the taps go to the UI directly (tests of the menu alone).
  explicit MenuBot(MenuChoice choice, engine::ScriptedInput* input = nullptr);

  bool hasStartedRun() const { return phase_ == Phase::kStarted; }
  bool hasGivenUp() const { return phase_ == Phase::kGivenUp; }
  const std::string& reason() const { return reason_; }
  // Upgrade buttons that clicked, and what they were ("strength", "speed", "stamina").
  int upgradesBought() const { return upgradesBought_; }
  const std::string& boughtText() const { return boughtText_; }
  bool hasTappedVideo() const { return hasTappedVideo_; }
  // A video played to its end after the tap; the meat label's change over it.
  bool hasWatchedVideo() const { return hasWatchedVideo_; }
  int32_t videoMeat() const { return videoMeat_; }

 protected:
  void Update() override;

 private:
  enum class Phase {
    kWatchingVideo,
    kAfterVideoTap,
    kShopping,
    kLeavingShop,
    kStarting,
    kStarted,
    kGivenUp
  };

  bool IsStill(const Menu& menu);
  void Shop(Menu& menu);
  void StartRun(Menu& menu);
  // Taps the button when it can be tapped (true); gives up once kGiveUpSeconds pass without.
  bool TapOrWait(engine::Button* button, const std::string& what);
  void GiveUp(const std::string& why);

  static bool IsInView(const engine::Transform* panel);
  static engine::Button* ChildButton(engine::Transform* parent, const std::string& name);
  // The upgrade button a price label sits in.
  static engine::Button* ControlOf(engine::Label* priceLabel);
  static int32_t ReadNumber(const engine::Label* label);

  // Counts the upgrade tapped last once its click has landed.
  void SettlePendingUpgrade();

  MenuChoice choice_;
  engine::ScriptedInput* input_;
  Phase phase_;
  // The upgrade tapped last, until its click landed (or did not).
  engine::Ref<engine::Button> pendingUpgrade_;
  int pendingClicksBefore_ = 0;
  std::string pendingStat_;
  std::string reason_;
  // Seconds the menu has stood still, and the panel positions it last saw.
  float stillSeconds_ = 0.0f;
  engine::Vector3 lastPositions_[10];
  float waitingSeconds_ = 0.0f;
  int upgradesBought_ = 0;
  bool hasTappedVideo_ = false;
  bool hasWatchedVideo_ = false;
  bool isVideoSeen_ = false;
  int32_t meatBeforeVideo_ = 0;
  int32_t videoMeat_ = 0;
  std::string boughtText_;
};

}  // namespace brine
