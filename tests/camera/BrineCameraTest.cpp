/*
 * Runs the gameplay scene frame by frame and checks how its camera moves. The tests cover the
 * starting move, the change between the back and top views, the orbit by mouse or finger and the
 * return afterwards. Tests load a run, wait on the camera's state, then script input that the
 * following steps consume. Reaching a view records posDiff, the offset from the target that a
 * released orbit returns to, so the orbit tests settle in a view before they drag. Moves between
 * views end in an exact snap and are compared with equality, while the spring-back gets a
 * tolerance.
 */
#include <gtest/gtest.h>

#include <functional>

#include "camera/BrineCamera.h"
#include "gameplay/GameController.h"
#include "gamesupport/GameplaySceneFixture.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/input/ScriptedInput.h"
#include "platform/math/Quaternion.h"
#include "player/BrinePlayer.h"

namespace {

using brine::Constants;
using engine::Quaternion;
using engine::Vector2;
using engine::Vector3;
using CameraState = Constants::CameraState;

// A point of the screen's upper half where no widget of the gameplay screen lies.
constexpr Vector2 kOpenSky{640.0f, 560.0f};

class BrineCameraTest : public brine_test::GameplaySceneFixture {
 protected:
  engine::Transform* CameraTransform() const { return scene.mainCamera->transform(); }

  // Steps one frame at a time until done() holds; false when maxSeconds passed first.
  bool StepUntil(const std::function<bool()>& done, double maxSeconds = 15.0) {
    // The limit is counted in engine frames, not real time: at 60 frames a second, 15 seconds
    // allow about 900 steps.
    const int frames = static_cast<int>(maxSeconds / engine().options().frameSeconds);
    // The condition is tested before each step, so one that already holds costs no frame.
    for (int i = 0; i < frames && !done(); ++i) Step();
    // Asked once more because the last allowed step may have made it true; done() must therefore
    // have no side effects.
    return done();
  }

  // Loads a run and waits for the starting move to end in the back view.
  void SettleInBackView(engine::RuntimePlatform platform = engine::RuntimePlatform::kDesktop) {
    LoadGameplay(Constants::GameType::kGameTypeNormal, platform);
    ASSERT_TRUE(StepUntil([&] { return scene.camera->state == CameraState::kCameraBack; }));
    // Reaching the back view is not enough for the orbit tests, because the camera ignores drags
    // unless the run is in progress.
    ASSERT_TRUE(StepUntilStarted());
  }

