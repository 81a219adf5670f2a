/*
 * Drives a camera that eases into place behind its target, orbits while the player drags, springs
 * back afterwards and can switch to a top view. Start records the target offsets and begins the
 * opening move; LateUpdate then picks the step for each frame from startingRotation and state. The
 * offsets posDiff and angleDiff link the parts: SetUpDiffs records them whenever a move ends, and
 * RevertCamera returns to them.
 */
#include "camera/BrineCamera.h"

#include "gameplay/GameController.h"
#include "platform/core/Application.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/math/Quaternion.h"
#include "player/BrinePlayer.h"

namespace brine {

using engine::Quaternion;
using engine::Vector3;
using CameraState = Constants::CameraState;

namespace {

bool IsPhone() {
  const engine::RuntimePlatform platform = engine::Application::platform();
  return platform == engine::RuntimePlatform::kAndroid ||
         platform == engine::RuntimePlatform::kIPhone;
}

// Without a registered controller the controls count as unused, so dragging is not blocked by
// them.
bool IsUsingControls() {
  const GameController* controller = GameController::SharedController();
  return controller && controller->isUsingControls;
}

}  // namespace

void BrineCamera::Start() {
  startingRotation = true;
  state = CameraState::kCameraStarting;
  myTransform = transform();
  SetUpDiffs();
}

void BrineCamera::RemapReferences(const engine::CloneMap& map) {
  target = map.Remap(target);
  targetTransform = map.Remap(targetTransform);
  myTransform = map.Remap(myTransform);
}

void BrineCamera::SetUpDiffs() {
  if (!target) return;
  posDiff = myTransform->localPosition() - target->localPosition();
  angleDiff = myTransform->localEulerAngles() - target->localEulerAngles();
}

void BrineCamera::LateUpdate() {
  if (!target) return;
  const float dt = engine::Time::deltaTime();
  // The opening move runs first: when it ends it sets kCameraBack, so live rotation is already
  // handled in the same frame.
  if (startingRotation) GetToRotate(dt);
  if (state == CameraState::kCameraBack || state == CameraState::kCameraTop) {
    CheckForLiveRotation(dt);
  }
  if (state == CameraState::kCameraRotating) ChangeCameraAngles(dt);
}

void BrineCamera::GetToRotate(float dt) {
  // Each frame covers the fraction dt of the distance left: at 0.02 s, 10 units away, it moves
  // 0.2. Such easing slows down and does not land exactly, hence the snap below. Turning starts
  // only once the camera is within kStartTurnDistance.
  const Vector3 position = Vector3::Lerp(myTransform->localPosition(), targetPos, dt);
  myTransform->SetLocalPosition(position);
  const float distance = Vector3::Distance(targetPos, position);
  if (distance > kStartTurnDistance) return;
  myTransform->SetLocalRotation(
      Quaternion::Lerp(myTransform->localRotation(), Quaternion::Euler(targetRotation), dt));
  if (distance >= kStartSnapDistance) return;

  myTransform->SetLocalEulerAngles(targetRotation);
  myTransform->SetLocalPosition(targetPos);
  startingRotation = false;
  // Must follow the snap, so that the offsets describe the exact resting pose.
  SetUpDiffs();
  GameController* controller = GameController::SharedController();
  if (controller && controller->player) {
    controller->player->CameraRotationComplete();
  } else {
    engine::Log::Write("BrineCamera: starting move ended without a registered orca to tell");
  }
  state = CameraState::kCameraBack;
}

void BrineCamera::CheckForLiveRotation(float dt) {
  if (startingRotation) return;
  const bool isUsingControls = IsUsingControls();
  if (IsPhone()) {
    // Two or more fingers, or a finger on the controls, do not orbit; the camera springs back
    // instead.
    if (!isUsingControls && engine::Input::touchCount() == 1) {
      const engine::Touch touch = engine::Input::GetTouch(0);
      // A resting finger holds the orbit angle: no spring-back while it stays down.
      if (touch.phase == engine::TouchPhase::Moved) {
        RotateCamera(kTouchScale * touch.deltaPosition.x, true);
      }
      return;
    }
    SpringBack(dt);
    return;
  }
  if (engine::Input::GetMouseButton(0) && !isUsingControls) {
    RotateCamera(engine::Input::GetAxis("Mouse X"), false);
    return;
  }
  SpringBack(dt);
}

void BrineCamera::SpringBack(float dt) {
  // A zero posDiff gives no offset to return to. RotateCamera sets shouldRevert, so a camera that
  // was not dragged is left alone.
  if (!(posDiff == Vector3::zero) && !IsUsingControls() && shouldRevert) RevertCamera(dt);
}

void BrineCamera::RotateCamera(float val, bool touch) {
  const GameController* controller = GameController::SharedController();
  // Outside a started game the drag is ignored, and shouldRevert stays as it was.
  if (!controller || controller->state != Constants::GameState::kGameStateStarted) return;
  const engine::Transform* pivot =
      changeZPos && targetTransform ? targetTransform.get() : target.get();
  // Touch deltas come in with the opposite sign, so a finger and a mouse moving right agree.
  const Vector3 axis = touch ? Vector3::down : Vector3::up;
  myTransform->RotateAround(pivot->position(), axis, speed * val);
  shouldRevert = true;
}

void BrineCamera::RevertCamera(float dt) {
  // The goal is rebuilt from the target's current pose every frame, so the camera returns to a
  // target that has moved meanwhile.
  const Vector3 goalPos = target->localPosition() + posDiff;
  const Vector3 goalAngles = target->localEulerAngles() + angleDiff;
  myTransform->SetLocalPosition(
      Vector3::Lerp(myTransform->localPosition(), goalPos, kRevertEasing * dt));
  myTransform->SetLocalRotation(Quaternion::Slerp(
      myTransform->localRotation(), Quaternion::Euler(goalAngles), kRevertEasing * dt));
  if (Vector3::Distance(myTransform->localPosition(), goalPos) < kRevertEndDistance) {
    shouldRevert = false;
  }
}

// During the opening move or a running switch neither branch matches, so the call is ignored.
void BrineCamera::SwitchCamera() {
  if (state == CameraState::kCameraBack) {
    targetState = CameraState::kCameraTop;
    state = CameraState::kCameraRotating;
  } else if (state == CameraState::kCameraTop) {
    targetState = CameraState::kCameraBack;
    state = CameraState::kCameraRotating;
  }
}

void BrineCamera::ChangeCameraAngles(float dt) {
  Vector3 goalPos;
  Vector3 goalAngles;
  // SwitchCamera sets targetState to one of these two before it enters kCameraRotating, so the
  // goals are filled in.
  if (targetState == CameraState::kCameraTop) {
    goalPos = topTargetPos;
    goalAngles = topTargetRotation;
  } else if (targetState == CameraState::kCameraBack) {
    goalPos = targetPos;
    goalAngles = targetRotation;
  }
  const Vector3 position =
      Vector3::Lerp(myTransform->localPosition(), goalPos, kViewChangeEasing * dt);
  myTransform->SetLocalPosition(position);
  myTransform->SetLocalRotation(Quaternion::Lerp(
      myTransform->localRotation(), Quaternion::Euler(goalAngles), kViewChangeEasing * dt));
  if (Vector3::Distance(position, goalPos) > kViewSnapDistance) return;

  // Reaching the goal leaves kCameraRotating, which ends these calls and lets live rotation and
  // the next switch work again.
  state = targetState;
  myTransform->SetLocalPosition(goalPos);
  myTransform->SetLocalEulerAngles(goalAngles);
  // The new view is where later spring-backs return to.
  SetUpDiffs();
}

}  // namespace brine
