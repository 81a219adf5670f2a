#pragma once
// A headless engine with a fresh preference store and a small orca rig: the orca (body with
// frozen rotation and no gravity unless asked, box collider, model child with the seven clips in
// their fixed order, the four sounds) and, when asked, stand-in creatures and family members
// (wired as the scene wires them, but without bodies), a water surface and a registered run
// controller that stays disabled so only its fields are read.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "enemies/Enemy.h"
#include "family/FamilyMember.h"
#include "gamedata/Controller.h"
#include "gameplay/GameController.h"
#include "gamesupport/GameplayCreatures.h"
#include "gamesupport/GameplayFamily.h"
#include "platform/animation/Animation.h"
#include "platform/animation/AnimationClip.h"
#include "platform/audio/ClipSynth.h"
#include "platform/core/Application.h"
#include "platform/core/Log.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/storage/PlayerPrefs.h"
#include "player/BrinePlayer.h"
#include "support/EngineFixture.h"

namespace brine_test {

class OrcaRig : public engine_test::EngineFixture {
 protected:
  static constexpr int kEnemyLayer = 8;
  static constexpr float kIdleLength = 1.0f;
  static constexpr float kBiteOneLength = 0.8f;
  static constexpr float kBiteTwoLength = 0.6f;
  static constexpr float kDamageLength = 0.5f;

  void SetUp() override {
    std::string pattern = (std::filesystem::temp_directory_path() / "brine-orca-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    folder = pattern;
    ConfigureEngine();
    brine::Controller::SetSpeed(15);
    brine::Controller::SetStrength(20);
    engine::Log::ClearCaptured();
  }

  void TearDown() override {
    // The store closes with the engine, before its folder goes.
    EndEngine();
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
  }

  void ConfigureEngine() override {
    engine::Application::SetPersistentDataPath(folder);
    engine::PlayerPrefs::Open(folder);
  }

  // The orca at position, started (one frame stepped) unless the caller builds more first.
  brine::BrinePlayer* MakeOrca(engine::Vector3 position = {0.0f, 60.0f, 0.0f}) {
    engine::GameObject* orca = engine::GameObject::Create("Orca");
    orca->SetTag("Player");
    orca->transform()->SetPosition(position);
    body = orca->AddComponent<engine::Rigidbody>();
    body->SetUseGravity(false);
    body->SetConstraints(engine::RigidbodyConstraints::kFreezeRotation);
    orca->AddComponent<engine::BoxCollider>()->SetSize({2.0f, 2.0f, 4.0f});

    model = engine::GameObject::Create("Model");
    model->transform()->SetParent(orca->transform(), false);
    animation = model->AddComponent<engine::Animation>();
    animation->playAutomatically = false;
    const std::pair<const char*, float> clips[] = {{"idle", kIdleLength},
                                                   {"walk", 1.2f},
                                                   {"run", 0.9f},
                                                   {"bite1", kBiteOneLength},
                                                   {"bite2", kBiteTwoLength},
                                                   {"damage", kDamageLength},
                                                   {"death", 1.5f}};
    for (const auto& [clipName, length] : clips) {
      animation->AddClip(
          std::make_shared<engine::AnimationClip>(clipName, length, engine::WrapMode::kLoop));
    }

    auto* player = orca->AddComponent<brine::BrinePlayer>();
    player->model = model;
    player->xUpLimit = 100.0f;
    player->xDownLimit = -100.0f;
    player->zUpLimit = 100.0f;
    player->zDownLimit = -100.0f;
    player->sphereRadius = 30.0f;
    player->terrainModelYPos = 1.0f;
    player->waterModelYPos = -0.5f;
    player->enemyLayer = 1 << kEnemyLayer;
    player->startingClip = engine::ClipSynth::Bite("start", 1, 0.4f);
    player->attackingClip = engine::ClipSynth::Bite("bite", 2, 0.25f);
    player->runningClip = engine::ClipSynth::SwimmingLoop(3, 1.0f);
    player->deathClip = engine::ClipSynth::Bite("death", 4, 0.7f);
    return player;
  }

  // A creature of 80 health, idle, with a sphere collider on the creature layer and the parts the
  // scene wires on every creature, but no body or model.
  brine::Enemy* MakeEnemy(const std::string& enemyName, engine::Vector3 position) {
    engine::GameObject* object = engine::GameObject::Create(enemyName);
    object->SetLayer(kEnemyLayer);
    object->transform()->SetPosition(position);
    object->AddComponent<engine::SphereCollider>()->SetIsTrigger(true);
    auto* enemy = object->AddComponent<brine::Enemy>();
    enemy->SetState(brine::Constants::EnemyState::kEnemyIdle);
    GameplayCreatures::WireParts(*enemy, engine::Vector3::one);
    return enemy;
  }

  // A family member standing at the origin, its home spot there too, with the parts the scene
  // wires on every member but no body or renderer; unlocked when canHelp.
  brine::FamilyMember* MakeMember(const std::string& memberName, int number, bool canHelp) {
    engine::GameObject* object = engine::GameObject::Create(memberName);
    auto* member = object->AddComponent<brine::FamilyMember>();
    member->familyNumber = number;
    GameplayFamily::WireParts(*member, engine::Vector3::zero);
    if (canHelp) brine::Controller::UnlockFamilyMember(number);
    return member;
  }

  // Registered as the shared run controller; disabled so that only its fields take part.
  brine::GameController* MakeController(brine::BrinePlayer* player) {
    engine::GameObject* object = engine::GameObject::Create("GameController");
    auto* controller = object->AddComponent<brine::GameController>();
    controller->SetEnabled(false);
    controller->player = player;
    return controller;
  }

  engine::GameObject* MakeSurface(const std::string& tag, float top) {
    engine::GameObject* surface = engine::GameObject::Create(tag);
    surface->SetTag(tag);
    surface->transform()->SetPosition({0.0f, top - 0.5f, 0.0f});
    surface->AddComponent<engine::BoxCollider>()->SetSize({400.0f, 1.0f, 400.0f});
    return surface;
  }

  // Builds the rig inside a scene and starts it.
  void Build(const std::function<void()>& builder) {
    LoadScene("OrcaRig", builder);
    Step();
  }

  std::string folder;
  engine::Rigidbody* body = nullptr;
  engine::GameObject* model = nullptr;
  engine::Animation* animation = nullptr;
};

}  // namespace brine_test
