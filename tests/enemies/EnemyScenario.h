#pragma once
// Scenario fixture of the creature tests: the gameplay test scene with optional extras built
// into it, a run started in a chosen game type, and creatures placed the way the spawner places
// them (reset, dropped from height 200 at x, z, activated, Init).
#include <functional>
#include <string>

#include "enemies/Enemy.h"
#include "gamedata/Constants.h"
#include "gamesupport/GameplayCreatures.h"
#include "gamesupport/GameplaySceneFixture.h"
#include "platform/core/GameObject.h"
#include "platform/core/SceneManager.h"
#include "platform/math/Vector3.h"
#include "platform/physics/BoxCollider.h"

namespace brine_test {

class EnemyScenario : public GameplaySceneFixture {
 protected:
  void SetUp() override {
    GameplaySceneFixture::SetUp();
    engine::SceneManager::RegisterScene(kGameplaySceneName, [this] {
      scene = GameplayScene::Build();
      if (addToScene) addToScene();
    });
  }

  void StartRun(brine::Constants::GameType type = brine::Constants::GameType::kGameTypeNormal,
                std::function<void()> addition = {}) {
    addToScene = std::move(addition);
    LoadGameplay(type);
    ASSERT_TRUE(StepUntilStarted());
  }

  // A pooled creature put into play at x, z as the spawner does it.
  static brine::Enemy* Place(const CreatureSpec& recipe, float x, float z) {
    brine::Enemy* enemy = GameplayCreatures::Make(recipe, engine::Vector3(x, 0.0f, z));
    PlaceAgain(*enemy, x, z);
    return enemy;
  }

  static void PlaceAgain(brine::Enemy& enemy, float x, float z) {
    enemy.Reset();
    enemy.transform()->SetPosition(engine::Vector3(x, 200.0f, z));
    enemy.gameObject()->SetActive(true);
    enemy.Init();
  }

  // A block of land whose top is height metres above the sea.
  static engine::GameObject* AddLand(float x, float z, float height) {
    engine::GameObject* land = engine::GameObject::Create("Land");
    land->SetTag("Terrain");
    const float top = GameplayScene::kMinYPos + height;
    land->transform()->SetPosition(engine::Vector3(x, top - 10.0f, z));
    land->AddComponent<engine::BoxCollider>()->SetSize(engine::Vector3(30.0f, 20.0f, 30.0f));
    return land;
  }

  bool StepUntil(const std::function<bool()>& done, double maxSeconds = 10.0) {
    const int frames = static_cast<int>(maxSeconds / engine().options().frameSeconds);
    for (int i = 0; i < frames; ++i) {
      if (done()) return true;
      Step();
    }
    return done();
  }

  engine::Vector3 OrcaPosition() const { return scene.orca->transform()->position(); }

  float DistanceToOrca(const brine::Enemy* enemy) const {
    return engine::Vector3::Distance(enemy->transform()->position(), OrcaPosition());
  }

  std::function<void()> addToScene;
};

}  // namespace brine_test
