#include "scenes/FamilyRig.h"

#include <memory>
#include <string>

#include "family/FamilyMember.h"
#include "platform/animation/Animation.h"
#include "platform/animation/AnimationClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/ClipSynth.h"
#include "platform/core/GameObject.h"
#include "platform/math/Matrix4x4.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/rendering/MeshRenderer.h"
#include "scenes/CreatureModels.h"
#include "scenes/OrcaRig.h"
#include "scenes/SceneObjects.h"
#include "scenes/SceneSounds.h"
#include "scenes/SeaWorld.h"

namespace brine {

namespace {

using engine::AnimationClip;
using engine::PoseChannel;
using engine::Vector3;
using engine::WrapMode;

// Family members are young orcas: 70 % of the orca's size.
constexpr float kMemberScale = 0.7f;

void AddMemberClips(engine::GameObject* model) {
  auto* animation = model->AddComponent<engine::Animation>();
  auto idle = std::make_shared<AnimationClip>("idle", 2.0f, WrapMode::kLoop);
  idle->SetCurve(PoseChannel::kHeave, AnimationClip::Wave(0.0f, 0.1f, 1.0f));
  auto swim = std::make_shared<AnimationClip>("swim", 0.7f, WrapMode::kLoop);
  swim->SetCurve(PoseChannel::kTailBeat, AnimationClip::Wave(0.0f, 1.0f, 1.0f));
  auto attack = std::make_shared<AnimationClip>("attack", 0.8f, WrapMode::kLoop);
  attack->SetCurve(PoseChannel::kJawOpen, AnimationClip::Wave(0.5f, 0.5f, 1.0f));
  for (const auto& clip : {idle, swim, attack}) animation->AddClip(clip);
}

}  // namespace

const std::vector<Vector3>& FamilyRig::StartingPlaces() {
  // Open water a few hundred metres out in four directions, each clear of every island, so
  // finding the family takes exploring the whole sea.
  static const std::vector<Vector3> places = {
      {330.0f, SeaWorld::kMinYPos, 560.0f},
      {640.0f, SeaWorld::kMinYPos, 920.0f},
      {1010.0f, SeaWorld::kMinYPos, 640.0f},
      {560.0f, SeaWorld::kMinYPos, 360.0f},
  };
  return places;
}

const std::vector<Vector3>& FamilyRig::HomeSpots() {
  // A loose line behind the orca's start, out of its way and in the camera's first view.
  static const std::vector<Vector3> spots = {
      {570.0f, SeaWorld::kMinYPos, 590.0f},
      {585.0f, SeaWorld::kMinYPos, 572.0f},
      {615.0f, SeaWorld::kMinYPos, 572.0f},
      {630.0f, SeaWorld::kMinYPos, 590.0f},
  };
  return spots;
}

FamilyRig FamilyRig::Build() {
  FamilyRig rig;
  engine::GameObject* homes = SceneObjects::Child("FamilyHomes", nullptr);
  for (int i = 0; i < kMemberCount; ++i) {
    const std::string number = std::to_string(i + 1);
    Member entry;
    entry.startingPlace = StartingPlaces()[static_cast<size_t>(i)];
    entry.home = SceneObjects::Child("FamilyHome" + number, homes, HomeSpots()[i])->transform();

    engine::GameObject* object =
        SceneObjects::Child("FamilyMember" + number, nullptr, entry.startingPlace);
    object->SetTag(kTag);
    object->AddComponent<engine::Rigidbody>()->SetMass(3.0f);
    auto* box = object->AddComponent<engine::BoxCollider>();
    const float height = OrcaRig::kBodyHeight * kMemberScale;
    box->SetSize(Vector3(2.4f, OrcaRig::kBodyHeight, OrcaRig::kBodyLength) * kMemberScale);
    box->SetCenter(Vector3(0.0f, height * 0.5f, 0.0f));

    entry.model = SceneObjects::Child("Model", object);
    engine::Mesh mesh;
    mesh.Append(CreatureModels::Orca(), engine::Matrix4x4::Scale(Vector3::one * kMemberScale));
    mesh.RecalculateBounds();
    // Following the orca, a member often swims into the chase camera's line of sight to it.
    SceneObjects::AddMesh(entry.model, std::move(mesh), "FamilyMember")->isSeeThroughWhenInTheWay =
        true;
    AddMemberClips(entry.model);

    auto* speak = object->AddComponent<engine::AudioSource>();
    speak->clip = engine::ClipSynth::FamilyFoundJingle();
    speak->playOnAwake = false;
    speak->volume = SceneSounds::VolumeFor(*speak->clip, SceneSounds::kEffectsPeakDb);

    entry.member = object->AddComponent<FamilyMember>();
    entry.member->familyNumber = i + 1;
    // 12 m/s: faster than the orca, so help arrives before the orca's stamina runs down.
    entry.member->speed = 600.0f;
    // Scaled from the orca's heights: back above the surface in water, belly on the ground.
    entry.member->waterModelYPos = 0.2f;
    entry.member->terrainModelYPos = 0.7f;
    entry.member->model = entry.model;
    entry.member->homeTransform = entry.home;
    entry.member->speakSource = speak;
    rig.members.push_back(entry);
  }
  return rig;
}

}  // namespace brine
