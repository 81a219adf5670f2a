#include <gtest/gtest.h>

#include <cmath>

#include "camera/CameraMove.h"
#include "camera/SmoothFollow.h"
#include "platform/core/GameObject.h"
#include "platform/math/Mathf.h"
#include "platform/math/Quaternion.h"
#include "support/EngineFixture.h"

namespace {

using brine::CameraMove;
using brine::SmoothFollow;
using engine::GameObject;
using engine::Quaternion;
using engine::Vector3;

constexpr float kTolerance = 1e-3f;

void ExpectNear(Vector3 actual, Vector3 expected, float tolerance = kTolerance) {
  EXPECT_NEAR(actual.x, expected.x, tolerance);
  EXPECT_NEAR(actual.y, expected.y, tolerance);
  EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// A camera under a rig (so local and world poses differ) gliding to its pose, and a target to
// follow afterwards.
struct IntroRig {
  GameObject* rig = nullptr;
  GameObject* camera = nullptr;
  GameObject* target = nullptr;
  CameraMove* move = nullptr;
  SmoothFollow* follow = nullptr;
};

IntroRig BuildIntroRig() {
  IntroRig scene;
  scene.rig = GameObject::Create("Rig");
  scene.rig->transform()->SetPosition(Vector3(100.0f, 0.0f, 0.0f));
  scene.camera = GameObject::Create("IntroCamera");
  scene.camera->transform()->SetParent(scene.rig->transform(), false);
  scene.move = scene.camera->AddComponent<CameraMove>();
  scene.move->targetPos = Vector3(0.0f, 20.0f, -30.0f);
  scene.move->targetAngles = Vector3(30.0f, 0.0f, 0.0f);
  scene.target = GameObject::Create("Target");
  scene.target->transform()->SetPosition(Vector3(100.0f, 50.0f, 40.0f));
  scene.follow = scene.camera->AddComponent<SmoothFollow>();
  scene.follow->target = scene.target->transform();
  scene.follow->lookAtTransform = scene.target->transform();
  scene.follow->SetEnabled(false);
  return scene;
}

class CameraMoveTest : public engine_test::EngineFixture {};

TEST_F(CameraMoveTest, FollowStaysOffDuringTheGlideAndTakesOverFromTheReachedPose) {
  IntroRig scene;
  LoadScene("Intro", [&] { scene = BuildIntroRig(); });

  StepSeconds(0.5);
  EXPECT_FALSE(scene.move->IsAnimDone());
  EXPECT_FALSE(scene.follow->enabled());
  // Halfway through a linear glide from the origin.
  ExpectNear(scene.camera->transform()->localPosition(), Vector3(0.0f, 10.0f, -15.0f), 0.5f);

  int frames = 0;
  while (!scene.move->IsAnimDone() && frames++ < 60) Step();
  ASSERT_TRUE(scene.move->IsAnimDone());
  EXPECT_TRUE(scene.follow->enabled());

  // The follow starts from the glide's end: in the frame the glide ended the height is 20 (the
  // follow has not run yet) or one damped step from 20 towards 55 (it ran after the tween).
  const float dt = 1.0f / 60.0f;
  const float firstStep = engine::Mathf::Lerp(20.0f, 55.0f, 2.0f * dt);
  float height = scene.camera->transform()->position().y;
  EXPECT_TRUE(std::abs(height - 20.0f) < kTolerance || std::abs(height - firstStep) < kTolerance)
      << height;
  Step();
  EXPECT_NEAR(scene.camera->transform()->position().y,
              engine::Mathf::Lerp(height, 55.0f, 2.0f * dt), kTolerance);
  // Behind the target (yaw 0) at the horizontal distance, looking at it.
  Vector3 position = scene.camera->transform()->position();
  EXPECT_NEAR(position.x, 100.0f, kTolerance);
  EXPECT_NEAR(position.z, 30.0f, kTolerance);
  Vector3 toTarget = (scene.target->transform()->position() - position).normalized();
  ExpectNear(scene.camera->transform()->forward(), toTarget);
}

class SmoothFollowTest : public engine_test::EngineFixture {
 protected:
  // A running follower at cameraStart with yaw cameraYaw, behind a target at (0, 10, 0).
  void Build(Vector3 cameraStart, float cameraYaw, float targetYaw) {
    LoadScene("Follow", [&] {
      target = GameObject::Create("Target");
      target->transform()->SetPosition(Vector3(0.0f, 10.0f, 0.0f));
      target->transform()->SetEulerAngles(Vector3(0.0f, targetYaw, 0.0f));
      camera = GameObject::Create("Camera");
      camera->transform()->SetPosition(cameraStart);
      camera->transform()->SetEulerAngles(Vector3(0.0f, cameraYaw, 0.0f));
      follow = camera->AddComponent<SmoothFollow>();
      follow->target = target->transform();
    });
  }

  GameObject* target = nullptr;
  GameObject* camera = nullptr;
  SmoothFollow* follow = nullptr;
};

TEST_F(SmoothFollowTest, FixedHeightIgnoresHeightAndItsDamping) {
  const struct {
    float height;
    float heightDamping;
  } cases[] = {{5.0f, 2.0f}, {40.0f, 100.0f}, {-7.0f, 0.0f}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "height " << c.height << " damping " << c.heightDamping);
    Build(Vector3(0.0f, 80.0f, -10.0f), 0.0f, 0.0f);
    follow->fixYPos = true;
    follow->height = c.height;
    follow->heightDamping = c.heightDamping;
    Step();
    EXPECT_FLOAT_EQ(camera->transform()->position().y, 10.0f);
    RestartEngine();
  }
}

TEST_F(SmoothFollowTest, MissingTargetLeavesTheCameraWhereItIs) {
  Build(Vector3(3.0f, 4.0f, 5.0f), 20.0f, 0.0f);
  Step();
  follow->target = nullptr;
  Vector3 before = camera->transform()->position();
  Quaternion rotation = camera->transform()->rotation();
  StepSeconds(1.0);
  ExpectNear(camera->transform()->position(), before);
  EXPECT_TRUE(camera->transform()->rotation() == rotation);
}

TEST_F(SmoothFollowTest, YawTurnsTheShortWayAcrossZero) {
  // From 350 towards 10 the short way passes 0; the long way would pass 180.
  Build(Vector3(0.0f, 15.0f, -10.0f), 350.0f, 10.0f);
  Step();
  const float dt = 1.0f / 60.0f;
  float yaw = 350.0f + 20.0f * 3.0f * dt;
  Vector3 expected = Vector3(0.0f, 10.0f, 0.0f) -
                     Quaternion::Euler(0.0f, yaw, 0.0f) * Vector3::forward * follow->distance;
  Vector3 position = camera->transform()->position();
  EXPECT_NEAR(position.x, expected.x, kTolerance);
  EXPECT_NEAR(position.z, expected.z, kTolerance);
  // Without a look-at object the camera keeps its own rotation.
  EXPECT_NEAR(camera->transform()->eulerAngles().y, 350.0f, 0.01f);
}

TEST_F(SmoothFollowTest, DampingPastOneSnapsWithoutOvershoot) {
  Build(Vector3(0.0f, 100.0f, -10.0f), 0.0f, 90.0f);
  follow->rotationDamping = 1000.0f;
  follow->heightDamping = 1000.0f;
  Step();
  // Exactly behind a target facing +x, at its height plus `height`.
  ExpectNear(camera->transform()->position(), Vector3(-10.0f, 15.0f, 0.0f));
}

}  // namespace
