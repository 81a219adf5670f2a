#include "gamesupport/GameplayScene.h"

#include <memory>
#include <string>

#include "camera/BrineCamera.h"
#include "enemies/Enemy.h"
#include "enemies/EnemyGenerator.h"
#include "gameplay/BrineSlider.h"
#include "gameplay/EffectsHandler.h"
#include "gameplay/GameController.h"
#include "gameplay/FocusPause.h"
#include "gameplay/GameplayClickHandler.h"
#include "gameplay/GameplayKeys.h"
#include "gameplay/SoundManager.h"
#include "gamesupport/GameplayCreatures.h"
#include "menus/AdventuresPanel.h"
#include "platform/animation/Animation.h"
#include "platform/animation/AnimationClip.h"
#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/ClipSynth.h"
#include "platform/core/GameObject.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/TerrainCollider.h"
#include "platform/rendering/Camera.h"
#include "platform/rendering/Material.h"
#include "platform/rendering/MeshBuilder.h"
#include "platform/rendering/MeshRenderer.h"
#include "platform/ui/Button.h"
#include "platform/ui/Joystick.h"
#include "platform/ui/Label.h"
#include "platform/ui/Panel.h"
#include "platform/ui/ProgressBar.h"
#include "platform/ui/Sprite.h"
#include "player/BrinePlayer.h"

