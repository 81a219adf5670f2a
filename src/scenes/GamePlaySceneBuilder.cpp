/*
 * Assembles the whole gameplay scene in one pass, with a single builder value collecting a pointer
 * to each part as it is made. The run controller's object comes first because the screen and the
 * feedback are built against it, yet its references stay unset until the world, orca, spawner,
 * radar and screen exist. Wiring then copies those pointers into the controller, and the feedback
 * listeners register last. The order of the steps is therefore a chain of dependencies, and moving
 * one can hand a later step a null pointer.
 */
#include "scenes/GamePlaySceneBuilder.h"

#include <string>

#include "enemies/EnemyGenerator.h"
#include "family/FamilyMember.h"
#include "gamedata/Controller.h"
#include "gameplay/BattleCounter.h"
#include "gameplay/BrineSlider.h"
#include "gameplay/EffectsHandler.h"
#include "gameplay/FocusPause.h"
#include "gameplay/GameController.h"
#include "gameplay/GameplayClickHandler.h"
#include "gameplay/GameplayKeys.h"
#include "gameplay/SkyBackgroundSound.h"
#include "gameplay/SoundManager.h"
#include "menus/AdventuresPanel.h"
#include "platform/audio/ClipSynth.h"
#include "platform/core/GameObject.h"
#include "platform/rendering/ParticleSystem.h"
#include "platform/rendering/RenderSettings.h"
#include "platform/ui/Radar.h"
#include "platform/ui/UIRoot.h"
#include "player/BrinePlayer.h"
#include "scenes/CreatureTemplates.h"
#include "scenes/OrcaRadar.h"
#include "scenes/SceneObjects.h"
#include "scenes/SceneSounds.h"

namespace brine {

namespace {

using engine::Color;
using engine::Vector3;

// Falls through a box 60 m across and 30 m high that follows the camera rig, its bottom on the
// sea: rain as quick thin streaks slanted by a light wind, snow as slow drifting flakes.
void MakePrecipitation(engine::GameObject* object, bool isRain, int number) {
  auto* weather = object->AddComponent<engine::ParticleSystem>();
  weather->boxSize = Vector3(60.0f, 30.0f, 60.0f);
  // Gives each emitter its own seed: rain 0 and 1 get 100 and 101, snow 0 and 1 get 200 and 201.
  weather->seed = static_cast<uint32_t>((isRain ? 100 : 200) + number);
  if (isRain) {
    weather->maxParticles = 1400;
    // At 16 m/s a drop crosses the 30 m box in about 1.9 seconds; a flake at 1.6 m/s takes nearly
    // 19.
    weather->velocity = Vector3(1.5f, -16.0f, 0.8f);
    weather->velocityJitter = Vector3(0.3f, 2.0f, 0.3f);
    weather->shape = engine::ParticleShape::kStreak;
    weather->streakSeconds = 0.04f;
    weather->startSize = weather->endSize = 0.035f;
    weather->color = Color(0.78f, 0.85f, 0.98f, 0.6f);
  } else {
    weather->maxParticles = 1200;
    weather->velocity = Vector3(0.3f, -1.6f, 0.2f);
    weather->velocityJitter = Vector3(0.3f, 0.4f, 0.3f);
    weather->swayAmplitude = 0.6f;
    weather->swayFrequency = 0.3f;
    weather->shape = engine::ParticleShape::kBillboard;
    weather->startSize = weather->endSize = 0.15f;
    weather->color = Color(1.0f, 1.0f, 1.0f, 0.9f);
  }
}

}  // namespace

// Needs nothing from the other steps, so it can run first. It leaves the controller's own
// references to WireController.
void GamePlaySceneBuilder::BuildRun() {
  controllerObject = SceneObjects::Child("GameController", nullptr);
  controller = controllerObject->AddComponent<GameController>();
  clickHandler = controllerObject->AddComponent<GameplayClickHandler>();
  controllerObject->AddComponent<GameplayKeys>();
  controllerObject->AddComponent<FocusPause>();
  soundManager = controllerObject->AddComponent<SoundManager>();
  // The camera's background source plays at full volume, so the loops carry their level.
  const float bed = SceneSounds::kMusicPeakDb;
  soundManager->dayBackgroundClip = SceneSounds::Fit(engine::ClipSynth::Ambience(true, 21), 1, bed);
  soundManager->nightBackgroundClip =
      SceneSounds::Fit(engine::ClipSynth::Ambience(false, 22), 1, bed);
  const float jingle = SceneSounds::kEffectsPeakDb;
  const float volume = SoundManager::kTempSourceVolume;
  // The jingles are fitted for the volume of the temporary source, not for full volume as the
  // loops above are. Passing 1 here would fit them for the wrong playback level.
  auto fit = [&](const engine::AudioClipPtr& clip) {
    return SceneSounds::Fit(clip, volume, jingle);
  };
  soundManager->battleStartClip = fit(engine::ClipSynth::BattleStartJingle());
  soundManager->winClip = fit(engine::ClipSynth::WinJingle());
  soundManager->loseClip = fit(engine::ClipSynth::LoseJingle());
  soundManager->familyClip = fit(engine::ClipSynth::FamilyFoundJingle());
  soundManager->bossClip = fit(engine::ClipSynth::BossBeatenJingle());
}

// Needs orca.cameraParent, so the orca rig must be built before this runs.
void GamePlaySceneBuilder::BuildWeather() {
  // Weather hangs under the camera parent, so it falls wherever the orca swims; its particles
  // keep to the world, so the camera moves through them.
  engine::GameObject* weather = SceneObjects::Child("Weather", orca.cameraParent);
  effects = weather->AddComponent<EffectsHandler>();
  for (int i = 0; i < 2; ++i) {
    const std::string number = std::to_string(i + 1);
    // A height of 15 is half the box's 30, which puts its bottom at the camera parent's own
    // height. The 10 forward shifts the 60 m depth to run from 20 behind to 40 ahead.
    engine::GameObject* rain =
        SceneObjects::Child("Rain" + number, weather, Vector3(0.0f, 15.0f, 10.0f));
    MakePrecipitation(rain, true, i);
    // Both kinds start inactive, so the scene opens dry. The builder and the effects handler hold
    // the same objects at the same index.
    rain->SetActive(false);
    rainEffects.push_back(rain);
    effects->rainEffects.push_back(rain);
    engine::GameObject* snow =
        SceneObjects::Child("Snow" + number, weather, Vector3(0.0f, 15.0f, 10.0f));
    MakePrecipitation(snow, false, i);
    snow->SetActive(false);
    snowEffects.push_back(snow);
    effects->snowEffects.push_back(snow);
  }
}

// Copies pointers as they stand now, so a builder member changed after this call doesn't reach the
// controller. The family isn't passed here, as Build gives its members straight to the player.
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
  // The header only forward declares Radar, so this cast to its base needs the full type from the
  // Radar.h include.
  run.radar = static_cast<engine::Component*>(radar);
  // The sea is heard from the first frame, day or night as the sky shows.
  auto* ambience = controllerObject->AddComponent<SkyBackgroundSound>();
  ambience->soundManager = soundManager;
  // The same night sky the controller holds, so both mean the same sky by night.
  ambience->nightSkybox = world.nightSky;
}

