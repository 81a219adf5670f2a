#pragma once
// The orca's rig in the gameplay scene: the orca tagged "Player" (rigid body, box collider,
// BrinePlayer with its sounds), its model child with the seven clips in the order the orca
// numbers them (idle, walk, run, bite 1, bite 2, damage, death), and the camera parent holding
// `target` and the main camera (BrineCamera, disabled until the run controller enables it; the
// background audio source first; the listener; the per-layer cull distances), and the wake: foam
// and spray particles thrown behind and beside the swimming orca.
// The orca starts at SeaWorld::kCentre resting on the water, facing +z.
namespace engine {
class GameObject;
class ParticleSystem;
class Transform;
}  // namespace engine

namespace brine {

class BrineCamera;
class BrinePlayer;

class OrcaRig {
 public:
  // The orca's box: 6.6 m long, its bottom at the object's origin so it rests at the surface.
  static constexpr float kBodyLength = 6.6f;
  static constexpr float kBodyHeight = 2.0f;

  engine::GameObject* orca = nullptr;
  engine::GameObject* model = nullptr;
  engine::GameObject* cameraParent = nullptr;
  engine::Transform* target = nullptr;
  engine::GameObject* mainCamera = nullptr;
  BrinePlayer* player = nullptr;
  BrineCamera* camera = nullptr;
  engine::ParticleSystem* wake = nullptr;

  static OrcaRig Build();

 private:
  void BuildOrca();
  void BuildWake();
  void BuildCamera();
};

}  // namespace brine
