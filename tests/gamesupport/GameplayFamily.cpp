#include "gamesupport/GameplayFamily.h"

#include <memory>
#include <string>

#include "family/FamilyMember.h"
#include "gamesupport/GameplayScene.h"
#include "platform/animation/Animation.h"
#include "platform/animation/AnimationClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/ClipSynth.h"
#include "platform/core/GameObject.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/rendering/MeshBuilder.h"
#include "platform/rendering/MeshRenderer.h"
#include "player/BrinePlayer.h"

namespace brine_test {

namespace {

using engine::GameObject;
using engine::Vector3;

constexpr float kBoxHalfHeight = 0.75f;

engine::Animation* AddClips(GameObject* model) {
  auto* animation = model->AddComponent<engine::Animation>();
  animation->playAutomatically = false;
  const std::pair<const char*, float> clips[] = {{"idle", GameplayFamily::kIdleLength},
                                                 {"swim", GameplayFamily::kSwimLength},
                                                 {"attack", GameplayFamily::kAttackLength}};
  for (const auto& [clipName, length] : clips) {
    animation->AddClip(
        std::make_shared<engine::AnimationClip>(clipName, length, engine::WrapMode::kLoop));
  }
  return animation;
}

}  // namespace

float GameplayFamily::RestingY() { return GameplayScene::kMinYPos + kBoxHalfHeight; }

GameplayFamily::Member GameplayFamily::Add(GameplayScene& scene, int number, Vector3 position,
                                           Vector3 home) {
  Member made;
  GameObject* object = GameObject::Create("FamilyMember" + std::to_string(number));
  object->transform()->SetPosition(position);
  object->AddComponent<engine::Rigidbody>()->SetMass(1.0f);
  object->AddComponent<engine::BoxCollider>()->SetSize(Vector3(1.5f, 2.0f * kBoxHalfHeight, 3.0f));

  GameObject* model = GameObject::Create("Model");
  model->transform()->SetParent(object->transform(), false);
  made.animation = AddClips(model);
  model->AddComponent<engine::MeshRenderer>(
      std::make_shared<engine::Mesh>(engine::MeshBuilder::Box(Vector3(1.5f, 1.5f, 3.0f))));

  auto* speak = object->AddComponent<engine::AudioSource>();
  speak->playOnAwake = false;
  speak->clip = engine::ClipSynth::Bite("speak", 10 + number, 0.5f);

  made.home = GameObject::Create("Home" + std::to_string(number));
  made.home->transform()->SetPosition(home);

  made.member = object->AddComponent<brine::FamilyMember>();
  made.member->familyNumber = number;
  made.member->speed = kSpeed;
  made.member->model = model;
  made.member->homeTransform = made.home->transform();
  made.member->speakSource = speak;
  made.member->terrainModelYPos = 0.4f;
  made.member->waterModelYPos = -0.3f;
  scene.player->familyMembers.push_back(made.member);
  return made;
}

}  // namespace brine_test
