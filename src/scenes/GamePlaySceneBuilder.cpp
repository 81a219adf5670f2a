#include "scenes/GamePlaySceneBuilder.h"

#include <string>

#include "enemies/EnemyGenerator.h"
#include "family/FamilyMember.h"
#include "gamedata/Controller.h"
#include "gameplay/BattleCounter.h"
#include "gameplay/BrineSlider.h"
#include "gameplay/EffectsHandler.h"
#include "gameplay/GameController.h"
#include "gameplay/FocusPause.h"
#include "gameplay/GameplayClickHandler.h"
#include "gameplay/GameplayKeys.h"
#include "gameplay/SoundManager.h"
#include "menus/AdventuresPanel.h"
#include "platform/audio/ClipSynth.h"
#include "platform/core/GameObject.h"
#include "platform/math/Matrix4x4.h"
#include "platform/rendering/MeshBuilder.h"
#include "platform/rendering/RenderSettings.h"
#include "player/BrinePlayer.h"
#include "scenes/CreatureTemplates.h"
#include "scenes/SceneObjects.h"

namespace brine {

namespace {

using engine::Color;
using engine::Vector3;

// Streaks in a 60 m box around the camera: rain falls as long thin drops, snow as flakes.
engine::Mesh Precipitation(bool isRain, int seed) {
  engine::Mesh mesh;
  const Vector3 size = isRain ? Vector3(0.03f, 0.8f, 0.03f) : Vector3(0.15f, 0.15f, 0.15f);
  const Color color = isRain ? Color(0.7f, 0.8f, 1.0f, 0.6f) : Color::white;
  engine::Mesh drop = engine::MeshBuilder::Box(size, color);
  for (int i = 0; i < 150; ++i) {
    // A fixed scatter (Weyl sequence): the same every load, no random numbers taken.
    const float a = static_cast<float>((i * 37 + seed * 11) % 101) / 101.0f;
    const float b = static_cast<float>((i * 53 + seed * 7) % 103) / 103.0f;
    const float c = static_cast<float>((i * 71 + seed * 3) % 107) / 107.0f;
    mesh.Append(drop, engine::Matrix4x4::Translate(
                          Vector3((a - 0.5f) * 60.0f, c * 30.0f, (b - 0.5f) * 60.0f)));
  }
  mesh.RecalculateBounds();
  return mesh;
}

}  // namespace

void GamePlaySceneBuilder::BuildRun() {
  controllerObject = SceneObjects::Child("GameController", nullptr);
  controller = controllerObject->AddComponent<GameController>();
  clickHandler = controllerObject->AddComponent<GameplayClickHandler>();
  controllerObject->AddComponent<GameplayKeys>();
  controllerObject->AddComponent<FocusPause>();
  soundManager = controllerObject->AddComponent<SoundManager>();
  soundManager->dayBackgroundClip = engine::ClipSynth::Ambience(true, 21);
  soundManager->nightBackgroundClip = engine::ClipSynth::Ambience(false, 22);
  soundManager->battleStartClip = engine::ClipSynth::BattleStartJingle();
  soundManager->winClip = engine::ClipSynth::WinJingle();
  soundManager->loseClip = engine::ClipSynth::LoseJingle();
  soundManager->familyClip = engine::ClipSynth::FamilyFoundJingle();
  soundManager->bossClip = engine::ClipSynth::BossBeatenJingle();
}

void GamePlaySceneBuilder::BuildWeather() {
  // Weather hangs under the camera parent, so it falls wherever the orca swims.
  engine::GameObject* weather = SceneObjects::Child("Weather", orca.cameraParent);
  effects = weather->AddComponent<EffectsHandler>();
  for (int i = 0; i < 2; ++i) {
    const std::string number = std::to_string(i + 1);
    engine::GameObject* rain =
        SceneObjects::Child("Rain" + number, weather, Vector3(0.0f, 5.0f, 10.0f));
    SceneObjects::AddMesh(rain, Precipitation(true, i), "Rain");
    rain->SetActive(false);
    rainEffects.push_back(rain);
    effects->rainEffects.push_back(rain);
    engine::GameObject* snow =
        SceneObjects::Child("Snow" + number, weather, Vector3(0.0f, 5.0f, 10.0f));
    SceneObjects::AddMesh(snow, Precipitation(false, i), "Snow");
    snow->SetActive(false);
    snowEffects.push_back(snow);
    effects->snowEffects.push_back(snow);
  }
}

void GamePlaySceneBuilder::WireController() {
  GameController& run = *controller;
  run.player = orca.player;
  run.enemyGenerator = spawner.generator;
  run.soundManager = soundManager;
  run.staminaSlider = ui.staminaSlider;
  run.adventuresPanel = ui.adventuresPanel;
  run.pausePanel = ui.pausePanel;
  run.gameOverPanel = ui.gameOverPanel;
  run.messagePanel = ui.messagePanel;
  run.loadingPanel = ui.loadingPanel;
  run.joystick = ui.joystickObject;
  run.currencyLabel = ui.currencyLabel;
  run.gameOverLabel = ui.gameOverLabel;
  run.helpLabel = ui.helpLabel;
  run.msgLabel = ui.msgLabel;
  run.gameOverSpriteTransform = ui.gameOverSprite;
  run.daySkybox = world.daySky;
  run.nightSkybox = world.nightSky;
  run.terrain = world.terrain;
  run.maxTerrainXPos = SeaWorld::kMaxTerrainPos;
  run.maxTerrainZPos = SeaWorld::kMaxTerrainPos;
  run.minYPos = SeaWorld::kMinYPos;
  // Lifts the game-over sprite into the panel's middle.
  run.gameOverNormalYPos = 60.0f;
  // No radar overlay is built yet; the controller skips enabling it.
}

GamePlaySceneBuilder GamePlaySceneBuilder::Build() {
  GamePlaySceneBuilder scene;
  scene.BuildRun();
  scene.world = SeaWorld::Build();
  scene.orca = OrcaRig::Build();
  scene.family = FamilyRig::Build();
  for (const FamilyRig::Member& entry : scene.family.members) {
    scene.orca.player->familyMembers.push_back(entry.member);
  }
  scene.spawner = SpawnerRig::Build();
  // The menu has written the run settings by now: a battle lays out opponents of its kind.
  const Constants::GameType gameType = Controller::GetGameType();
  const Constants::EnemyType battleType = Controller::GetBattleType();
  scene.battle = BattlePlaces::Build(gameType, battleType);
  scene.BuildWeather();
  scene.ui = GameplayUi::Build(scene.controllerObject, scene.clickHandler);
  if (gameType == Constants::GameType::kGameTypeBattles) {
    const bool isKind = !BattlePlaces::BattleLayouts(battleType).empty();
    scene.ui.battleCounter->caption =
        isKind ? CreatureTemplates::ValuesOf(battleType).displayName + " battle" : "Battle";
  }
  scene.WireController();
  // The day sky until the controller chooses.
  engine::RenderSettings::SetSkybox(scene.world.daySky);
  return scene;
}

}  // namespace brine
