#include "scenes/GameplayUi.h"

#include <string>
#include <utility>

#include "gameplay/BattleCounter.h"
#include "gameplay/BrineSlider.h"
#include "gameplay/DesktopHints.h"
#include "gameplay/GameplayClickHandler.h"
#include "menus/AdventuresPanel.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Joystick.h"
#include "platform/ui/Label.h"
#include "platform/ui/Panel.h"
#include "platform/ui/ProgressBar.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/UIRoot.h"
#include "scenes/GameSprites.h"
#include "scenes/MenuUiKit.h"
#include "scenes/SceneObjects.h"

namespace brine {

namespace {

using engine::GameObject;
using engine::UIAnchor;
using engine::Vector2;
using engine::Vector3;

template <class W>
W* AddWidget(const std::string& name, GameObject* parent, UIAnchor anchor, Vector2 position,
             Vector2 size) {
  GameObject* object = SceneObjects::Child(name, parent, Vector3(position.x, position.y, 0.0f));
  W* widget = object->AddComponent<W>();
  widget->anchor = anchor;
  widget->size = size;
  return widget;
}

engine::Label* AddLabel(const std::string& name, GameObject* parent, UIAnchor anchor,
                        Vector2 position, Vector2 size, const std::string& text, float fontSize) {
  auto* label = AddWidget<engine::Label>(name, parent, anchor, position, size);
  label->text = text;
  label->fontSize = fontSize;
  return label;
}

// A full-screen panel over its dimming backdrop; depth orders it among the screen's other parts.
GameObject* AddPanel(const std::string& name, GameObject* parent, bool isShown, int depth) {
  auto* panel = AddWidget<engine::Panel>(name, parent, UIAnchor::kStretch, {}, {});
  panel->depth = depth;
  panel->backdropColor = engine::Color(0.0f, 0.05f, 0.1f, 0.6f);
  panel->gameObject()->SetActive(isShown);
  return panel->gameObject();
}

struct ButtonLook {
  const char* name;
  const char* icon;
  // Empty: the icon alone says it.
  const char* caption;
};

// What each button shows: the thumb-sized controls of the run carry only their icon, the panels'
// buttons a caption under it as well.
const ButtonLook* LookOf(const std::string& buttonName) {
  static const ButtonLook kLooks[] = {
      {"AttackButton", "Bite", ""},        {"CallButton", "Help", ""},
      {"CameraButton", "View", ""},        {"PauseButton", "Pause", ""},
      {"ResumeButton", "Play", "Resume"},  {"HomeButton", "Home", "Home"},
      {"RestartButton", "Retry", "Again"}, {"UpgradesButton", "Shop", "Shop"},
      {"PlayButton", "Play", "Play"}};
  for (const ButtonLook& look : kLooks) {
    if (buttonName == look.name) return &look;
  }
  return nullptr;
}

}  // namespace

engine::Button* GameplayUi::AddButton(const char* name, GameObject* parent, UIAnchor anchor,
                                      float x, float y, float size, const char* operation,
                                      GameplayClickHandler* handler) {
  const ButtonLook* look = LookOf(name);
  const bool hasCaption = look && look->caption[0] != '\0';
  auto* sprite = AddWidget<engine::Sprite>(name, parent, anchor, {x, y}, {size, size});
  // The run's own controls are round; the panels' buttons are rounded squares.
  sprite->spriteName = hasCaption ? "Button" : "Round";
  sprite->depth = 10;
  // The run's controls dark and see-through, so the sea stays visible behind the thumb; the
  // panels' buttons brighter, to stand out on the dimmed screen.
  sprite->color = hasCaption ? engine::Color::FromBytes(42, 157, 143, 240)
                             : engine::Color(0.05f, 0.25f, 0.36f, 0.8f);
  if (look) {
    const float iconSize = size * (hasCaption ? 0.5f : 0.58f);
    auto* icon =
        AddWidget<engine::Sprite>("Icon", sprite->gameObject(), UIAnchor::kNone,
                                  {0.0f, hasCaption ? size * 0.1f : 0.0f}, {iconSize, iconSize});
    icon->spriteName = look->icon;
  }
  if (hasCaption) {
    AddLabel("Caption", sprite->gameObject(), UIAnchor::kBottom, {0.0f, size * 0.14f},
             {size, size * 0.22f}, look->caption, size * 0.2f);
  }
  auto* button = sprite->gameObject()->AddComponent<engine::Button>();
  MenuUiKit::ShadeStates(button, sprite->color);
  button->AddOnClick(handler, operation);
  buttons.push_back(button);
  return button;
}

void GameplayUi::BuildHud(GameObject* receiver, GameplayClickHandler* handler) {
  // Each part hangs from the edge or corner of the window it belongs to, so the middle stays the
  // sea's whatever the window's shape; offsets are in units of the 1280 × 720 design.
  currencyLabel = AddLabel("CurrencyLabel", root, UIAnchor::kTopLeft, {180.0f, -90.0f},
                           {200.0f, 40.0f}, "0", 32.0f);
  // Read from the icon rightwards, however many digits the count grows to.
  currencyLabel->alignment = engine::TextAlignment::kLeft;
  auto* meatIcon = AddWidget<engine::Sprite>("MeatIcon", root, UIAnchor::kTopLeft, {40.0f, -90.0f},
                                             {44.0f, 44.0f});
  meatIcon->spriteName = "Meat";
  helpLabel =
      AddLabel("HelpLabel", root, UIAnchor::kCenter, {0.0f, 120.0f}, {700.0f, 60.0f}, "", 30.0f);
  helpLabel->gameObject()->SetActive(false);
  msgLabel =
      AddLabel("MsgLabel", root, UIAnchor::kTop, {0.0f, -160.0f}, {800.0f, 90.0f}, "", 34.0f);
  msgLabel->gameObject()->SetActive(false);
  // Top middle, where the eye goes between bites; the caption is the scene's, set per battle.
  battleLabel =
      AddLabel("BattleCounter", root, UIAnchor::kTop, {0.0f, -40.0f}, {400.0f, 50.0f}, "", 34.0f);
  // Above the screen it is drawn on, as the buttons are; the run's panels still cover it.
  battleLabel->depth = 10;
  battleCounter = battleLabel->gameObject()->AddComponent<BattleCounter>();
  battleCounter->label = battleLabel;

  // The stamina bar across the top left; its fill shrinks towards the left edge.
  staminaBar = AddWidget<engine::ProgressBar>("StaminaBar", root, UIAnchor::kTopLeft,
                                              {230.0f, -40.0f}, {400.0f, 28.0f});
  auto* fill = AddWidget<engine::Sprite>("Foreground", staminaBar->gameObject(), UIAnchor::kLeft,
                                         {}, {400.0f, 28.0f});
  fill->spriteName = "Bar";
  fill->pivot = Vector2(0.0f, 0.5f);
  fill->color = engine::Color::FromBytes(80, 200, 90);
  staminaBar->foreground = fill;
  // The bar's own colour is the empty track behind the fill.
  staminaBar->color = engine::Color(0.0f, 0.1f, 0.16f, 0.7f);
  staminaSlider = staminaBar->gameObject()->AddComponent<BrineSlider>();
  staminaSlider->slider = staminaBar;

  // Bottom left, within a thumb's reach; shown when the loading panel goes.
  joystick = AddWidget<engine::Joystick>("Joystick", root, UIAnchor::kBottomLeft, {180.0f, 180.0f},
                                         {260.0f, 260.0f});
  joystickObject = joystick->gameObject();
  joystick->receiver = receiver;
  // Full deflection: 100 turns the orca at 60°/s and 15 swims at 10 m/s at the starting speed
  // stat.
  joystick->speed = Vector2(100.0f, 15.0f);
  joystick->deadZone = 0.1f;
  joystickObject->SetActive(false);

  // Right thumb: attack biggest and lowest, the family call above it; camera and pause in the
  // top right corner, above the radar.
  attackButton = AddButton("AttackButton", root, UIAnchor::kBottomRight, -120.0f, 120.0f, 150.0f,
                           GameplayClickHandler::kAttackClicked, handler);
  callButton = AddButton("CallButton", root, UIAnchor::kBottomRight, -250.0f, 230.0f, 100.0f,
                         GameplayClickHandler::kCallClicked, handler);
  cameraButton = AddButton("CameraButton", root, UIAnchor::kTopRight, -166.0f, -70.0f, 88.0f,
                           GameplayClickHandler::kCameraClicked, handler);
  pauseButton = AddButton("PauseButton", root, UIAnchor::kTopRight, -62.0f, -70.0f, 88.0f,
                          GameplayClickHandler::kPauseClicked, handler);
  BuildDesktopHints();
}

// The keys beside their buttons and the controls low in the middle, below the orca where the eye
// rests; DesktopHints shows them on desktops only.
void GameplayUi::BuildDesktopHints() {
  desktopHints = root->AddComponent<DesktopHints>();
  const std::pair<engine::Button*, const char*> keys[] = {
      {attackButton, "Space"}, {callButton, "H"}, {cameraButton, "C"}, {pauseButton, "P"}};
  for (const auto& [button, key] : keys) {
    const float size = button->GetComponent<engine::Sprite>()->size.x;
    // Under the thumb buttons; over the top row, whose underside the radar takes.
    const bool isTopRow = button == cameraButton || button == pauseButton;
    const Vector2 at(0.0f, (isTopRow ? 0.62f : -0.62f) * size);
    engine::Label* caption =
        AddLabel("KeyHint", button->gameObject(), UIAnchor::kNone, at, {size, 26.0f}, key, 24.0f);
    desktopHints->keyCaptions.push_back(caption->gameObject());
  }
  // Between the stick and the thumb buttons, low, where it covers neither.
  engine::Label* hint = AddLabel(
      "ControlsHint", root, UIAnchor::kBottom, {0.0f, 70.0f}, {640.0f, 70.0f},
      "W A S D or arrows: swim   Space: bite\nH: family   C: view   P: pause   Esc: menu", 24.0f);
  hint->depth = 10;
  hint->gameObject()->SetActive(false);
  desktopHints->controlsHint = hint->gameObject();
}

void GameplayUi::BuildPanels(GameplayClickHandler* handler) {
  loadingPanel = AddPanel("LoadingPanel", root, true, 100);
  AddLabel("LoadingLabel", loadingPanel, UIAnchor::kCenter, {}, {600.0f, 80.0f}, "Loading...",
           48.0f);
  messagePanel = AddPanel("MessagePanel", root, false, 90);
  AddLabel("MessageLabel", messagePanel, UIAnchor::kCenter, {}, {900.0f, 160.0f},
           "Steer with the stick, bite with the button.\nHunt before your stamina runs out!",
           34.0f);

  pausePanel = AddPanel("PausePanel", root, false, 80);
  AddLabel("PausedLabel", pausePanel, UIAnchor::kCenter, {0.0f, 150.0f}, {500.0f, 80.0f}, "Paused",
           56.0f);
  AddButton("ResumeButton", pausePanel, UIAnchor::kCenter, -180.0f, -40.0f, 120.0f,
            GameplayClickHandler::kResumeClicked, handler);
  AddButton("HomeButton", pausePanel, UIAnchor::kCenter, 0.0f, -40.0f, 120.0f,
            GameplayClickHandler::kHomeClicked, handler);
  AddButton("RestartButton", pausePanel, UIAnchor::kCenter, 180.0f, -40.0f, 120.0f,
            GameplayClickHandler::kRestartClicked, handler);

  gameOverPanel = AddPanel("GameOverPanel", root, false, 80);
  gameOverLabel = AddLabel("GameOverLabel", gameOverPanel, UIAnchor::kCenter, {0.0f, 230.0f},
                           {700.0f, 80.0f}, "Game Over", 56.0f);
  // Starts below the screen; the run controller lifts it to gameOverNormalYPos.
  auto* sprite = AddWidget<engine::Sprite>("GameOverSprite", gameOverPanel, UIAnchor::kNone,
                                           {0.0f, -300.0f}, {420.0f, 220.0f});
  sprite->spriteName = "GameOver";
  gameOverSprite = sprite->gameObject()->transform();
  AddButton("HomeButton", gameOverPanel, UIAnchor::kCenter, -180.0f, -200.0f, 120.0f,
            GameplayClickHandler::kHomeClicked, handler);
  AddButton("RestartButton", gameOverPanel, UIAnchor::kCenter, 0.0f, -200.0f, 120.0f,
            GameplayClickHandler::kRestartClicked, handler);
  AddButton("UpgradesButton", gameOverPanel, UIAnchor::kCenter, 180.0f, -200.0f, 120.0f,
            GameplayClickHandler::kUpgradesClicked, handler);
}

void GameplayUi::BuildAdventuresPanel(GameplayClickHandler* handler) {
  GameObject* panel = AddPanel("AdventuresPanel", root, true, 85);
  adventuresPanel = panel->AddComponent<AdventuresPanel>();
  adventuresPanel->titleLabel =
      AddLabel("Title", panel, UIAnchor::kCenter, {0.0f, 240.0f}, {800.0f, 70.0f}, "", 52.0f);
  adventuresPanel->headingLabel =
      AddLabel("Heading", panel, UIAnchor::kCenter, {0.0f, 160.0f}, {800.0f, 50.0f}, "", 36.0f);
  adventuresPanel->descriptionLabel =
      AddLabel("Description", panel, UIAnchor::kCenter, {0.0f, 60.0f}, {900.0f, 120.0f}, "", 28.0f);
  for (int i = 0; i < 3; ++i) {
    auto* star =
        AddWidget<engine::Sprite>("Star" + std::to_string(i + 1), panel, UIAnchor::kCenter,
                                  {static_cast<float>(i - 1) * 110.0f, -60.0f}, {90.0f, 90.0f});
    // The panel's stars lose their fill by gaining the "_Background" suffix (AdventuresPanel).
    star->spriteName = "Star";
    adventuresPanel->stars.push_back(star);
  }
  adventuresPanel->homeButton = AddButton("HomeButton", panel, UIAnchor::kCenter, -180.0f, -200.0f,
                                          120.0f, GameplayClickHandler::kHomeClicked, handler);
  adventuresPanel->restartButton =
      AddButton("RestartButton", panel, UIAnchor::kCenter, 0.0f, -200.0f, 120.0f,
                GameplayClickHandler::kRestartClicked, handler);
  adventuresPanel->playButton =
      AddButton("PlayButton", panel, UIAnchor::kCenter, 180.0f, -200.0f, 120.0f,
                GameplayClickHandler::kAdventuresPlayClicked, handler);
  panel->SetActive(false);
}

GameplayUi GameplayUi::Build(GameObject* receiver, GameplayClickHandler* handler) {
  GameplayUi ui;
  ui.root = SceneObjects::Child("UI", nullptr);
  ui.root->AddComponent<engine::UIRoot>()->spriteAtlas = GameSprites::Atlas();
  ui.BuildHud(receiver, handler);
  ui.BuildPanels(handler);
  ui.BuildAdventuresPanel(handler);
  return ui;
}

}  // namespace brine
