#pragma once
// The gameplay camera: a starting move into the back view, a back/top view toggle and a live
// orbit around the orca that springs back when let go.
// Contract:
// - Sits on the main camera, which shares a parent with `target` in the orca's rig; every pose is
//   a local position and local Euler angles, so the camera follows the orca through the parent.
// - Runs in LateUpdate. The run controller enables it 0.5 s after the loading panel goes; Start
//   records the offset to `target` from the scene pose.
// - At the end of the starting move (and only then) it calls the orca's CameraRotationComplete,
//   once per scene load.
// - Orbit input counts only while the run controller reports a run in progress and the
//   joystick is not held; phones (--platform android|iphone) orbit by one moving finger, other
//   platforms by mouse button 0 and the "Mouse X" axis.
// - Without a `target` it does nothing.
#include "gamedata/Constants.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/math/Vector3.h"

namespace brine {

class BrineCamera : public engine::Component {
 public:
  // The rotation joins the starting move within this distance of targetPos; it snaps below
  // kStartSnapDistance.
  static constexpr float kStartTurnDistance = 25.0f;
  static constexpr float kStartSnapDistance = 0.1f;
  static constexpr float kViewChangeEasing = 2.0f;
  static constexpr float kViewSnapDistance = 0.1f;
  static constexpr float kRevertEasing = 3.0f;
  static constexpr float kRevertEndDistance = 0.05f;
  // Orbit input per pixel of horizontal finger movement.
  static constexpr float kTouchScale = -0.1f;

  BrineCamera() = default;
  BrineCamera(const BrineCamera& other) = default;

  // Tunable fields (scene values).
  engine::Ref<engine::Transform> target;
  // Degrees of orbit per unit of input value.
  float speed = 0.0f;
  // Orbit about targetTransform instead of target.
  bool changeZPos = false;
  // Local pose of the back view (also the end of the starting move), Euler degrees.
  engine::Vector3 targetPos;
  engine::Vector3 targetRotation;
  // Local pose of the top view.
  engine::Vector3 topTargetPos;
  engine::Vector3 topTargetRotation;
  engine::Ref<engine::Transform> targetTransform;

  // Recorded offsets to target: local position difference and local Euler difference (degrees).
  engine::Vector3 posDiff;
  engine::Vector3 angleDiff;
  bool shouldRevert = false;
  // True while the starting move runs; set when the component starts.
  bool startingRotation = false;
  Constants::CameraState state = Constants::CameraState::kCameraStarting;
  Constants::CameraState targetState = Constants::CameraState::kCameraStarting;
  engine::Transform* myTransform = nullptr;

  // The camera button: back <-> top; ignored during the starting move and a view change.
  void SwitchCamera();

 protected:
  void Start() override;
  void LateUpdate() override;
  void RemapReferences(const engine::CloneMap& map) override;

 private:
  void SetUpDiffs();
  void GetToRotate(float dt);
  void CheckForLiveRotation(float dt);
  void RotateCamera(float val, bool touch);
  void SpringBack(float dt);
  void RevertCamera(float dt);
  void ChangeCameraAngles(float dt);
};

}  // namespace brine