namespace brine_test {

namespace {

using engine::GameObject;
using engine::Vector3;

// The parent is set before the position, so localPosition counts from the parent. With a null
// parent the object stays at the root of the scene and localPosition is its place in the world.
GameObject* Child(const std::string& name, GameObject* parent, Vector3 localPosition = {}) {
  GameObject* object = GameObject::Create(name);
  if (parent != nullptr) object->transform()->SetParent(parent->transform(), false);
  object->transform()->SetLocalPosition(localPosition);
  return object;
}

// The object is switched off only after the label is attached; the returned pointer serves for
// inactive labels too.
engine::Label* AddLabel(const std::string& name, GameObject* parent, bool isActive) {
  GameObject* object = Child(name, parent);
  auto* label = object->AddComponent<engine::Label>();
  object->SetActive(isActive);
  return label;
}

// The name does double duty as object name and sprite name, so renaming a button changes its
// sprite as well.
engine::Button* AddButton(const std::string& name, GameObject* parent) {
  GameObject* object = Child(name, parent);
  object->AddComponent<engine::Sprite>()->spriteName = name;
  return object->AddComponent<engine::Button>();
}

// Returns the object, not the Panel component, as callers hang children on it and the controller
// holds panels as objects.
GameObject* AddPanel(const std::string& name, GameObject* parent, bool isActive) {
  GameObject* object = Child(name, parent);
  object->AddComponent<engine::Panel>();
  object->SetActive(isActive);
  return object;
}

// Makes the two surfaces the orca can meet. Both heights derive from kMinYPos, so sea and island
// move together if it changes.
void BuildWorld(GameplayScene& scene) {
  // The sea's surface: the top of this box is at minYPos.
  scene.water = Child("Water", nullptr, Vector3(0.0f, GameplayScene::kMinYPos - 5.0f, 0.0f));
  scene.water->SetTag("Water");
  scene.water->AddComponent<engine::BoxCollider>()->SetSize(Vector3(2000.0f, 10.0f, 2000.0f));

  // An island 200 m ahead of the orca, rising 10 m above the sea at its middle.
  scene.terrain = Child("Terrain", nullptr, Vector3(-20.0f, 0.0f, 180.0f));
  scene.terrain->SetTag("Terrain");
  // A 5 by 5 grid lying 10 m under the sea except for its middle sample, index 2 * 5 + 2 = 12,
  // which stands 10 m above it. With samples 10 m apart and the corner at x -20, z 180, that peak
  // is at x 0, z 200.
  std::vector<float> heights(5 * 5, GameplayScene::kMinYPos - 10.0f);
  heights[2 * 5 + 2] = GameplayScene::kMinYPos + 10.0f;
  scene.terrain->AddComponent<engine::TerrainCollider>()->SetHeights(5, 5, heights, 10.0f);
  // Starts switched off, so a scene is open water until something activates the island; the
  // controller gets the same object as its terrain.
  scene.terrain->SetActive(false);
}

void AddModelClips(GameObject* model) {
  auto* animation = model->AddComponent<engine::Animation>();
  const struct {
    const char* name;
    float length;
    engine::WrapMode wrap;
  } clips[] = {
      {"idle", 2.0f, engine::WrapMode::kLoop},          {"walk", 1.0f, engine::WrapMode::kLoop},
      {"run", 0.8f, engine::WrapMode::kLoop},           {"bite1", 0.6f, engine::WrapMode::kOnce},
      {"bite2", 0.7f, engine::WrapMode::kOnce},         {"damage", 0.5f, engine::WrapMode::kOnce},
      {"death", 1.5f, engine::WrapMode::kClampForever},
  };
  for (const auto& clip : clips) {
    animation->AddClip(std::make_shared<engine::AnimationClip>(clip.name, clip.length, clip.wrap));
  }
}

// Makes the orca's root, its model and the camera rig below it. The player component is added once
// the body, the collider and the model exist.
void BuildOrca(GameplayScene& scene) {
  // One metre above the sea is half the height of the 2 m box, so the orca starts with the box's
  // bottom on the water.
  scene.orca = Child("Orca", nullptr, Vector3(0.0f, GameplayScene::kMinYPos + 1.0f, 0.0f));
  scene.orca->SetTag("Player");
  auto* body = scene.orca->AddComponent<engine::Rigidbody>();
  body->SetMass(1.0f);
  scene.orca->AddComponent<engine::BoxCollider>()->SetSize(Vector3(2.0f, 2.0f, 4.0f));

  // The same -0.5 as waterModelYPos below, so the model starts at its height for water; keep the
  // two equal.
  scene.model = Child("Model", scene.orca, Vector3(0.0f, -0.5f, 0.0f));
  AddModelClips(scene.model);

  scene.player = scene.orca->AddComponent<brine::BrinePlayer>();
  // The limits match the 900 given to the controller as maxTerrainXPos and maxTerrainZPos in
  // BuildRun; change them together.
  scene.player->xUpLimit = 900.0f;
  scene.player->xDownLimit = -900.0f;
  scene.player->zUpLimit = 900.0f;
  scene.player->zDownLimit = -900.0f;
  scene.player->sphereRadius = 20.0f;
  scene.player->terrainModelYPos = 0.0f;
  scene.player->waterModelYPos = -0.5f;
  scene.player->model = scene.model;
  // A bit mask, not a layer index: layer 8 becomes 1 << 8 = 256.
  scene.player->enemyLayer = 1 << GameplayScene::kEnemyLayer;
  scene.player->startingClip = engine::ClipSynth::Bite("start", 1, 0.5f);
  scene.player->attackingClip = engine::ClipSynth::Bite("bite", 2);
  scene.player->runningClip = engine::ClipSynth::SwimmingLoop(3);
  scene.player->deathClip = engine::ClipSynth::Bite("death", 4, 0.8f);

  // A child of the orca, so the target and the main camera are carried along when the orca moves.
  scene.cameraParent = Child("CameraParent", scene.orca);
  GameObject* target = Child("target", scene.cameraParent, Vector3(0.0f, 2.0f, 0.0f));
  scene.target = target->transform();
  // Starts far behind and above, at (0, 40, -80), well away from the targetPos of (0, 6, -14) set
  // below.
  scene.mainCamera = Child("Main Camera", scene.cameraParent, Vector3(0.0f, 40.0f, -80.0f));
  scene.mainCamera->SetTag("MainCamera");
  scene.mainCamera->AddComponent<engine::Camera>();
  scene.mainCamera->AddComponent<engine::AudioListener>();
  auto* background = scene.mainCamera->AddComponent<engine::AudioSource>();
  background->loop = true;
  background->playOnAwake = false;
  scene.camera = scene.mainCamera->AddComponent<brine::BrineCamera>();
  // Both fields point at the same child of the camera parent.
  scene.camera->target = scene.target;
  scene.camera->targetTransform = scene.target;
  scene.camera->speed = 1.0f;
  scene.camera->targetPos = Vector3(0.0f, 6.0f, -14.0f);
  scene.camera->targetRotation = Vector3(15.0f, 0.0f, 0.0f);
  scene.camera->topTargetPos = Vector3(0.0f, 30.0f, -5.0f);
  scene.camera->topTargetRotation = Vector3(80.0f, 0.0f, 0.0f);
  // The run controller enables it 0.5 s after the loading panel goes.
  scene.camera->SetEnabled(false);
}

// The panel stays active while its children are added and is switched off at the very end. Its
// widgets are stored both in the scene, for tests, and in the panel component, for the game's
// code.
void BuildAdventuresPanel(GameplayScene& scene, GameObject* ui) {
  GameObject* panel = AddPanel("AdventuresPanel", ui, true);
  scene.adventuresPanel = panel->AddComponent<brine::AdventuresPanel>();
  scene.adventuresPanel->titleLabel = AddLabel("Title", panel, true);
  scene.adventuresPanel->headingLabel = AddLabel("Heading", panel, true);
  scene.adventuresPanel->descriptionLabel = AddLabel("Description", panel, true);
  // Names run from Star1 to Star3, while the lists are indexed from 0.
  for (int i = 0; i < 3; ++i) {
    GameObject* star = Child("Star" + std::to_string(i + 1), panel);
    auto* sprite = star->AddComponent<engine::Sprite>();
    sprite->spriteName = "Star";
    scene.stars.push_back(sprite);
    scene.adventuresPanel->stars.push_back(sprite);
  }
  scene.playButton = AddButton("PlayButton", panel);
  // Big enough to be tapped and clear of the joystick in the middle, as bots tap it like a
  // player; the other buttons are clicked.
  scene.playButton->GetComponent<engine::Sprite>()->size = {120.0f, 120.0f};
  scene.playButton->transform()->SetLocalPosition(Vector3(400.0f, -200.0f, 0.0f));
  scene.homeButton = AddButton("HomeButton", panel);
  scene.restartButton = AddButton("RestartButton", panel);
  scene.adventuresPanel->playButton = scene.playButton;
  scene.adventuresPanel->homeButton = scene.homeButton;
  scene.adventuresPanel->restartButton = scene.restartButton;
  panel->SetActive(false);
}

// Fills the scene's UI pointers, which BuildRun copies into the controller right after. The
// controller's object is passed in because the joystick needs a receiver.
void BuildUi(GameplayScene& scene, GameObject* controllerObject) {
  GameObject* ui = Child("UI", nullptr);
  scene.loadingPanel = AddPanel("LoadingPanel", ui, true);
  scene.messagePanel = AddPanel("MessagePanel", ui, false);
  scene.pausePanel = AddPanel("PausePanel", ui, false);
  scene.gameOverPanel = AddPanel("GameOverPanel", ui, false);
  scene.gameOverLabel = AddLabel("GameOverLabel", scene.gameOverPanel, true);
  scene.gameOverLabel->text = "Game Over";
  GameObject* sprite = Child("GameOverSprite", scene.gameOverPanel, Vector3(7.0f, -300.0f, 2.0f));
  sprite->AddComponent<engine::Sprite>()->spriteName = "GameOver";
  scene.gameOverSprite = sprite->transform();
  BuildAdventuresPanel(scene, ui);
  scene.currencyLabel = AddLabel("CurrencyLabel", ui, true);
  scene.helpLabel = AddLabel("HelpLabel", ui, false);
  scene.msgLabel = AddLabel("MsgLabel", ui, false);

  scene.joystickObject = Child("Joystick", ui);
  scene.joystick = scene.joystickObject->AddComponent<engine::Joystick>();
  // Joystick events go to this object, the one that also carries the controller, click handler and
  // keys.
  scene.joystick->receiver = controllerObject;
  scene.joystick->speed = engine::Vector2(15.0f, 15.0f);
  // Hidden at the start; the controller is handed this object, not the Joystick component, and so
  // can switch it on.
  scene.joystickObject->SetActive(false);

  // The progress bar and the slider sit on the same object, with the fill sprite on a child.
  GameObject* bar = Child("StaminaBar", ui);
  scene.staminaBar = bar->AddComponent<engine::ProgressBar>();
  GameObject* fill = Child("Foreground", bar);
  scene.staminaBar->foreground = fill->AddComponent<engine::Sprite>();
  scene.staminaSlider = bar->AddComponent<brine::BrineSlider>();
}

// Needs scene.player and scene.terrain, so it runs after BuildWorld and BuildOrca. The controller,
// input handlers and sounds share one object.
void BuildRun(GameplayScene& scene) {
  GameObject* controllerObject = Child("GameController", nullptr);
  scene.controller = controllerObject->AddComponent<brine::GameController>();
  scene.clickHandler = controllerObject->AddComponent<brine::GameplayClickHandler>();
  controllerObject->AddComponent<brine::GameplayKeys>();
  controllerObject->AddComponent<brine::FocusPause>();
  scene.soundManager = controllerObject->AddComponent<brine::SoundManager>();
  scene.soundManager->dayBackgroundClip = engine::ClipSynth::Ambience(true, 5, 4.0f);
  scene.soundManager->nightBackgroundClip = engine::ClipSynth::Ambience(false, 6, 4.0f);
  scene.soundManager->battleStartClip = engine::ClipSynth::BattleStartJingle();
  scene.soundManager->winClip = engine::ClipSynth::WinJingle();
  scene.soundManager->loseClip = engine::ClipSynth::LoseJingle();
  scene.soundManager->familyClip = engine::ClipSynth::FamilyFoundJingle();
  scene.soundManager->bossClip = engine::ClipSynth::BossBeatenJingle();

  GameObject* weather = Child("Weather", nullptr);
  scene.effects = weather->AddComponent<brine::EffectsHandler>();
  // Two plain objects of each kind, with no particles, all inactive. Tests read them from the
  // scene's lists and the handler holds the same pointers, so a change of active state shows in
  // both.
  for (int i = 0; i < 2; ++i) {
    GameObject* rain = Child("Rain" + std::to_string(i), weather);
    rain->SetActive(false);
    scene.rainEffects.push_back(rain);
    scene.effects->rainEffects.push_back(rain);
    GameObject* snow = Child("Snow" + std::to_string(i), weather);
    snow->SetActive(false);
    scene.snowEffects.push_back(snow);
    scene.effects->snowEffects.push_back(snow);
  }

  // Gets no templates here; a test that wants creatures spawned passes them with
  // GameplayCreatures::GiveTemplates.
  scene.enemyGenerator = Child("EnemyGenerator", nullptr)->AddComponent<brine::EnemyGenerator>();

  // Must precede the assignments below: they copy pointers, and one copied before BuildUi would
  // stay null.
  BuildUi(scene, controllerObject);
  brine::GameController& run = *scene.controller;
  run.player = scene.player;
  run.enemyGenerator = scene.enemyGenerator;
  run.soundManager = scene.soundManager;
  run.staminaSlider = scene.staminaSlider;
  run.adventuresPanel = scene.adventuresPanel;
  run.pausePanel = scene.pausePanel;
  run.gameOverPanel = scene.gameOverPanel;
  run.messagePanel = scene.messagePanel;
  run.loadingPanel = scene.loadingPanel;
  run.joystick = scene.joystickObject;
  run.currencyLabel = scene.currencyLabel;
  run.gameOverLabel = scene.gameOverLabel;
  run.helpLabel = scene.helpLabel;
  run.msgLabel = scene.msgLabel;
  run.gameOverSpriteTransform = scene.gameOverSprite;
  // Two separate materials, so a test can tell by pointer which sky is in use.
  run.daySkybox = std::make_shared<engine::Material>();
  run.nightSkybox = std::make_shared<engine::Material>();
  run.terrain = scene.terrain;
  run.maxTerrainXPos = 900.0f;
  run.maxTerrainZPos = 900.0f;
  // The same constant that places the top of the water box, so the controller's sea level agrees
  // with the collider.
  run.minYPos = GameplayScene::kMinYPos;
}

}  // namespace

// The order is fixed, as each step reads pointers left by the earlier ones. The struct is returned
// by value and holds plain pointers, so copying it copies no objects and dropping it destroys
// none.
GameplayScene GameplayScene::Build() {
  GameplayScene scene;
  BuildWorld(scene);
  BuildOrca(scene);
  BuildRun(scene);
  return scene;
}

// The creature is not recorded in the scene struct, so the caller keeps the returned pointer. Name
// and tag both come from the type.
brine::Enemy* GameplayScene::AddCreature(Vector3 position, brine::Constants::EnemyType type) {
  GameObject* object = GameObject::Create(brine::Constants::EnemyTag(type));
  object->SetTag(brine::Constants::EnemyTag(type));
  // Without this layer the player's enemyLayer mask would not match the creature.
  object->SetLayer(kEnemyLayer);
  object->transform()->SetPosition(position);
  object->AddComponent<engine::BoxCollider>()->SetSize(Vector3(2.0f, 2.0f, 2.0f));
  object->AddComponent<engine::MeshRenderer>(
      std::make_shared<engine::Mesh>(engine::MeshBuilder::Box(Vector3(2.0f, 2.0f, 2.0f))));
  auto* enemy = object->AddComponent<brine::Enemy>();
  enemy->type = type;
  // Takes the size of the collider and mesh above, so the line-check marker and energy bar fit the
  // body; change all three together.
  GameplayCreatures::WireParts(*enemy, Vector3(2.0f, 2.0f, 2.0f));
  return enemy;
}

}  // namespace brine_test
