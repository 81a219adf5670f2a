/*
 * Builds creatures for gameplay tests out of code, from a recipe of sizes, values and clip
 * lengths. Make puts together an inactive root with body, collider, model, clips and sounds,
 * copies the recipe into the Enemy, lets WireParts add the child objects the Enemy points to, and
 * switches the root on last. GiveTemplates uses Make to fill a generator with one inactive
 * template per type and sets how many of each it may have. Clip names are written both where clips
 * are added and where the Enemy's fields are set, and the two must agree.
 */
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

// Goes on the root, which carries the collider; the model takes its layer from the recipe.
constexpr int kCreatureLayer = 8;

// The position is relative to the parent, so a part stays in place on its creature wherever that
// one stands.
GameObject* Child(const std::string& name, GameObject* parent, Vector3 localPosition = {}) {
  GameObject* object = GameObject::Create(name);
  object->transform()->SetParent(parent->transform(), false);
  object->transform()->SetLocalPosition(localPosition);
  return object;
}

// A length of zero or less means that the creature lacks this animation. No clip is added then, so
// a recipe drops an animation by giving it no length.
void AddClip(engine::Animation& animation, const char* name, float length, engine::WrapMode wrap) {
  if (length <= 0.0f) return;
  animation.AddClip(std::make_shared<engine::AnimationClip>(name, length, wrap));
}

// The clip is made from a seed, so no sound files are needed, and playOnAwake is off so that
// switching the creature on makes no noise.
engine::AudioSource* AddSound(GameObject* object, const std::string& name, uint32_t seed) {
  auto* source = object->AddComponent<engine::AudioSource>();
  source->clip = engine::ClipSynth::Bite(name, seed, 0.3f);
  source->playOnAwake = false;
  return source;
}

// Copies the recipe into the Enemy, which starts at full health. It must run while the root is
// inactive, before the creature's own code can read the fields.
void SetFields(brine::Enemy& enemy, const CreatureSpec& recipe) {
  enemy.type = recipe.type;
  enemy.canAttack = recipe.canAttack;
  enemy.isColliderTriggerEnemy = recipe.isTrigger;
  enemy.canDrown = recipe.canDrown;
  enemy.canFly = recipe.canFly;
  enemy.maxHealth = recipe.maxHealth;
  enemy.health = recipe.maxHealth;
  enemy.rewardValue = recipe.rewardValue;
  enemy.damageValue = recipe.damageValue;
  enemy.speed = recipe.speed;
  enemy.distanceCheckValue = recipe.reach;
  enemy.runAnimSpeed = 1.0f;
  // The flying height is twice the normal one: a creature 1.5 high gets 1.5 and 3.
  enemy.normalColliderHeight = recipe.size.y;
  enemy.flyingColliderHeight = recipe.size.y * 2.0f;
  enemy.idleAnimName = {"idle"};
  // The same condition under which AddClip adds the clip, so a second idle is listed only when
  // there is one to play.
  if (recipe.secondIdleLength > 0.0f) enemy.idleAnimName.push_back("idle2");
  // These names must match the ones given to AddClip in Make, or the Enemy asks for animations
  // that do not exist.
  enemy.runningAnimName = "swim";
  enemy.attackAnimName = "bite";
  enemy.deathAnimName = "death";
}

}  // namespace

