/*
 * Builds family members in code and hands each one to the scene's player. Add makes the root with
 * its body and box, lets WireParts attach the model, clips, sound and home spot, then sets the
 * tuning and appends the member to the player's list. WireParts also serves members made
 * elsewhere. Add writes through scene.player, so the scene must be built first.
 */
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

// Shared by the collider and RestingY, so a change of box height moves the resting height with it.
constexpr float kBoxHalfHeight = 0.75f;

// All three clips loop, the attack included, so none ends by itself; automatic play is turned off
// before the first clip is added.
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

// Half a box above the water surface: 50.53006 + 0.75 = 51.28006.
float GameplayFamily::RestingY() { return GameplayScene::kMinYPos + kBoxHalfHeight; }

GameplayFamily::Member GameplayFamily::Add(GameplayScene& scene, int number, Vector3 position,
                                           Vector3 home) {
  GameObject* object = GameObject::Create("FamilyMember" + std::to_string(number));
  object->transform()->SetPosition(position);
  object->AddComponent<engine::Rigidbody>()->SetMass(1.0f);
  object->AddComponent<engine::BoxCollider>()->SetSize(Vector3(1.5f, 2.0f * kBoxHalfHeight, 3.0f));

  auto* member = object->AddComponent<brine::FamilyMember>();
  // Must come before WireParts, which reads the number for the sound and the home spot's name.
  member->familyNumber = number;
  Member made = WireParts(*member, home);
  // WireParts leaves the renderer out, so it is added here, on the model child that carries the
  // animation.
  made.animation->gameObject()->AddComponent<engine::MeshRenderer>(
      std::make_shared<engine::Mesh>(engine::MeshBuilder::Box(Vector3(1.5f, 1.5f, 3.0f))));
  made.member->speed = kSpeed;
  made.member->terrainModelYPos = 0.4f;
  made.member->waterModelYPos = -0.3f;
  scene.player->familyMembers.push_back(made.member);
  return made;
}

GameplayFamily::Member GameplayFamily::WireParts(brine::FamilyMember& member, Vector3 home) {
  Member made;
  made.member = &member;
  const std::string number = std::to_string(member.familyNumber);
  GameObject* model = GameObject::Create("Model");
  model->transform()->SetParent(member.transform(), false);
  made.animation = AddClips(model);

  auto* speak = member.gameObject()->AddComponent<engine::AudioSource>();
  speak->playOnAwake = false;
  speak->clip = engine::ClipSynth::Bite("speak", 10 + member.familyNumber, 0.5f);

  // Given no parent, so the spot stays where it is when the member swims away.
  made.home = GameObject::Create("Home" + number);
  made.home->transform()->SetPosition(home);

  member.model = model;
  member.homeTransform = made.home->transform();
  member.speakSource = speak;
  return made;
}

}  // namespace brine_test
