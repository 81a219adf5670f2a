#include "scenes/GameplayUi.h"

#include <string>
#include <utility>

#include "gameplay/BattleCounter.h"
#include "gameplay/BrineSlider.h"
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

// A full-screen panel over a dimmed backdrop.
GameObject* AddPanel(const std::string& name, GameObject* parent, bool isShown, int depth) {
  auto* panel = AddWidget<engine::Panel>(name, parent, UIAnchor::kStretch, {}, {});
  panel->depth = depth;
  auto* backdrop =
      AddWidget<engine::Sprite>("Backdrop", panel->gameObject(), UIAnchor::kStretch, {}, {});
  backdrop->spriteName = "Backdrop";
  backdrop->color = engine::Color(0.0f, 0.05f, 0.1f, 0.6f);
  backdrop->depth = depth;
  panel->gameObject()->SetActive(isShown);
  return panel->gameObject();
}

// What each button says on screen: the sprites are plain fills, so the word is the icon.
const char* CaptionOf(const std::string& buttonName) {
  static const std::pair<const char*, const char*> kCaptions[] = {
      {"AttackButton", "Bite"},   {"CallButton", "Help"},     {"CameraButton", "View"},
      {"PauseButton", "II"},      {"ResumeButton", "Resume"}, {"HomeButton", "Home"},
      {"RestartButton", "Again"}, {"UpgradesButton", "Shop"}, {"PlayButton", "Play"}};
  for (const auto& [name, caption] : kCaptions) {
    if (buttonName == name) return caption;
  }
  return "";
}

}  // namespace

engine::Button* GameplayUi::AddButton(const char* name, GameObject* parent, float x, float y,
                                      float size, const char* operation,
                                      GameplayClickHandler* handler) {
  auto* sprite = AddWidget<engine::Sprite>(name, parent, UIAnchor::kNone, {x, y}, {size, size});
  sprite->spriteName = name;
  sprite->depth = 10;
  // Dark and see-through, so the sea stays visible behind the thumb-sized buttons.
  sprite->color = engine::Color(0.05f, 0.2f, 0.3f, 0.75f);
  auto* caption = AddLabel("Caption", sprite->gameObject(), UIAnchor::kStretch, {}, {},
                           CaptionOf(name), size * 0.3f);
  caption->depth = 11;
  caption->isRaycastTarget = false;
  auto* button = sprite->gameObject()->AddComponent<engine::Button>();
  button->AddOnClick(handler, operation);
  buttons.push_back(button);
  return button;
}

