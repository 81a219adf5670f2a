#pragma once
// Builds "GamePlayScene": the sea world, the orca rig, the family, the spawner with its
// templates, the battle places, the run controller with its click handler, sound facade and
// weather, and the gameplay screen; then hands the run controller every reference it reads.
// Build() must run inside a scene builder; the pointers it returns stay valid while the scene
// is loaded. Object names other code may look up: "Orca", "Main Camera", "GameController",
// "EnemyGenerator", "UI/Joystick", "UI/AttackButton", "UI/CallButton", the boss names of
// BattlePlaces (all six in wild runs and adventures, the battle kind's own in a battle). The
// battle places follow the run settings in Controller (RunSettings::TakeFrom, given the load's).
#include <vector>

#include "scenes/BattlePlaces.h"
#include "scenes/FamilyRig.h"
#include "scenes/FeedbackUi.h"
#include "scenes/GameplayUi.h"
#include "scenes/OrcaRig.h"
#include "scenes/SeaWorld.h"
#include "scenes/SpawnerRig.h"

namespace engine {
class GameObject;
class Radar;
}  // namespace engine

namespace brine {

class EffectsHandler;
class GameController;
class GameplayClickHandler;
class SoundManager;

class GamePlaySceneBuilder {
 public:
  static constexpr const char* kSceneName = "GamePlayScene";

  SeaWorld world;
  OrcaRig orca;
  FamilyRig family;
  SpawnerRig spawner;
  BattlePlaces battle;
  GameplayUi ui;
  FeedbackUi feedback;
  engine::GameObject* controllerObject = nullptr;
  GameController* controller = nullptr;
  GameplayClickHandler* clickHandler = nullptr;
  SoundManager* soundManager = nullptr;
  EffectsHandler* effects = nullptr;
  // On the orca, disabled until the run controller enables it (OrcaRadar).
  engine::Radar* radar = nullptr;
  std::vector<engine::GameObject*> rainEffects;
  std::vector<engine::GameObject*> snowEffects;

  static GamePlaySceneBuilder Build();

 private:
  void BuildRun();
  void BuildWeather();
  void WireController();
};

}  // namespace brine
