#include "scenes/OrcaRig.h"

#include <memory>

#include "camera/BrineCamera.h"
#include "platform/animation/Animation.h"
#include "platform/animation/AnimationClip.h"
#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/ClipSynth.h"
#include "platform/core/GameObject.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/rendering/Camera.h"
#include "platform/rendering/ParticleSystem.h"
#include "player/BrinePlayer.h"
#include "scenes/CameraCullingSetup.h"
#include "scenes/CreatureModels.h"
#include "scenes/CreatureTemplates.h"
#include "scenes/SceneObjects.h"
#include "scenes/SceneSounds.h"
#include "scenes/SeaWorld.h"

namespace brine {

namespace {

using engine::AnimationClip;
using engine::PoseChannel;
using engine::Vector3;
using engine::WrapMode;

void AddOrcaClips(engine::GameObject* model) {
  auto* animation = model->AddComponent<engine::Animation>();
  struct ClipValues {
    const char* name;
    float length;
    WrapMode wrap;
    PoseChannel channel;
    float amplitude;
    float cycles;
  };
  // The orca plays clips by number, so this order is the contract with BrinePlayer.
  const ClipValues clips[] = {
      {"idle", 2.0f, WrapMode::kLoop, PoseChannel::kHeave, 0.1f, 1.0f},
      {"walk", 1.2f, WrapMode::kLoop, PoseChannel::kTailBeat, 0.5f, 1.0f},
      {"run", 0.8f, WrapMode::kLoop, PoseChannel::kTailBeat, 1.0f, 1.0f},
      // A bite lasts its clip's length over attackAnimSpeed; 0.6 s keeps the button lively.
      {"bite1", 0.6f, WrapMode::kOnce, PoseChannel::kJawOpen, 1.0f, 0.5f},
      {"bite2", 0.7f, WrapMode::kOnce, PoseChannel::kJawOpen, 1.0f, 0.5f},
      {"damage", 0.5f, WrapMode::kOnce, PoseChannel::kBodyBend, 0.6f, 1.0f},
      {"death", 1.5f, WrapMode::kClampForever, PoseChannel::kBodyRoll, 0.0f, 0.0f},
  };
  for (const ClipValues& values : clips) {
    auto clip = std::make_shared<AnimationClip>(values.name, values.length, values.wrap);
    if (values.cycles > 0.0f) {
      clip->SetCurve(values.channel, AnimationClip::Wave(0.0f, values.amplitude, values.cycles));
    } else {
      clip->SetCurve(values.channel, AnimationClip::Keys({{0.0f, 0.0f}, {1.0f, 1.0f}}));
    }
    animation->AddClip(clip);
  }
}

}  // namespace

void OrcaRig::BuildOrca() {
  orca = SceneObjects::Child("Orca", nullptr, SeaWorld::kCentre);
  orca->SetTag("Player");
  auto* body = orca->AddComponent<engine::Rigidbody>();
  body->SetMass(4.0f);
  auto* box = orca->AddComponent<engine::BoxCollider>();
  box->SetSize(Vector3(2.4f, kBodyHeight, kBodyLength));
  box->SetCenter(Vector3(0.0f, kBodyHeight * 0.5f, 0.0f));

  // The body is 2 m tall around the model's origin: in water its back breaks the surface, on
  // land its belly rests on the ground.
  constexpr float kWaterModelYPos = 0.3f;
  constexpr float kTerrainModelYPos = 1.0f;
  model = SceneObjects::Child("Model", orca, Vector3(0.0f, kWaterModelYPos, 0.0f));
  SceneObjects::AddMesh(model, CreatureModels::Orca(), "Orca");
  AddOrcaClips(model);

  player = orca->AddComponent<BrinePlayer>();
  // The orca stays 20 m inside the sea's edges.
  player->xDownLimit = 20.0f;
  player->zDownLimit = 20.0f;
  player->xUpLimit = SeaWorld::kSeaSize - 20.0f;
  player->zUpLimit = SeaWorld::kSeaSize - 20.0f;
  // 30 m: creatures notice the orca a few seconds before it reaches them.
  player->sphereRadius = 30.0f;
  player->runAnimSpeed = 1.2f;
  player->attackAnimSpeed = 1.0f;
  player->terrainModelYPos = kTerrainModelYPos;
  player->waterModelYPos = kWaterModelYPos;
  player->model = model;
  player->enemyLayer = 1 << CreatureTemplates::kCreatureLayer;
  const float effect = SceneSounds::kEffectsPeakDb;
  player->startingClip = SceneSounds::Fit(engine::ClipSynth::Bite("orca call", 11, 0.9f),
                                          BrinePlayer::kStartingSoundVolume, effect);
  player->attackingClip = SceneSounds::Fit(engine::ClipSynth::Bite("orca bite", 12, 0.3f),
                                           BrinePlayer::kAttackSourceVolume, effect);
  // The swimming rush goes on for as long as the orca swims: a bed under the events.
  player->runningClip =
      SceneSounds::Fit(engine::ClipSynth::SwimmingLoop(13), BrinePlayer::kRunningSourceVolume,
                       SceneSounds::kMusicPeakDb);
  player->deathClip = SceneSounds::Fit(engine::ClipSynth::Bite("orca death", 14, 1.2f),
                                       BrinePlayer::kDeathSoundVolume, effect);
}

void OrcaRig::BuildWake() {
  // Foam spreads and fades on the water where the tail passed, spray rises off the flanks: both
  // stay where they were thrown, so swimming leaves a trail. Nothing is thrown on land.
  const float waterLine = SeaWorld::kMinYPos + 0.5f;
  engine::GameObject* foamObject =
      SceneObjects::Child("Wake", orca, Vector3(0.0f, 0.08f, -kBodyLength * 0.4f));
  auto* foam = foamObject->AddComponent<engine::ParticleSystem>();
  foam->maxParticles = 240;
  foam->emissionPerMetre = 1.6f;
  foam->lifetime = 2.0f;
  foam->velocity = Vector3::zero;
  foam->velocityJitter = Vector3(0.5f, 0.0f, 0.5f);
  foam->positionJitter = Vector3(0.7f, 0.0f, 0.7f);
  foam->shape = engine::ParticleShape::kFlat;
  foam->startSize = 0.9f;
  foam->endSize = 2.8f;
  foam->color = engine::Color(0.95f, 0.98f, 1.0f, 0.7f);
  foam->endAlpha = 0.0f;
  foam->maxEmitHeight = waterLine;
  foam->seed = 7;
  wake = foam;

  engine::GameObject* sprayObject =
      SceneObjects::Child("Spray", orca, Vector3(0.0f, 0.3f, kBodyLength * 0.25f));
  auto* spray = sprayObject->AddComponent<engine::ParticleSystem>();
  spray->maxParticles = 160;
  spray->emissionPerMetre = 1.2f;
  spray->lifetime = 0.8f;
  spray->velocity = Vector3(0.0f, 2.8f, 0.0f);
  spray->velocityJitter = Vector3(1.6f, 1.0f, 1.6f);
  spray->positionJitter = Vector3(1.1f, 0.2f, 0.8f);
  spray->gravity = 7.0f;
  spray->startSize = 0.3f;
  spray->endSize = 0.55f;
  spray->color = engine::Color(1.0f, 1.0f, 1.0f, 0.85f);
  spray->endAlpha = 0.0f;
  spray->maxEmitHeight = waterLine;
  spray->seed = 8;
}

void OrcaRig::BuildCamera() {
  cameraParent = SceneObjects::Child("CameraParent", orca);
  // The orbit pivot: just above the orca's back.
  engine::GameObject* pivot =
      SceneObjects::Child("target", cameraParent, Vector3(0.0f, 2.0f, 0.0f));
  target = pivot->transform();
  // The starting move glides down from high behind the orca into the back view. It closes the
  // distance by the frame time's share each frame, so 15 m take about 5 s.
  mainCamera = SceneObjects::Child("Main Camera", cameraParent, Vector3(0.0f, 12.0f, -30.0f),
                                   Vector3(20.0f, 0.0f, 0.0f));
  mainCamera->SetTag("MainCamera");
  auto* view = mainCamera->AddComponent<engine::Camera>();
  view->fieldOfView = 60.0f;
  view->nearClipPlane = 0.3f;
  // Sees across most of the sea; the cull layers keep small things to short distances.
  view->farClipPlane = 1000.0f;
  // The sound facade plays the background loop through the camera's first source.
  auto* background = mainCamera->AddComponent<engine::AudioSource>();
  background->loop = true;
  background->playOnAwake = false;
  background->spatialBlend = 0.0f;
  background->bus = engine::AudioBus::kMusic;
  mainCamera->AddComponent<engine::AudioListener>();
  CameraCullingSetup::Attach(mainCamera);
  // Creatures that swim into the line of sight to the orca's back give way to it.
  view->presentationFocus = target;

  camera = mainCamera->AddComponent<BrineCamera>();
  camera->target = target;
  camera->targetTransform = target;
  // Degrees of orbit per unit of mouse or finger input.
  camera->speed = 3.0f;
  // Back view: 15 m behind and 7.5 m above the orca, looking down past its back: the orca sits
  // in the lower half, so whatever comes at it from ahead shows above it, the sea stays in view
  // out to the horizon and a creature at its side is inside the picture.
  camera->targetPos = Vector3(0.0f, 7.5f, -15.0f);
  camera->targetRotation = Vector3(18.0f, 0.0f, 0.0f);
  // Top view: high above and slightly behind, looking almost straight down.
  camera->topTargetPos = Vector3(0.0f, 38.0f, -6.0f);
  camera->topTargetRotation = Vector3(80.0f, 0.0f, 0.0f);
  // The run controller enables it 0.5 s after the loading panel goes.
  camera->SetEnabled(false);
}

OrcaRig OrcaRig::Build() {
  OrcaRig rig;
  rig.BuildOrca();
  rig.BuildWake();
  rig.BuildCamera();
  return rig;
}

}  // namespace brine
