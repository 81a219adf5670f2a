/*
 * Creates the objects of the menu's 3D world and gathers pointers to them in one MenuBackdrop
 * value. Build sets up the sky, sea and camera, then calls the three private builders, which
 * append to liveCombinations and bossAnimations. Those lists are read by position, so the order of
 * the calls and of the pushes matters. AddFigure gives the orcas, the dolphin and the bosses the
 * same three clips, which is why one set of clip names works for them all.
 */
#include "scenes/MenuBackdrop.h"

#include <memory>
#include <string>

#include "menus/MainModel.h"
#include "menus/MenuEnemy.h"
#include "menus/MenuPlayer.h"
#include "menus/PathMover.h"
#include "platform/animation/Animation.h"
#include "platform/animation/AnimationClip.h"
#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/ClipSynth.h"
#include "platform/core/GameObject.h"
#include "platform/rendering/Camera.h"
#include "platform/rendering/Material.h"
#include "platform/rendering/MeshBuilder.h"
#include "platform/rendering/RenderSettings.h"
#include "scenes/CreatureModels.h"
#include "scenes/SceneObjects.h"
#include "scenes/SceneSounds.h"
#include "scenes/SeaWorld.h"

namespace brine {

namespace {

using engine::AnimationClip;
using engine::GameObject;
using engine::PoseChannel;
using engine::Vector3;
using engine::WrapMode;
using EnemyType = Constants::EnemyType;

// A figure's model with the three clips the menu plays: a gentle heave, a swimming tail beat and
// a roll onto its back that holds (beaten bosses lie belly up).
engine::Animation* AddFigure(GameObject* object, engine::Mesh mesh, const std::string& material) {
  SceneObjects::AddMesh(object, std::move(mesh), material);
  auto* animation = object->AddComponent<engine::Animation>();
  // The clips are made anew for each figure, so changing a curve or a length on one leaves the
  // others as they are.
  auto idle = std::make_shared<AnimationClip>(MenuBackdrop::kIdleClip, 2.0f, WrapMode::kLoop);
  idle->SetCurve(PoseChannel::kHeave, AnimationClip::Wave(0.0f, 0.1f, 1.0f));
  auto swim = std::make_shared<AnimationClip>(MenuBackdrop::kSwimClip, 0.8f, WrapMode::kLoop);
  swim->SetCurve(PoseChannel::kTailBeat, AnimationClip::Wave(0.0f, 1.0f, 1.0f));
  // Clamping holds the last key, the full roll, once the clip is over; a looping clip would turn
  // the body upright again and again.
  auto death =
      std::make_shared<AnimationClip>(MenuBackdrop::kDeathClip, 1.5f, WrapMode::kClampForever);
  death->SetCurve(PoseChannel::kBodyRoll, AnimationClip::Keys({{0.0f, 0.0f}, {1.0f, 1.0f}}));
  animation->AddClip(idle);
  animation->AddClip(swim);
  animation->AddClip(death);
  return animation;
}

}  // namespace

// Must run before BuildChaseArrangement, so that this group takes index 0 of liveCombinations, as
// its name says.
void MenuBackdrop::BuildRestingArrangement() {
  GameObject* arrangement = SceneObjects::Child("LiveCombination0", nullptr);
  GameObject* orca = SceneObjects::Child("RestingOrca", arrangement, Vector3(4.0f, 0.3f, 18.0f),
                                         Vector3(0.0f, -120.0f, 0.0f));
  AddFigure(orca, CreatureModels::Orca(), "Orca");
  auto* model = orca->AddComponent<MainModel>();
  // The two lists pair up by index: idle goes with 4.0 and swim with kClipLength, so a clip added
  // to one needs an entry in the other.
  model->animNames = {kIdleClip, kSwimClip};
  // Long rests between short bursts of swimming on the spot.
  model->animLengths = {4.0f, MainModel::kClipLength};
  arrangement->SetActive(false);
  liveCombinations.push_back(arrangement);
}

// The dolphin is finished first because the orca's MenuPlayer needs a pointer to its MenuEnemy.
// Both movers get the same three points, with the dolphin set faster, 9 against 8, so that it
// keeps its lead.
void MenuBackdrop::BuildChaseArrangement() {
  GameObject* arrangement = SceneObjects::Child("LiveCombination1", nullptr);
  // Both swim from the left edge of the view to the right and round behind the camera.
  const std::vector<Vector3> lane = {Vector3(40.0f, 0.3f, 45.0f), Vector3(-60.0f, 0.3f, -20.0f),
                                     Vector3(-40.0f, 0.3f, 60.0f)};
  GameObject* dolphin =
      SceneObjects::Child("ChasedDolphin", arrangement, Vector3(-25.0f, 0.3f, 40.0f));
  AddFigure(dolphin, CreatureModels::Creature(EnemyType::kEnemyDolphin), "Dolphin");
  auto* dolphinPath = dolphin->AddComponent<PathMover>();
  dolphinPath->points = lane;
  dolphinPath->speed = 9.0f;
  auto* enemy = dolphin->AddComponent<MenuEnemy>();
  // Has to name a clip that AddFigure put on this same object.
  enemy->runAnimName = kSwimClip;
  enemy->runAnimSpeed = 1.4f;

  GameObject* orca = SceneObjects::Child("ChasingOrca", arrangement, Vector3(-40.0f, 0.3f, 30.0f));
  AddFigure(orca, CreatureModels::Orca(), "Orca");
  auto* orcaPath = orca->AddComponent<PathMover>();
  orcaPath->points = lane;
  orcaPath->speed = 8.0f;
  auto* player = orca->AddComponent<MenuPlayer>();
  player->enemy = enemy;
  player->runAnimName = kSwimClip;
  player->runSpeed = 1.2f;
  arrangement->SetActive(false);
  liveCombinations.push_back(arrangement);
}

// The two arrays run in parallel, and kEnemyNone marks the orca, whose mesh comes from a function
// of its own. MenuSceneBuilder::BuildBossPanel reads the resulting animations by index, so a
// change of order here must be made there too.
void MenuBackdrop::BuildBossFigures() {
  GameObject* row = SceneObjects::Child("BossFigures", nullptr, Vector3(0.0f, 0.5f, 70.0f));
  const EnemyType bosses[] = {EnemyType::kEnemyNone,     EnemyType::kEnemySeaGull,
                              EnemyType::kEnemyStingray, EnemyType::kEnemyDolphin,
                              EnemyType::kEnemyShark,    EnemyType::kEnemyOctopus};
  const char* names[] = {"OrcaBoss",    "SeaGullBoss", "StingrayBoss",
                         "DolphinBoss", "SharkBoss",   "OctopusBoss"};
  for (int i = 0; i < 6; ++i) {
    // Figures stand 10 apart, centred on the row: i = 0 gives x = -25 and i = 5 gives x = 25.
    GameObject* figure =
        SceneObjects::Child(names[i], row, Vector3(static_cast<float>(i) * 10.0f - 25.0f, 0, 0),
                            Vector3(0.0f, 180.0f, 0.0f));
    engine::Mesh mesh = bosses[i] == EnemyType::kEnemyNone ? CreatureModels::Orca()
                                                           : CreatureModels::Creature(bosses[i]);
    bossAnimations.push_back(AddFigure(figure, std::move(mesh), names[i]));
    // Silent until something plays it, and without spatial blend, so the row's distance from the
    // camera does not make it fainter.
    auto* roar = figure->AddComponent<engine::AudioSource>();
    roar->playOnAwake = false;
    roar->spatialBlend = 0.0f;
    roar->clip = engine::ClipSynth::Bite(std::string(names[i]) + " death",
                                         static_cast<uint32_t>(70 + i), 0.6f);
    // Worked out from the clip itself, so the clip has to be assigned first.
    roar->volume = SceneSounds::VolumeFor(*roar->clip, SceneSounds::kEffectsPeakDb);
  }
}

// The result holds plain pointers, so copying or dropping it leaves the scene objects as they are.
MenuBackdrop MenuBackdrop::Build() {
  MenuBackdrop backdrop;
  engine::RenderSettings::SetSkybox(
      std::make_shared<engine::Material>("DaySky", engine::Color::FromBytes(135, 200, 242)));
  backdrop.sea = SceneObjects::Child("Sea", nullptr);
  // Out to the far plane below.
  SeaWorld::AddDrawnSea(backdrop.sea, 500.0f);
  // Low over the water, looking out to sea where the figures swim.
  backdrop.camera = SceneObjects::Child("Main Camera", nullptr, Vector3(0.0f, 6.0f, -4.0f),
                                        Vector3(10.0f, 0.0f, 0.0f));
  backdrop.camera->SetTag("MainCamera");
  auto* view = backdrop.camera->AddComponent<engine::Camera>();
  view->fieldOfView = 60.0f;
  view->nearClipPlane = 0.3f;
  // The sea above is given the same 500; change both together to keep the water reaching the limit
  // of the view.
  view->farClipPlane = 500.0f;
  backdrop.camera->AddComponent<engine::AudioListener>();
  backdrop.BuildRestingArrangement();
  backdrop.BuildChaseArrangement();
  backdrop.BuildBossFigures();
  return backdrop;
}

}  // namespace brine
