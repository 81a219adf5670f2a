#pragma once
// The gameplay screen on the 1280 × 720 design resolution, anchored to the window's edges so it
// fits portrait, small and 4K windows alike: the loading, message, pause and
// game-over panels, the adventure panel, the meat, help and achievement labels, the stamina
// bar (BrineSlider on a progress bar), the on-screen joystick sending to the run controller's
// object, and the buttons bound by name to GameplayClickHandler (attack, family call, camera,
// pause, resume, home, restart, upgrades, adventure play). Panels and the joystick start the way
// the run controller expects: only the loading panel shown.
// The battle counter (BattleCounter) at the top shows itself in battles only; the key captions
// and the controls line (DesktopHints) on desktops only.
#include <vector>

namespace engine {
enum class UIAnchor;
class Button;
class GameObject;
class Joystick;
class Label;
class ProgressBar;
class Sprite;
class Transform;
}  // namespace engine

namespace brine {

class AdventuresPanel;
class BattleCounter;
class DesktopHints;
class BrineSlider;
class GameplayClickHandler;

class GameplayUi {
 public:
  engine::GameObject* root = nullptr;
  engine::GameObject* loadingPanel = nullptr;
  engine::GameObject* messagePanel = nullptr;
  engine::GameObject* pausePanel = nullptr;
  engine::GameObject* gameOverPanel = nullptr;
  engine::Transform* gameOverSprite = nullptr;
  AdventuresPanel* adventuresPanel = nullptr;
  engine::Label* currencyLabel = nullptr;
  engine::Label* gameOverLabel = nullptr;
  engine::Label* helpLabel = nullptr;
  engine::Label* msgLabel = nullptr;
  // The battle's kind and kills out of the three that win; hidden outside battles.
  engine::Label* battleLabel = nullptr;
  BattleCounter* battleCounter = nullptr;
  engine::GameObject* joystickObject = nullptr;
  engine::Joystick* joystick = nullptr;
  engine::ProgressBar* staminaBar = nullptr;
  BrineSlider* staminaSlider = nullptr;
  engine::Button* attackButton = nullptr;
  engine::Button* callButton = nullptr;
  engine::Button* cameraButton = nullptr;
  engine::Button* pauseButton = nullptr;
  // Key captions beside the run's buttons and the controls line, desktop only.
  DesktopHints* desktopHints = nullptr;
  // Every button of the screen, for tests that check their bindings.
  std::vector<engine::Button*> buttons;

  // receiver gets the joystick's messages; handler's operations are bound to the buttons.
  static GameplayUi Build(engine::GameObject* receiver, GameplayClickHandler* handler);

 private:
  // (x, y) offsets the button's centre from its anchor on the parent.
  engine::Button* AddButton(const char* name, engine::GameObject* parent, engine::UIAnchor anchor,
                            float x, float y, float size, const char* operation,
                            GameplayClickHandler* handler);
  void BuildHud(engine::GameObject* receiver, GameplayClickHandler* handler);
  void BuildDesktopHints();
  void BuildPanels(GameplayClickHandler* handler);
  void BuildAdventuresPanel(GameplayClickHandler* handler);
};

}  // namespace brine
