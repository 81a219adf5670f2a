#pragma once
// A small headless gameplay scene built in code, for scenario tests of the run, the orca and the
// camera (and of later issues): a water surface collider tagged "Water" at minYPos, a terrain
// patch tagged "Terrain" rising above it, the orca rig (orca with body, collider and model, the
// camera parent with `target` and the main camera carrying the gameplay camera, disabled until
// the run controller enables it), the run controller with its sound facade, weather, spawner
// and click handler, the panels and labels, the stamina bar and a joystick sending to the
// controller. Build() must run inside a scene builder; every pointer stays valid while the
// scene is loaded.
#include <vector>

#include "gamedata/Constants.h"
#include "platform/math/Vector3.h"

namespace engine {
class Button;
class GameObject;
class Joystick;
class Label;
class ProgressBar;
class Sprite;
class Transform;
}  // namespace engine

namespace brine {
class AdventuresPanel;
class BrineCamera;
class BrinePlayer;
class BrineSlider;
class Enemy;
class EffectsHandler;
class EnemyGenerator;
class GameController;
class GameplayClickHandler;
class SoundManager;
}  // namespace brine

namespace brine_test {

struct GameplayScene {
  static constexpr float kMinYPos = 50.53006f;
  // Creatures are searched on this layer.
  static constexpr int kEnemyLayer = 8;

  engine::GameObject* water = nullptr;
  engine::GameObject* terrain = nullptr;
  engine::GameObject* orca = nullptr;
  engine::GameObject* model = nullptr;
  engine::GameObject* cameraParent = nullptr;
  engine::Transform* target = nullptr;
  engine::GameObject* mainCamera = nullptr;

  brine::GameController* controller = nullptr;
  brine::GameplayClickHandler* clickHandler = nullptr;
  brine::SoundManager* soundManager = nullptr;
  brine::EffectsHandler* effects = nullptr;
  brine::EnemyGenerator* enemyGenerator = nullptr;
  brine::BrinePlayer* player = nullptr;
  brine::BrineCamera* camera = nullptr;

  engine::GameObject* loadingPanel = nullptr;
  engine::GameObject* messagePanel = nullptr;
  engine::GameObject* pausePanel = nullptr;
  engine::GameObject* gameOverPanel = nullptr;
  engine::Transform* gameOverSprite = nullptr;
  brine::AdventuresPanel* adventuresPanel = nullptr;
  std::vector<engine::Sprite*> stars;
  engine::Button* playButton = nullptr;
  engine::Button* homeButton = nullptr;
  engine::Button* restartButton = nullptr;
  engine::Label* currencyLabel = nullptr;
  engine::Label* gameOverLabel = nullptr;
  engine::Label* helpLabel = nullptr;
  engine::Label* msgLabel = nullptr;
  engine::GameObject* joystickObject = nullptr;
  engine::Joystick* joystick = nullptr;
  brine::BrineSlider* staminaSlider = nullptr;
  engine::ProgressBar* staminaBar = nullptr;
  std::vector<engine::GameObject*> rainEffects;
  std::vector<engine::GameObject*> snowEffects;

  static GameplayScene Build();
  // A creature on the creature layer with a box collider, a renderer and the parts the scene wires
  // on every creature (GameplayCreatures::WireParts), but no body, model or sounds, for sensing
  // and help tests; call inside a builder or a running scene.
  static brine::Enemy* AddCreature(engine::Vector3 position, brine::Constants::EnemyType type);
};

}  // namespace brine_test
