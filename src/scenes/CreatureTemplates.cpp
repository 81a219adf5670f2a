#include "scenes/CreatureTemplates.h"

#include <algorithm>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <utility>

#include "enemies/Enemy.h"
#include "enemies/EnemyRenderer.h"
#include "enemies/EnergyBar.h"
#include "platform/animation/Animation.h"
#include "platform/animation/AnimationClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/ClipSynth.h"
#include "platform/core/GameObject.h"
#include "platform/math/Matrix4x4.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/rendering/MeshBuilder.h"
#include "platform/rendering/MeshRenderer.h"
#include "platform/rendering/WorldMarker.h"
#include "platform/ui/HealthBar.h"
#include "scenes/CreatureModels.h"
#include "scenes/SceneObjects.h"
#include "scenes/SceneSounds.h"

namespace brine {

namespace {

using engine::AnimationClip;
using engine::PoseChannel;
using engine::Vector3;
using engine::WrapMode;
using EnemyType = Constants::EnemyType;
using Values = CreatureTemplates::CreatureValues;

// Clip names shared by every kind; the Enemy reads them from its name fields.
constexpr const char* kIdleClip = "idle";
constexpr const char* kSecondIdleClip = "idle2";
constexpr const char* kRunClip = "swim";
constexpr const char* kAttackClip = "bite";
constexpr const char* kDeathClip = "death";

// A kind's sounds are the same for its template, its battle boss and guards, and every later
// load of the scene: synthesised once per process and shared (clips are immutable).
engine::AudioClipPtr SharedBite(const std::string& name, uint32_t seed, float seconds) {
  static std::map<std::pair<uint32_t, float>, engine::AudioClipPtr> made;
  engine::AudioClipPtr& clip = made[{seed, seconds}];
  if (!clip) clip = engine::ClipSynth::Bite(name, seed, seconds);
  return clip;
}

Values Kind(EnemyType type, const char* objectName, const char* displayName) {
  Values values;
  values.type = type;
  values.objectName = objectName;
  values.displayName = displayName;
  values.soundSeed = 100u + static_cast<uint32_t>(type);
  return values;
}

std::vector<Values> MakeAllValues() {
  std::vector<Values> all;
  // Prey: quick small fish, worth little, sensed and chased down in a few seconds.
  Values clown = Kind(EnemyType::kEnemyClownFish, "clownfish", "Clown fish");
  clown.isSmall = true;
  clown.canDrown = true;
  clown.maxHealth = 40;
  clown.rewardValue = 20;
  clown.speed = 350;
  clown.runAnimSpeed = 1.5f;
  clown.submergedShare = 0.35f;
  clown.idleLength = 1.2f;
  clown.secondIdleLength = 1.6f;
  clown.runLength = 0.6f;
  all.push_back(clown);

  // Slow but tough for its size: three bites at the starting strength.
  Values puffer = Kind(EnemyType::kEnemyPufferFish, "pufferfish", "Puffer fish");
  puffer.isSmall = true;
  puffer.canDrown = true;
  puffer.maxHealth = 60;
  puffer.rewardValue = 30;
  puffer.speed = 250;
  puffer.runAnimSpeed = 1.2f;
  puffer.submergedShare = 0.35f;
  all.push_back(puffer);

  Values horse = Kind(EnemyType::kEnemySeaHorse, "seahorse", "Sea horse");
  horse.isSmall = true;
  // It stands tall, so its line check sits higher up the collider.
  horse.smallColliderMultiplier = 2;
  horse.canDrown = true;
  horse.maxHealth = 40;
  horse.rewardValue = 35;
  horse.speed = 200;
  horse.submergedShare = 0.3f;
  horse.idleLength = 1.8f;
  horse.secondIdleLength = 1.2f;
  horse.runLength = 1.0f;
  all.push_back(horse);

  // Predators bite every half attack clip: 2 s clips bite once a second.
  Values octopus = Kind(EnemyType::kEnemyOctopus, "octopus", "Octopus");
  octopus.canAttack = true;
  octopus.canChangeWaterYPos = true;
  octopus.canDrown = true;
  octopus.maxHealth = 100;
  octopus.rewardValue = 60;
  octopus.damageValue = 6;
  octopus.speed = 300;
  octopus.runAnimSpeed = 1.2f;
  // Its body is 2.9 m across and the orca's half length is 3.3 m.
  octopus.distanceCheckValue = 6.5f;
  octopus.submergedShare = 0.4f;
  octopus.modelLayer = CreatureTemplates::kMediumModelLayer;
  octopus.idleLength = 2.0f;
  octopus.secondIdleLength = 1.5f;
  octopus.runLength = 1.0f;
  octopus.attackLength = 2.0f;
  octopus.deathLength = 1.6f;
  all.push_back(octopus);

  Values ray = Kind(EnemyType::kEnemyStingray, "stingray", "Stingray");
  ray.canAttack = true;
  ray.canDrown = true;
  ray.maxHealth = 90;
  ray.rewardValue = 60;
  ray.damageValue = 8;
  ray.speed = 380;
  ray.distanceCheckValue = 7.5f;
  ray.submergedShare = 0.2f;
  ray.modelLayer = CreatureTemplates::kMediumModelLayer;
  ray.idleLength = 1.6f;
  ray.runLength = 0.9f;
  ray.attackLength = 1.6f;
  ray.deathLength = 1.2f;
  all.push_back(ray);

  // The only kind that stands on islands; it flies off when sensed.
  Values gull = Kind(EnemyType::kEnemySeaGull, "SEAGULL", "Sea gull");
  gull.isSmall = true;
  gull.canFly = true;
  gull.canChangeWaterYPos = true;
  gull.maxHealth = 50;
  gull.rewardValue = 40;
  gull.speed = 420;
  gull.runAnimSpeed = 1.4f;
  gull.submergedShare = 0.1f;
  gull.modelLayer = CreatureTemplates::kMediumModelLayer;
  gull.idleLength = 1.0f;
  gull.secondIdleLength = 1.4f;
  gull.runLength = 0.5f;
  gull.deathLength = 1.0f;
  all.push_back(gull);

  // The main threat: fast, hard-biting, worth the most of the ordinary kinds.
  Values shark = Kind(EnemyType::kEnemyShark, "shark", "Shark");
  shark.canAttack = true;
  shark.canDrown = true;
  shark.maxHealth = 160;
  shark.rewardValue = 100;
  shark.damageValue = 12;
  shark.speed = 450;
  shark.runAnimSpeed = 1.3f;
  shark.attackAnimSpeed = 1.2f;
  // 2.7 m of half length plus the orca's 3.3 m.
  shark.distanceCheckValue = 9.0f;
  shark.submergedShare = 0.45f;
  shark.modelLayer = CreatureTemplates::kLargeModelLayer;
  shark.idleLength = 2.0f;
  shark.runLength = 0.8f;
  shark.attackLength = 2.0f;
  shark.deathLength = 1.5f;
  all.push_back(shark);

  Values turtle = Kind(EnemyType::kEnemyTurtle, "turtle_anim_fbx", "Turtle");
  turtle.canChangeWaterYPos = true;
  turtle.maxHealth = 120;
  turtle.rewardValue = 50;
  turtle.speed = 180;
  turtle.runAnimSpeed = 0.8f;
  turtle.submergedShare = 0.3f;
  turtle.modelLayer = CreatureTemplates::kMediumModelLayer;
  turtle.idleLength = 2.4f;
  turtle.secondIdleLength = 2.0f;
  turtle.runLength = 1.4f;
  turtle.deathLength = 1.8f;
  all.push_back(turtle);

  // Pooled but never placed by the spawner's draw; they live only where the scene puts them.
  Values dolphin = Kind(EnemyType::kEnemyDolphin, "dolphin", "Dolphin");
  dolphin.canDrown = true;
  dolphin.maxHealth = 100;
  dolphin.rewardValue = 80;
  dolphin.speed = 500;
  dolphin.runAnimSpeed = 1.5f;
  dolphin.submergedShare = 0.4f;
  dolphin.modelLayer = CreatureTemplates::kLargeModelLayer;
  dolphin.idleLength = 1.4f;
  dolphin.secondIdleLength = 1.8f;
  dolphin.runLength = 0.7f;
  dolphin.deathLength = 1.4f;
  all.push_back(dolphin);
  return all;
}

std::shared_ptr<AnimationClip> Clip(const char* name, float length, WrapMode wrap) {
  return std::make_shared<AnimationClip>(name, length, wrap);
}

void AddClips(engine::GameObject* model, const Values& values) {
  auto* animation = model->AddComponent<engine::Animation>();
  auto idle = Clip(kIdleClip, values.idleLength, WrapMode::kLoop);
  idle->SetCurve(PoseChannel::kHeave, AnimationClip::Wave(0.0f, 0.08f, 1.0f));
  idle->SetCurve(PoseChannel::kTailBeat, AnimationClip::Wave(0.0f, 0.15f, 1.0f));
  animation->AddClip(idle);
  if (values.secondIdleLength > 0.0f) {
    auto look = Clip(kSecondIdleClip, values.secondIdleLength, WrapMode::kOnce);
    look->SetCurve(PoseChannel::kBodyBend, AnimationClip::Wave(0.0f, 0.3f, 1.0f));
    animation->AddClip(look);
  }
  auto run = Clip(kRunClip, values.runLength, WrapMode::kLoop);
  run->SetCurve(PoseChannel::kTailBeat, AnimationClip::Wave(0.0f, 0.8f, 1.0f));
  run->SetCurve(PoseChannel::kFinFlap, AnimationClip::Wave(0.0f, 0.6f, 1.0f, 0.25f));
  animation->AddClip(run);
  if (values.attackLength > 0.0f) {
    auto bite = Clip(kAttackClip, values.attackLength, WrapMode::kLoop);
    // Two snaps per clip: one at each scheduled bite.
    bite->SetCurve(PoseChannel::kJawOpen, AnimationClip::Wave(0.5f, 0.5f, 2.0f));
    bite->SetCurve(PoseChannel::kBodyPitch, AnimationClip::Wave(0.0f, 0.2f, 2.0f));
    animation->AddClip(bite);
  }
  if (values.deathLength > 0.0f) {
    auto death = Clip(kDeathClip, values.deathLength, WrapMode::kClampForever);
    // Rolls belly up.
    death->SetCurve(PoseChannel::kBodyRoll, AnimationClip::Keys({{0.0f, 0.0f}, {1.0f, 1.0f}}));
    animation->AddClip(death);
  }
}

engine::AudioSource* AddSound(engine::GameObject* object, engine::AudioClipPtr clip) {
  auto* source = object->AddComponent<engine::AudioSource>();
  source->clip = std::move(clip);
  source->playOnAwake = false;
  source->volume = SceneSounds::VolumeFor(*source->clip, SceneSounds::kEffectsPeakDb);
  // Heard across a short swim, silent beyond the sensing range.
  source->minDistance = 5.0f;
  source->maxDistance = 80.0f;
  return source;
}

engine::GameObject* AddDieEffect(engine::GameObject* creature, float size) {
  // A burst of white water; the creature's own death restarts it by toggling it.
  engine::GameObject* effect = SceneObjects::Child("DieEffect", creature);
  SceneObjects::AddMesh(effect, engine::MeshBuilder::Sphere(size, 8, 5), "Splash",
                        engine::Color(1.0f, 1.0f, 1.0f, 0.6f));
  effect->SetActive(false);
  return effect;
}

void ApplyValues(const Values& values, Enemy& enemy) {
  enemy.type = values.type;
  enemy.canAttack = values.canAttack;
  enemy.isSmall = values.isSmall;
  enemy.canFly = values.canFly;
  enemy.canChangeWaterYPos = values.canChangeWaterYPos;
  enemy.canDrown = values.canDrown;
  enemy.maxHealth = values.maxHealth;
  enemy.health = values.maxHealth;
  enemy.rewardValue = values.rewardValue;
  enemy.damageValue = values.damageValue;
  enemy.speed = values.speed;
  enemy.smallColliderMultiplier = values.smallColliderMultiplier;
  enemy.runAnimSpeed = values.runAnimSpeed;
  enemy.attackAnimSpeed = values.attackAnimSpeed;
  enemy.distanceCheckValue = values.distanceCheckValue;
  enemy.idleAnimName = {kIdleClip};
  if (values.secondIdleLength > 0.0f) enemy.idleAnimName.push_back(kSecondIdleClip);
  enemy.runningAnimName = kRunClip;
  enemy.attackAnimName = kAttackClip;
  // Named on every kind; kinds without the clip show the die effect instead.
  enemy.deathAnimName = kDeathClip;

  const Vector3 size = CreatureModels::BodySize(values.type) * values.scale;
  enemy.normalColliderHeight = size.y;
  // A flyer's box grows upwards while it is in the air, so it clears the waves.
  enemy.flyingColliderHeight = size.y * 2.0f;
  // The origin rides at the water line, level with the orca's, and the model hangs below it by
  // the swimming depth: the direction to the orca, height included, is then level on open
  // water, so an attacker does not tip its box onto a corner that lifts it into the air. On
  // land the box drops by that depth, leaving the body where it stood before.
  const float depth = CreatureTemplates::SwimmingDepth(values);
  enemy.waterYPos = size.y * 0.5f;
  enemy.terrainYPos = size.y * 0.5f - depth;
}

}  // namespace

const std::vector<Values>& CreatureTemplates::AllValues() {
  static const std::vector<Values> all = MakeAllValues();
  return all;
}

const Values& CreatureTemplates::ValuesOf(EnemyType type) {
  const auto& all = AllValues();
  const int index = std::clamp(static_cast<int>(type) - 1, 0, static_cast<int>(all.size()) - 1);
  return all[static_cast<size_t>(index)];
}

Values CreatureTemplates::BossValues(EnemyType type) {
  Values boss = ValuesOf(type);
  boss.scale = kBossScale;
  // Every boss fights back, so beating one is a real fight.
  boss.canAttack = true;
  boss.isSmall = false;
  boss.maxHealth *= 4;
  boss.rewardValue = 400;
  boss.damageValue = std::max(boss.damageValue, 8) * 2;
  boss.speed = boss.speed * 9 / 10;
  boss.distanceCheckValue *= kBossScale * 0.7f;
  boss.modelLayer = kLargeModelLayer;
  if (boss.attackLength <= 0.0f) boss.attackLength = 2.0f;
  if (boss.deathLength <= 0.0f) boss.deathLength = 2.0f;
  return boss;
}

float CreatureTemplates::SwimmingDepth(const Values& values) {
  const Vector3 body = CreatureModels::BodySize(values.type) * values.scale;
  return body.y * values.submergedShare;
}

Enemy* CreatureTemplates::Make(const Values& values, const std::string& objectName,
                               engine::GameObject* parent, Vector3 localPosition,
                               bool isTriggerCreature) {
  engine::GameObject* creature = SceneObjects::Child(objectName, parent, localPosition);
  creature->SetTag(Constants::EnemyTag(values.type));
  creature->SetLayer(kCreatureLayer);
  auto* body = creature->AddComponent<engine::Rigidbody>();
  body->SetConstraints(engine::RigidbodyConstraints::kFreezeRotation);
  body->SetIsKinematic(isTriggerCreature);
  // Running sets the velocity every step; a calmed or dead creature glides to a halt instead
  // of drifting on for ever.
  body->SetDrag(1.0f);

  const Vector3 size = CreatureModels::BodySize(values.type) * values.scale;
  // Resting on the water, the box's bottom and the origin are at the surface; the model below
  // them sinks by the depth.
  const float depth = SwimmingDepth(values);
  auto* box = creature->AddComponent<engine::BoxCollider>();
  box->SetSize(size);
  box->SetCenter(Vector3(0.0f, size.y * 0.5f, 0.0f));

  engine::GameObject* model = SceneObjects::Child("Model", creature, Vector3(0.0f, -depth, 0.0f));
  model->SetLayer(values.modelLayer);
  engine::Mesh mesh = CreatureModels::Creature(values.type);
  if (values.scale != 1.0f) {
    engine::Mesh scaled;
    scaled.Append(mesh, engine::Matrix4x4::Scale(Vector3::one * values.scale));
    scaled.RecalculateBounds();
    mesh = std::move(scaled);
  }
  engine::MeshRenderer* drawnModel =
      SceneObjects::AddMesh(model, std::move(mesh), values.objectName);
  // Far away a fish would be a pixel or two: drawn at least this many pixels across, it stays a
  // speck the player can spot and swim to.
  drawnModel->minimumScreenSize = kMinimumScreenSize;
  // Swimming between the chase camera and the orca, it shows the orca through itself.
  drawnModel->isSeeThroughWhenInTheWay = true;
  AddClips(model, values);
  // The top view marks each creature with a ring: green for prey, red for those that bite.
  auto* marker = model->AddComponent<engine::WorldMarker>();
  marker->color = values.canAttack ? engine::Color::FromBytes(230, 57, 70, 230)
                                   : engine::Color::FromBytes(120, 230, 110, 230);
  marker->radius = std::max(size.x, size.z) * 0.5f + 0.8f;
  marker->height = depth + size.y + 0.3f;

  // The line check looks two metres past the snout.
  engine::GameObject* lineCastEnd =
      SceneObjects::Child("LineCastEnd", creature, Vector3(0.0f, 0.0f, size.z * 0.5f + 2.0f));
  // Floats a metre above the back.
  engine::GameObject* bar =
      SceneObjects::Child("EnergyBar", creature, Vector3(0.0f, size.y * 0.5f - depth + 1.0f, 0.0f));

  auto* enemy = creature->AddComponent<Enemy>();
  ApplyValues(values, *enemy);
  enemy->isColliderTriggerEnemy = isTriggerCreature;
  enemy->lineCastEnd = lineCastEnd->transform();
  // Drawn in the world over the creature once it is hurt; a full bar on every fish in view
  // would only clutter the sea.
  auto* drawn = bar->AddComponent<engine::HealthBar>();
  drawn->worldSize = engine::Vector2(std::clamp(size.x * 1.2f, 1.4f, 5.0f), 0.25f * values.scale);
  drawn->backgroundColor = engine::Color(0.06f, 0.24f, 0.32f, 0.85f);
  drawn->isHiddenWhenFull = true;
  enemy->energyBar = bar->AddComponent<EnergyBar>();
  if (values.deathLength <= 0.0f) enemy->dieEffect = AddDieEffect(creature, size.y);
  if (values.attackLength > 0.0f) {
    enemy->attackSource =
        AddSound(creature, SharedBite(values.objectName + " bite", values.soundSeed, 0.3f));
  }
  enemy->deathSource =
      AddSound(creature, SharedBite(values.objectName + " death", values.soundSeed + 50u, 0.6f));
  model->AddComponent<EnemyRenderer>()->parent = enemy;
  return enemy;
}

std::vector<Enemy*> CreatureTemplates::BuildTemplates(engine::GameObject* parent) {
  std::vector<Enemy*> templates;
  for (const Values& values : AllValues()) {
    Enemy* enemy = Make(values, values.objectName, parent, Vector3::zero, false);
    enemy->gameObject()->SetActive(false);
    templates.push_back(enemy);
  }
  return templates;
}

}  // namespace brine
