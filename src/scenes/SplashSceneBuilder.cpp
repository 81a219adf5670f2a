/*
 * Assembles the splash scene from a sky, a UI root holding a backdrop and two labels, and a
 * separate object that carries the Splash component. Build returns pointers to the root, the title
 * and the component; the backdrop and subtitle are reached only through the tree.
 */
#include "scenes/SplashSceneBuilder.h"

#include <memory>

#include "menus/Splash.h"
#include "platform/core/GameObject.h"
#include "platform/math/Color.h"
#include "platform/rendering/Material.h"
#include "platform/rendering/RenderSettings.h"
#include "platform/ui/Label.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/UIRoot.h"
#include "scenes/GameSprites.h"
#include "scenes/SceneObjects.h"

namespace brine {

SplashSceneBuilder SplashSceneBuilder::Build() {
  SplashSceneBuilder scene;
  // Deep sea blue behind the title while the older save is read.
  engine::RenderSettings::SetSkybox(
      std::make_shared<engine::Material>("SplashSky", engine::Color::FromBytes(8, 40, 72)));
  scene.root = SceneObjects::Child("UI", nullptr);
  scene.root->AddComponent<engine::UIRoot>()->spriteAtlas = GameSprites::Atlas();

  engine::GameObject* backdrop = SceneObjects::Child("Backdrop", scene.root);
  auto* fill = backdrop->AddComponent<engine::Sprite>();
  fill->spriteName = "Backdrop";
  fill->anchor = engine::UIAnchor::kStretch;
  fill->size = {};
  // The same colour as the sky material, so no edge shows between the two.
  fill->color = engine::Color::FromBytes(8, 40, 72);

  engine::GameObject* titleObject =
      SceneObjects::Child("Title", scene.root, engine::Vector3(0.0f, 40.0f, 0.0f));
  scene.title = titleObject->AddComponent<engine::Label>();
  scene.title->text = "BRINE";
  scene.title->fontSize = 120.0f;
  scene.title->size = {900.0f, 160.0f};
  scene.title->depth = 1;
  scene.title->anchor = engine::UIAnchor::kCenter;

  // The centres are 120 apart and the half heights add up to 80 + 30 = 110, which leaves 10 units
  // between the title's box and this one.
  engine::GameObject* subtitleObject =
      SceneObjects::Child("Subtitle", scene.root, engine::Vector3(0.0f, -80.0f, 0.0f));
  auto* subtitle = subtitleObject->AddComponent<engine::Label>();
  subtitle->text = "an orca's hunt";
  subtitle->fontSize = 36.0f;
  subtitle->size = {900.0f, 60.0f};
  subtitle->depth = 1;
  subtitle->anchor = engine::UIAnchor::kCenter;

  // A root object of its own, so it does not depend on the UI tree being active.
  scene.splash = SceneObjects::Child("Splash", nullptr)->AddComponent<Splash>();
  return scene;
}

}  // namespace brine