// The order matters: inactive first, then components, fields and parts, then active. The returned
// creature is active itself, and an unnamed recipe takes its tag as its name.
brine::Enemy* GameplayCreatures::Make(const CreatureSpec& recipe, Vector3 position,
                                      GameObject* parent) {
  const std::string tag = brine::Constants::EnemyTag(recipe.type);
  GameObject* root = GameObject::Create(recipe.name.empty() ? tag : recipe.name);
  // Built inactive so that nothing of the creature runs before its fields are set.
  root->SetActive(false);
  if (parent) root->transform()->SetParent(parent->transform(), false);
  // Set after the parent and in world space, so position means the same with a parent or without
  // one.
  root->transform()->SetPosition(position);
  root->SetTag(tag);
  root->SetLayer(kCreatureLayer);
  auto* body = root->AddComponent<engine::Rigidbody>();
  // A trigger creature has a kinematic body, so gravity and collisions do not move it.
  body->SetIsKinematic(recipe.isTrigger);
  auto* box = root->AddComponent<engine::BoxCollider>();
  box->SetSize(recipe.size);
  // Raised by half the height so that the root's position is the bottom of the box: a creature 2
  // high has its centre at 1 and reaches from 0 to 2.
  box->SetCenter(Vector3(0.0f, recipe.size.y * 0.5f, 0.0f));

  GameObject* model = Child("Model", root);
  model->SetLayer(recipe.modelLayer);
  model->AddComponent<engine::MeshRenderer>(
      std::make_shared<engine::Mesh>(engine::MeshBuilder::Box(recipe.size)));
  auto* animation = model->AddComponent<engine::Animation>();
  AddClip(*animation, "idle", recipe.idleLength, engine::WrapMode::kLoop);
  AddClip(*animation, "idle2", recipe.secondIdleLength, engine::WrapMode::kOnce);
  AddClip(*animation, "swim", recipe.runLength, engine::WrapMode::kLoop);
  AddClip(*animation, "bite", recipe.attackLength, engine::WrapMode::kLoop);
  AddClip(*animation, "death", recipe.deathLength, engine::WrapMode::kClampForever);

  auto* enemy = root->AddComponent<brine::Enemy>();
  SetFields(*enemy, recipe);
  WireParts(*enemy, recipe.size);
  // Goes with the bite clip: a creature without an attack animation gets no attack sound either.
  if (recipe.attackLength > 0.0f) enemy->attackSource = AddSound(root, tag + " bite", 7);
  enemy->deathSource = AddSound(root, tag + " death", 8);
  if (recipe.hasDieEffect) {
    GameObject* effect = Child("DieEffect", root);
    // Kept off from the start, so the effect is not seen on a living creature.
    effect->SetActive(false);
    enemy->dieEffect = effect;
  }
  model->AddComponent<brine::EnemyRenderer>()->parent = enemy;
  // Last, because from here on the creature's code may run and needs its fields, parts and sounds
  // in place.
  root->SetActive(true);
  return enemy;
}

// Adds the two children the Enemy refers to: the end of its line cast, one body length ahead along
// z, and the energy bar, 1 above the top of the box. A creature 2 high has its bar at 3.
void GameplayCreatures::WireParts(brine::Enemy& enemy, Vector3 size) {
  GameObject* creature = enemy.gameObject();
  enemy.lineCastEnd = Child("LineCastEnd", creature, Vector3(0.0f, 0.0f, size.z))->transform();
  GameObject* bar = Child("EnergyBar", creature, Vector3(0.0f, size.y + 1.0f, 0.0f));
  enemy.energyBar = bar->AddComponent<brine::EnergyBar>();
}

// Fills the generator with nine templates and their limits. Entry i of counts belongs to the type
// with the value i + 1, so the array must follow the order of the enum.
void GameplayCreatures::GiveTemplates(brine::EnemyGenerator& generator, const int (&counts)[9]) {
  GameObject* templates = GameObject::Create("EnemyTemplates");
  generator.enemyPool = Child("EnemyPool", generator.gameObject())->transform();
  for (int i = 0; i < 9; ++i) {
    CreatureSpec recipe;
    // Enum values for creatures start at 1 here, so i = 0 gives the first type.
    recipe.type = static_cast<EnemyType>(i + 1);
    // Three types can attack and do 10 damage; the other six neither attack nor hurt.
    const bool isPredator = recipe.type == EnemyType::kEnemyOctopus ||
                            recipe.type == EnemyType::kEnemyStingray ||
                            recipe.type == EnemyType::kEnemyShark;
    recipe.canAttack = isPredator;
    recipe.damageValue = isPredator ? 10 : 0;
    brine::Enemy* enemy = Make(recipe, Vector3::zero, templates);
    // Make returns the creature switched on, so it is switched off again: a template is there to
    // be copied, not to swim about.
    enemy->gameObject()->SetActive(false);
    generator.enemies.emplace_back(enemy);
  }
  // Pointers in the same order as counts, so the loop below can set nine separate fields by index:
  // counts[0] goes to maxClownFish and counts[8] to maxDolphin. Moving an entry would give one
  // creature the limit of another.
  int32_t* fields[9] = {&generator.maxClownFish, &generator.maxPufferFish, &generator.maxSeaHorse,
                        &generator.maxOctopus,   &generator.maxStingray,   &generator.maxSeaGull,
                        &generator.maxShark,     &generator.maxTurtle,     &generator.maxDolphin};
  for (int i = 0; i < 9; ++i) *fields[i] = counts[i];
}

}  // namespace brine_test
