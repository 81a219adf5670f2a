#include "gamesupport/GameplayCreatures.h"

#include <memory>

#include "enemies/Enemy.h"
#include "enemies/EnemyGenerator.h"
#include "enemies/EnemyRenderer.h"
#include "enemies/EnergyBar.h"
#include "platform/animation/Animation.h"
#include "platform/animation/AnimationClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/ClipSynth.h"
#include "platform/core/GameObject.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/rendering/MeshBuilder.h"
#include "platform/rendering/MeshRenderer.h"

namespace brine_test {

namespace {

using engine::GameObject;
using engine::Vector3;
using EnemyType = brine::Constants::EnemyType;

constexpr int kCreatureLayer = 8;

GameObject* Child(const std::string& name, GameObject* parent, Vector3 localPosition = {}) {
  GameObject* object = GameObject::Create(name);
  object->transform()->SetParent(parent->transform(), false);
  object->transform()->SetLocalPosition(localPosition);
  return object;
}

void AddClip(engine::Animation& animation, const char* name, float length, engine::WrapMode wrap) {
  if (length <= 0.0f) return;
  animation.AddClip(std::make_shared<engine::AnimationClip>(name, length, wrap));
}

engine::AudioSource* AddSound(GameObject* object, const std::string& name, uint32_t seed) {
  auto* source = object->AddComponent<engine::AudioSource>();
  source->clip = engine::ClipSynth::Bite(name, seed, 0.3f);
  source->playOnAwake = false;
  return source;
}

void SetFields(brine::Enemy& enemy, const CreatureSpec& spec) {
  enemy.type = spec.type;
  enemy.canAttack = spec.canAttack;
  enemy.isColliderTriggerEnemy = spec.isTrigger;
  enemy.canDrown = spec.canDrown;
  enemy.canFly = spec.canFly;
  enemy.maxHealth = spec.maxHealth;
  enemy.health = spec.maxHealth;
  enemy.rewardValue = spec.rewardValue;
  enemy.damageValue = spec.damageValue;
  enemy.speed = spec.speed;
  enemy.distanceCheckValue = spec.reach;
  enemy.runAnimSpeed = 1.0f;
  enemy.normalColliderHeight = spec.size.y;
  enemy.flyingColliderHeight = spec.size.y * 2.0f;
  enemy.idleAnimName = {"idle"};
  if (spec.secondIdleLength > 0.0f) enemy.idleAnimName.push_back("idle2");
  enemy.runningAnimName = "swim";
  enemy.attackAnimName = "bite";
  enemy.deathAnimName = "death";
}

}  // namespace

brine::Enemy* GameplayCreatures::Make(const CreatureSpec& spec, Vector3 position,
                                      GameObject* parent) {
  const std::string tag = brine::Constants::EnemyTag(spec.type);
  GameObject* root = GameObject::Create(spec.name.empty() ? tag : spec.name);
  // Built inactive so that nothing of the creature runs before its fields are set.
  root->SetActive(false);
  if (parent) root->transform()->SetParent(parent->transform(), false);
  root->transform()->SetPosition(position);
  root->SetTag(tag);
  root->SetLayer(kCreatureLayer);
  auto* body = root->AddComponent<engine::Rigidbody>();
  body->SetIsKinematic(spec.isTrigger);
  auto* box = root->AddComponent<engine::BoxCollider>();
  box->SetSize(spec.size);
  box->SetCenter(Vector3(0.0f, spec.size.y * 0.5f, 0.0f));

  GameObject* model = Child("Model", root);
  model->SetLayer(spec.modelLayer);
  model->AddComponent<engine::MeshRenderer>(
      std::make_shared<engine::Mesh>(engine::MeshBuilder::Box(spec.size)));
  auto* animation = model->AddComponent<engine::Animation>();
  AddClip(*animation, "idle", spec.idleLength, engine::WrapMode::kLoop);
  AddClip(*animation, "idle2", spec.secondIdleLength, engine::WrapMode::kOnce);
  AddClip(*animation, "swim", spec.runLength, engine::WrapMode::kLoop);
  AddClip(*animation, "bite", spec.attackLength, engine::WrapMode::kLoop);
  AddClip(*animation, "death", spec.deathLength, engine::WrapMode::kClampForever);
  GameObject* lineCastEnd = Child("LineCastEnd", root, Vector3(0.0f, 0.0f, spec.size.z));
  GameObject* bar = Child("EnergyBar", root, Vector3(0.0f, spec.size.y + 1.0f, 0.0f));

  auto* enemy = root->AddComponent<brine::Enemy>();
  SetFields(*enemy, spec);
  enemy->lineCastEnd = lineCastEnd->transform();
  enemy->energyBar = bar->AddComponent<brine::EnergyBar>();
  if (spec.attackLength > 0.0f) enemy->attackSource = AddSound(root, tag + " bite", 7);
  enemy->deathSource = AddSound(root, tag + " death", 8);
  if (spec.hasDieEffect) {
    GameObject* effect = Child("DieEffect", root);
    effect->SetActive(false);
    enemy->dieEffect = effect;
  }
  model->AddComponent<brine::EnemyRenderer>()->parent = enemy;
  root->SetActive(true);
  return enemy;
}

void GameplayCreatures::GiveTemplates(brine::EnemyGenerator& generator, const int (&counts)[9]) {
  GameObject* templates = GameObject::Create("EnemyTemplates");
  generator.enemyPool = Child("EnemyPool", generator.gameObject())->transform();
  for (int i = 0; i < 9; ++i) {
    CreatureSpec spec;
    spec.type = static_cast<EnemyType>(i + 1);
    const bool isPredator = spec.type == EnemyType::kEnemyOctopus ||
                            spec.type == EnemyType::kEnemyStingray ||
                            spec.type == EnemyType::kEnemyShark;
    spec.canAttack = isPredator;
    spec.damageValue = isPredator ? 10 : 0;
    brine::Enemy* enemy = Make(spec, Vector3::zero, templates);
    enemy->gameObject()->SetActive(false);
    generator.enemies.emplace_back(enemy);
  }
  int32_t* fields[9] = {&generator.maxClownFish, &generator.maxPufferFish, &generator.maxSeaHorse,
                        &generator.maxOctopus,   &generator.maxStingray,   &generator.maxSeaGull,
                        &generator.maxShark,     &generator.maxTurtle,     &generator.maxDolphin};
  for (int i = 0; i < 9; ++i) *fields[i] = counts[i];
}

}  // namespace brine_test