void GameplayUi::BuildHud(GameObject* receiver, GameplayClickHandler* handler) {
  // Positions are offsets from the centre of the 1280 × 720 screen unless anchored.
  currencyLabel = AddLabel("CurrencyLabel", root, UIAnchor::kTopLeft, {150.0f, -90.0f},
                           {200.0f, 40.0f}, "0", 32.0f);
  auto* meatIcon = AddWidget<engine::Sprite>("MeatIcon", root, UIAnchor::kTopLeft, {40.0f, -90.0f},
                                             {44.0f, 44.0f});
  meatIcon->spriteName = "Meat";
  // Raw-meat red, the colour the player learns to read as the run's earnings.
  meatIcon->color = engine::Color(0.8f, 0.25f, 0.25f);
  helpLabel =
      AddLabel("HelpLabel", root, UIAnchor::kCenter, {0.0f, 120.0f}, {700.0f, 60.0f}, "", 30.0f);
  helpLabel->gameObject()->SetActive(false);
  msgLabel =
      AddLabel("MsgLabel", root, UIAnchor::kTop, {0.0f, -150.0f}, {800.0f, 90.0f}, "", 34.0f);
  msgLabel->gameObject()->SetActive(false);
  // Top middle, where the eye goes between bites; the caption is the scene's, set per battle.
  battleLabel =
      AddLabel("BattleCounter", root, UIAnchor::kTop, {0.0f, -40.0f}, {520.0f, 50.0f}, "", 34.0f);
  // Above the screen it is drawn on, as the buttons are; the run's panels still cover it.
  battleLabel->depth = 10;
  battleCounter = battleLabel->gameObject()->AddComponent<BattleCounter>();
  battleCounter->label = battleLabel;

  // The stamina bar across the top left; its fill shrinks towards the left edge.
  staminaBar = AddWidget<engine::ProgressBar>("StaminaBar", root, UIAnchor::kTopLeft,
                                              {230.0f, -40.0f}, {400.0f, 28.0f});
  auto* fill = AddWidget<engine::Sprite>("Foreground", staminaBar->gameObject(), UIAnchor::kLeft,
                                         {}, {400.0f, 28.0f});
  fill->spriteName = "StaminaFill";
  fill->pivot = Vector2(0.0f, 0.5f);
  fill->color = engine::Color::FromBytes(80, 200, 90);
  staminaBar->foreground = fill;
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

  // Right thumb: attack biggest and lowest, the family call above it.
  attackButton = AddButton("AttackButton", root, 520.0f, -240.0f, 150.0f, "AttackClicked", handler);
  callButton = AddButton("CallButton", root, 390.0f, -130.0f, 100.0f, "CallClicked", handler);
  cameraButton = AddButton("CameraButton", root, 470.0f, 290.0f, 80.0f, "CameraClicked", handler);
  pauseButton = AddButton("PauseButton", root, 575.0f, 290.0f, 80.0f, "PauseClicked", handler);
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
  AddButton("ResumeButton", pausePanel, -180.0f, -40.0f, 120.0f, "ResumeClicked", handler);
  AddButton("HomeButton", pausePanel, 0.0f, -40.0f, 120.0f, "HomeClicked", handler);
  AddButton("RestartButton", pausePanel, 180.0f, -40.0f, 120.0f, "RestartClicked", handler);

  gameOverPanel = AddPanel("GameOverPanel", root, false, 80);
  gameOverLabel = AddLabel("GameOverLabel", gameOverPanel, UIAnchor::kCenter, {0.0f, 230.0f},
                           {700.0f, 80.0f}, "Game Over", 56.0f);
  // Starts below the screen; the run controller lifts it to gameOverNormalYPos.
  auto* sprite = AddWidget<engine::Sprite>("GameOverSprite", gameOverPanel, UIAnchor::kNone,
                                           {0.0f, -300.0f}, {420.0f, 220.0f});
  sprite->spriteName = "GameOver";
  gameOverSprite = sprite->gameObject()->transform();
  AddButton("HomeButton", gameOverPanel, -180.0f, -200.0f, 120.0f, "HomeClicked", handler);
  AddButton("RestartButton", gameOverPanel, 0.0f, -200.0f, 120.0f, "RestartClicked", handler);
  AddButton("UpgradesButton", gameOverPanel, 180.0f, -200.0f, 120.0f, "UpgradesClicked", handler);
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
    star->spriteName = "Star";
    adventuresPanel->stars.push_back(star);
  }
  adventuresPanel->homeButton =
      AddButton("HomeButton", panel, -180.0f, -200.0f, 120.0f, "HomeClicked", handler);
  adventuresPanel->restartButton =
      AddButton("RestartButton", panel, 0.0f, -200.0f, 120.0f, "RestartClicked", handler);
  adventuresPanel->playButton =
      AddButton("PlayButton", panel, 180.0f, -200.0f, 120.0f, "AdventuresPlayClicked", handler);
  panel->SetActive(false);
}

GameplayUi GameplayUi::Build(GameObject* receiver, GameplayClickHandler* handler) {
  GameplayUi ui;
  ui.root = SceneObjects::Child("UI", nullptr);
  ui.root->AddComponent<engine::UIRoot>();
  ui.BuildHud(receiver, handler);
  ui.BuildPanels(handler);
  ui.BuildAdventuresPanel(handler);
  return ui;
}

}  // namespace brine