  // Zero when the camera rests in its view. The goal is rebuilt from local positions because
  // posDiff is itself a difference of local positions.
  float DistanceFromRecordedPlace() const {
    const Vector3 goal = scene.target->localPosition() + scene.camera->posDiff;
    return Vector3::Distance(CameraTransform()->localPosition(), goal);
  }
};

TEST_F(BrineCameraTest, StartingMoveSlidesThenTurnsAndSignalsTheOrcaOnlyAtTheSnap) {
  LoadGameplay(Constants::GameType::kGameTypeNormal);
  const Vector3 scenePose = CameraTransform()->localPosition();
  const Quaternion sceneRotation = CameraTransform()->localRotation();
  ASSERT_TRUE(StepUntil([&] { return scene.camera->enabled(); }));
  EXPECT_EQ(CameraTransform()->localPosition(), scenePose) << "nothing moves before it starts";
  // The start has to lie beyond 25 units, otherwise the part of the move that only slides would be
  // empty and the loop would prove nothing about it.
  ASSERT_GT(Vector3::Distance(scenePose, scene.camera->targetPos), 25.0f);

  brine::BrineCamera* camera = scene.camera;
  bool hasTurnedEarly = false;
  bool wasSignalledEarly = false;
  while (camera->state != CameraState::kCameraBack) {
    const float before = Vector3::Distance(CameraTransform()->localPosition(), camera->targetPos);
    const Quaternion rotationBefore = CameraTransform()->localRotation();
    // Bounds the loop by engine time, so a camera that never arrives fails the test instead of
    // hanging it.
    ASSERT_LT(engine::Time::time(), 30.0f) << "the starting move never ended";
    Step();
    const float after = Vector3::Distance(CameraTransform()->localPosition(), camera->targetPos);
    // A frame that ends beyond 25 units must not have turned the camera.
    if (after > 25.0f && !(CameraTransform()->localRotation() == rotationBefore)) {
      hasTurnedEarly = true;
    }
    // Selects the frame that crosses the limit: a step from 25.4 to 24.9 enters here, the next one
    // from 24.9 to 24.4 does not.
    if (before > 25.0f && after <= 25.0f) {
      EXPECT_FALSE(CameraTransform()->localRotation() == sceneRotation)
          << "the turn starts on the first frame within 25 units";
    }
    // The signal is allowed in the very frame that snaps to the back view, so it counts as early
    // only while the state is still another one.
    if (camera->state != CameraState::kCameraBack && scene.player->isCameraRotationComplete) {
      wasSignalledEarly = true;
    }
  }
  EXPECT_FALSE(hasTurnedEarly);
  EXPECT_FALSE(wasSignalledEarly);
  EXPECT_TRUE(scene.player->isCameraRotationComplete);
  EXPECT_EQ(camera->state, CameraState::kCameraBack);
  EXPECT_EQ(CameraTransform()->localPosition(), camera->targetPos) << "snapped exactly";
  EXPECT_TRUE(CameraTransform()->localRotation() == Quaternion::Euler(camera->targetRotation));
  EXPECT_EQ(camera->posDiff, camera->targetPos - scene.target->localPosition());
}

TEST_F(BrineCameraTest, TheCameraButtonSwapsViewsAndIsIgnoredWhileMoving) {
  LoadGameplay(Constants::GameType::kGameTypeNormal);
  ASSERT_TRUE(StepUntil([&] { return scene.camera->enabled(); }));
  // Gives the enabled camera a frame, so the press below falls inside the starting move.
  Step();
  scene.camera->SwitchCamera();
  EXPECT_EQ(scene.camera->state, CameraState::kCameraStarting) << "ignored during the start";
  ASSERT_TRUE(StepUntil([&] { return scene.camera->state == CameraState::kCameraBack; }));

  scene.camera->SwitchCamera();
  // The state changes within the call, before any frame runs, and targetState names the view being
  // approached.
  EXPECT_EQ(scene.camera->state, CameraState::kCameraRotating);
  EXPECT_EQ(scene.camera->targetState, CameraState::kCameraTop);
  Step();
  scene.camera->SwitchCamera();
  EXPECT_EQ(scene.camera->targetState, CameraState::kCameraTop) << "ignored during a change";
  ASSERT_TRUE(StepUntil([&] { return scene.camera->state == CameraState::kCameraTop; }));
  EXPECT_EQ(CameraTransform()->localPosition(), scene.camera->topTargetPos);
  EXPECT_TRUE(CameraTransform()->localRotation() ==
              Quaternion::Euler(scene.camera->topTargetRotation));
  EXPECT_EQ(scene.camera->posDiff, scene.camera->topTargetPos - scene.target->localPosition())
      << "the top view becomes the place to spring back to";

  scene.camera->SwitchCamera();
  ASSERT_TRUE(StepUntil([&] { return scene.camera->state == CameraState::kCameraBack; }));
  EXPECT_EQ(CameraTransform()->localPosition(), scene.camera->targetPos);
}

TEST_F(BrineCameraTest, MouseOrbitSwingsAboutTheTargetAndSpringsBackToTheCurrentView) {
  SettleInBackView();
  engine::ScriptedInput& script = input();
  // The top view is used so that a return to the back view's offset would show up as a large
  // distance at the end.
  scene.camera->SwitchCamera();
  ASSERT_TRUE(StepUntil([&] { return scene.camera->state == CameraState::kCameraTop; }));
  const Vector3 pivot = scene.target->position();
  const Vector3 before = CameraTransform()->position();

  // 100 pixels right: "Mouse X" sums to 10, speed 1 -> 10 degrees about world up.
  script.DragMouse(0, kOpenSky, kOpenSky + Vector2(100.0f, 0.0f), 10);
  Step(11);
  // The drag must not be taken for the joystick, which would block the orbit.
  ASSERT_FALSE(scene.controller->isUsingControls);
  const Vector3 after = CameraTransform()->position();
  // Turning about the target keeps the distance to it, so a change here would mean the camera also
  // slid.
  EXPECT_NEAR(Vector3::Distance(after, pivot), Vector3::Distance(before, pivot), 1e-2f);
  // Dropping the height leaves only the turn about world up to be measured.
  const Vector3 flatBefore(before.x - pivot.x, 0.0f, before.z - pivot.z);
  const Vector3 flatAfter(after.x - pivot.x, 0.0f, after.z - pivot.z);
  EXPECT_NEAR(Vector3::SignedAngle(flatBefore, flatAfter, Vector3::up), 10.0f, 1.5f);
  EXPECT_TRUE(scene.camera->shouldRevert);

  // The flag set by the orbit is cleared once the camera is back, which makes it the signal to
  // wait for.
  ASSERT_TRUE(StepUntil([&] { return !scene.camera->shouldRevert; }, 5.0));
  EXPECT_LT(DistanceFromRecordedPlace(), 0.05f) << "back to the top view, not the back view";
  EXPECT_EQ(scene.camera->state, CameraState::kCameraTop);
}

TEST_F(BrineCameraTest, NoOrbitWhileTheJoystickIsHeldOrTheRunIsNotInProgress) {
  SettleInBackView();
  engine::ScriptedInput& script = input();
  const Vector3 rest = CameraTransform()->localPosition();

  // The state is set directly on the controller, so only the camera's reaction to it is under
  // test.
  scene.controller->state = Constants::GameState::kGameStatePaused;
  script.DragMouse(0, kOpenSky, kOpenSky + Vector2(100.0f, 0.0f), 10);
  // Twelve frames outlast the ten-frame drag, so none of it is left when the run resumes.
  Step(12);
  EXPECT_EQ(CameraTransform()->localPosition(), rest) << "no orbit while paused";
  scene.controller->state = Constants::GameState::kGameStateStarted;

  // Orbit, then hold the joystick: the angle is kept until the joystick is let go. Each drag
  // starts where the last one ended, so the press itself moves nothing.
  script.DragMouse(0, kOpenSky + Vector2(100.0f, 0.0f), kOpenSky + Vector2(200.0f, 0.0f), 10);
  Step(11);
  const Vector3 swung = CameraTransform()->localPosition();
  // Without a real swing the later equality check would hold trivially.
  ASSERT_GT(Vector3::Distance(swung, rest), 0.5f);
  // Set before the next step, so no frame of the spring-back can run first.
  scene.controller->isUsingControls = true;
  script.DragMouse(0, kOpenSky + Vector2(200.0f, 0.0f), kOpenSky + Vector2(100.0f, 0.0f), 10);
  // Sixty frames cover the drag and a long idle time after it, testing the blocked orbit and the
  // blocked return together.
  Step(60);
  EXPECT_EQ(CameraTransform()->localPosition(), swung) << "neither orbit nor spring-back";
  scene.controller->isUsingControls = false;
  StepSeconds(3.0);
  EXPECT_LT(DistanceFromRecordedPlace(), 0.05f);
}

TEST_F(BrineCameraTest, PhoneOrbitFollowsOneMovingFingerAndHoldsWhileItRests) {
  SettleInBackView(engine::RuntimePlatform::kAndroid);
  engine::ScriptedInput& script = input();
  const Vector3 rest = CameraTransform()->localPosition();

  script.TouchDown(0, 0, kOpenSky);
  script.TouchMove(1, 0, kOpenSky + Vector2(60.0f, 0.0f));
  Step(2);
  const Vector3 swung = CameraTransform()->localPosition();
  ASSERT_GT(Vector3::Distance(swung, rest), 0.5f) << "a moving finger swings the camera";
  EXPECT_FALSE(scene.controller->isUsingControls);
  Step(30);
  EXPECT_EQ(CameraTransform()->localPosition(), swung) << "a resting finger holds the angle";

  // A second finger starts the spring-back.
  script.TouchDown(0, 1, kOpenSky + Vector2(0.0f, -100.0f));
  Step(3);
  // At rest the camera is at its recorded place, so the right side is the distance at which the
  // return began; three frames only have to shorten it.
  EXPECT_LT(DistanceFromRecordedPlace(), Vector3::Distance(swung, rest));
  script.TouchUp(0, 1, kOpenSky + Vector2(0.0f, -100.0f));
  script.TouchUp(0, 0, kOpenSky + Vector2(60.0f, 0.0f));
  StepSeconds(3.0);
  EXPECT_LT(DistanceFromRecordedPlace(), 0.05f) << "lifting it springs back";
}

TEST_F(BrineCameraTest, ACameraOnItsTargetNeverSpringsBack) {
  LoadGameplay(Constants::GameType::kGameTypeNormal);
  // Changed before the move ends, so the snap puts the camera on the target and records a posDiff
  // of zero.
  scene.camera->targetPos = scene.target->localPosition();
  ASSERT_TRUE(StepUntil([&] { return scene.camera->state == CameraState::kCameraBack; }));
  ASSERT_TRUE(StepUntilStarted());
  ASSERT_EQ(scene.camera->posDiff, Vector3::zero);
  engine::ScriptedInput& script = input();
  // Orbiting about a pivot the camera sits on only turns it.
  const Quaternion rest = CameraTransform()->localRotation();
  script.DragMouse(0, kOpenSky, kOpenSky + Vector2(100.0f, 0.0f), 10);
  Step(11);
  const Quaternion swung = CameraTransform()->localRotation();
  ASSERT_FALSE(swung == rest);
  StepSeconds(2.0);
  EXPECT_TRUE(CameraTransform()->localRotation() == swung);
  // The request to return stays pending: with a zero offset the camera neither moves back nor
  // clears the flag.
  EXPECT_TRUE(scene.camera->shouldRevert);
}

TEST_F(BrineCameraTest, WithoutATargetTheCameraDoesNothing) {
  LoadGameplay(Constants::GameType::kGameTypeNormal);
  // Cleared before the camera is enabled, so the starting move never has a target to work with.
  scene.camera->target = nullptr;
  const Vector3 scenePose = CameraTransform()->localPosition();
  StepSeconds(12.0);
  EXPECT_TRUE(scene.camera->enabled());
  EXPECT_EQ(CameraTransform()->localPosition(), scenePose);
  // The player is signalled at the snap into the back view, which is not reached here.
  EXPECT_FALSE(scene.player->isCameraRotationComplete) << "creatures never start to spawn";
}

}  // namespace
