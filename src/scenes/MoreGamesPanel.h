#pragma once
// The cross-promotion page of "MenuScene": a hidden full-screen panel "MoreGamesPage" drawn and
// tapped above the other menu panels (below the popup), with its title, a close button bound to
// the page's "Hide", the hidden AppButton template (beside the buttons container, never in it),
// and the container "Buttons" that an AppButtonGrid lays out once the page has built its buttons.
// Its panel, with a nearly opaque backdrop, takes the taps that would otherwise reach the main
// menu under it.
// Build() must run inside a scene builder; what it returns stays valid while the scene is loaded.
#include <string>

namespace engine {
class Button;
class GameObject;
class Transform;
}  // namespace engine

namespace brine {

class AppButton;
class AppButtonGrid;
class MoreGamesPage;

class MoreGamesPanel {
 public:
  static constexpr const char* kPageName = "MoreGamesPage";
  // Depth layers the page sits above the other menu panels.
  static constexpr int kLift = 20;

  MoreGamesPage* page = nullptr;
  AppButton* appButtonTemplate = nullptr;
  engine::Transform* buttonsParent = nullptr;
  AppButtonGrid* grid = nullptr;
  engine::Button* closeButton = nullptr;

  static MoreGamesPanel Build(engine::GameObject* uiRoot);
  void Show() const;

 private:
  void BuildTemplate(engine::GameObject* panel);
};

}  // namespace brine