GamePlaySceneBuilder GamePlaySceneBuilder::Build() {
  GamePlaySceneBuilder scene;
  scene.BuildRun();
  scene.world = SeaWorld::Build();
  scene.orca = OrcaRig::Build();
  scene.family = FamilyRig::Build();
  // Members are added in the order FamilyRig built them, which is the order the orca calls them:
  // left, forward, right, back. Sorting or skipping entries would change who answers which call.
  for (const FamilyRig::Member& entry : scene.family.members) {
    scene.orca.player->familyMembers.push_back(entry.member);
  }
  scene.spawner = SpawnerRig::Build();
  // The load's run settings are in Controller by now: a battle lays out opponents of its kind.
  const Constants::GameType gameType = Controller::GetGameType();
  const Constants::EnemyType battleType = Controller::GetBattleType();
  scene.battle = BattlePlaces::Build(gameType, battleType);
  scene.BuildWeather();
  // Outside battles the radar gets kEnemyNone, whatever battle kind the settings still hold.
  scene.radar = OrcaRadar::Build(scene.orca.orca,
                                 gameType == Constants::GameType::kGameTypeBattles
                                     ? battleType
                                     : Constants::EnemyType::kEnemyNone);
  scene.ui = GameplayUi::Build(scene.controllerObject, scene.clickHandler);
  // Runs once the screen's buttons exist. The feedback built later recolours a button but adds
  // none, so it needs no second pass.
  SceneSounds::AddButtonClicks(scene.ui.root->GetComponent<engine::UIRoot>());
  if (gameType == Constants::GameType::kGameTypeBattles) {
    // A kind without battle layouts gets the plain caption, and ValuesOf is then not called for
    // it.
    const bool isKind = !BattlePlaces::BattleLayouts(battleType).empty();
    scene.ui.battleCounter->caption =
        isKind ? CreatureTemplates::ValuesOf(battleType).displayName + " battle" : "Battle";
  }
  scene.WireController();
  // Feedback reads the stamina bar, currency label and panels from the screen, the main camera and
  // player from the orca rig, and registers its listeners on the controller, so all three must be
  // complete.
  scene.feedback = FeedbackUi::Build(scene.ui, scene.orca, *scene.controller);
  // The day sky until the controller chooses.
  engine::RenderSettings::SetSkybox(scene.world.daySky);
  return scene;
}

}  // namespace brine
