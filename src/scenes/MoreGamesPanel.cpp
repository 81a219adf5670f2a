#include "scenes/MoreGamesPanel.h"

#include "crosspromo/AppButton.h"
#include "crosspromo/MoreGamesPage.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/Panel.h"
#include "platform/ui/Sprite.h"
#include "scenes/AppButtonGrid.h"
#include "scenes/MenuUiKit.h"

namespace brine {

namespace {

using engine::GameObject;

// Icons are square; the name sits under the icon, inside the grid's cell.
constexpr engine::Vector2 kIconSize{128.0f, 128.0f};
constexpr engine::Vector2 kNameOffset{0.0f, -92.0f};
constexpr engine::Vector2 kNameSize{260.0f, 40.0f};
// The icon sits above its name, so the grid is raised to centre both on the screen.
constexpr float kGridHeight = 24.0f;

}  // namespace

void MoreGamesPanel::BuildTemplate(GameObject* panel) {
  // White, so the icon texture shows in its own colours; the atlas picture stands in for an icon
  // that cannot be read.
  engine::Sprite* icon =
      MenuUiKit::Picture("AppButton", panel, {}, kIconSize, "AppIcon", engine::Color::white);
  GameObject* face = icon->gameObject();
  // Pressing darkens the icon a little; nothing tints its colours otherwise.
  MenuUiKit::ShadeStates(face->AddComponent<engine::Button>(), engine::Color::white);
  engine::Label* appName = MenuUiKit::Text("AppName", face, kNameOffset, kNameSize, "", 28.0f);
  appButtonTemplate = face->AddComponent<AppButton>();
  appButtonTemplate->appNameText = appName;
  face->SetActive(false);
}

MoreGamesPanel MoreGamesPanel::Build(GameObject* uiRoot) {
  MoreGamesPanel built;
  GameObject* panel = MenuUiKit::Screen(kPageName, uiRoot, 0.0f, "More games");
  auto* screen = panel->GetComponent<engine::Panel>();
  // Over the main menu, its captions must not show through nor its buttons take taps.
  screen->backdropColor.a = 0.92f;
  screen->isRaycastTarget = true;
  screen->depth += kLift;
  built.BuildTemplate(panel);
  GameObject* container = SceneObjects::Child("Buttons", panel, {0.0f, kGridHeight, 0.0f});
  built.buttonsParent = container->transform();

  built.page = panel->AddComponent<MoreGamesPage>();
  built.page->appButtonTemplate = built.appButtonTemplate;
  built.page->buttonsParent = built.buttonsParent;
  // Added after the page, so on showing it the page builds its buttons before they are arranged.
  built.grid = panel->AddComponent<AppButtonGrid>();
  built.grid->cells = built.buttonsParent;

  built.closeButton = MenuUiKit::CornerButton("CloseButton", panel, "Close", "Close");
  built.closeButton->AddOnClick(built.page, MoreGamesPage::kHide);

  panel->SetActive(false);
  return built;
}

void MoreGamesPanel::Show() const { page->gameObject()->SetActive(true); }

}  // namespace brine
