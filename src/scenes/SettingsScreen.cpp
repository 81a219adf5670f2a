#include "scenes/SettingsScreen.h"

#include <utility>

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/Panel.h"
#include "scenes/MenuUiKit.h"
#include "scenes/MoreGamesPanel.h"

namespace brine {

namespace {

using engine::GameObject;

constexpr engine::Vector2 kStepButtonSize{80.0f, 64.0f};
constexpr engine::Color kBarColor{0.9f, 0.75f, 0.2f, 1.0f};

}  // namespace

void SettingsScreen::BuildRow(GameObject* page, const std::string& name, float y) {
  MenuUiKit::Text(name + "Caption", page, {-420.0f, y}, {220.0f, 50.0f}, name, 34.0f);
  const bool isMusic = name == "Music";
  engine::Button* down =
      MenuUiKit::CaptionedButton(name + "Down", page, {-250.0f, y}, kStepButtonSize, "-");
  down->AddOnClick(panel, isMusic ? SettingsPanel::kMusicDown : SettingsPanel::kEffectsDown);
  // A bare panel rather than a plain object: it is part of the page, not of the world.
  GameObject* bars = MenuUiKit::Add<engine::Panel>(name + "Bars", page, engine::UIAnchor::kCenter,
                                                   {0.0f, y}, {360.0f, 50.0f})
                         ->gameObject();
  for (int i = 1; i <= kBars; ++i) {
    MenuUiKit::Picture("Bar_" + std::to_string(i), bars,
                       {static_cast<float>(i) * 36.0f - 198.0f, 0.0f}, {28.0f, 44.0f}, "Bar",
                       kBarColor);
  }
  engine::Button* up =
      MenuUiKit::CaptionedButton(name + "Up", page, {250.0f, y}, kStepButtonSize, "+");
  up->AddOnClick(panel, isMusic ? SettingsPanel::kMusicUp : SettingsPanel::kEffectsUp);
  // A lone sign reads small at the caption size of a word.
  for (engine::Button* step : {down, up}) {
    if (engine::Transform* caption = step->transform()->Find("Caption")) {
      caption->gameObject()->GetComponent<engine::Label>()->fontSize = 48.0f;
    }
  }
  engine::Label* level =
      MenuUiKit::Text(name + "Level", page, {390.0f, y}, {140.0f, 50.0f}, "", 34.0f);
  if (isMusic) {
    musicDown = down;
    musicUp = up;
    panel->musicLabel = level;
    panel->musicBars = bars->transform();
  } else {
    effectsDown = down;
    effectsUp = up;
    panel->effectsLabel = level;
    panel->effectsBars = bars->transform();
  }
}

SettingsScreen SettingsScreen::Build(GameObject* uiRoot, SettingsPanel::VolumeStore store) {
  SettingsScreen built;
  GameObject* page = MenuUiKit::Screen(kPanelName, uiRoot, 0.0f, "Settings");
  auto* screen = page->GetComponent<engine::Panel>();
  // Over the main menu, its captions must not show through nor its buttons take taps; the same
  // layer as the cross-promotion page, as the two never show at once.
  screen->backdropColor.a = 0.92f;
  screen->isRaycastTarget = true;
  screen->depth += MoreGamesPanel::kLift;
  built.panel = page->AddComponent<SettingsPanel>();
  built.panel->store = std::move(store);
  built.BuildRow(page, "Music", 90.0f);
  built.BuildRow(page, "Effects", -40.0f);
  MenuUiKit::Text("Hint", page, {0.0f, -200.0f}, {1000.0f, 50.0f},
                  "Kept for the next time you play.", 28.0f);
  built.backButton = MenuUiKit::CornerButton("BackButton", page, "Back", "Back");
  built.backButton->AddOnClick(built.panel, SettingsPanel::kHide);
  page->SetActive(false);
  return built;
}

}  // namespace brine
