// Where the chase camera settles behind the orca, at the window shapes a player meets (16:9,
// 4:3, a phone held upright): the water far ahead and a creature biting at the orca's side or
// from behind it must be in the picture, with the orca low enough to see past it.
#include <gtest/gtest.h>

#include <string>

#include "camera/BrineCamera.h"
#include "gamesupport/RealGameplaySceneFixture.h"
#include "platform/core/GameObject.h"
#include "platform/rendering/Camera.h"
#include "player/BrinePlayer.h"
#include "scenes/SeaWorld.h"

namespace brine {
namespace {

using engine::Vector3;

class ChaseCameraFramingTest : public brine_test::RealGameplaySceneFixture {};

bool IsInView(const engine::Camera& camera, Vector3 point) {
  const Vector3 at = camera.WorldToViewportPoint(point);
  return at.z > camera.nearClipPlane && at.x > 0.0f && at.x < 1.0f && at.y > 0.0f && at.y < 1.0f;
}

TEST_F(ChaseCameraFramingTest, WaterAheadAndAnAttackerAtTheSideOrBehindStayInView) {
  LoadGameplay(Constants::GameType::kGameTypeNormal);
  StepSeconds(8.0);
  auto* chase = built.orca.mainCamera->GetComponent<BrineCamera>();
  ASSERT_EQ(chase->state, Constants::CameraState::kCameraBack);
  engine::Camera& camera = *built.orca.mainCamera->GetComponent<engine::Camera>();
  const engine::Transform* orca = built.orca.orca->transform();
  const Vector3 water(orca->position().x, SeaWorld::kMinYPos, orca->position().z);
  const Vector3 ahead = orca->forward();
  const Vector3 side = orca->right();
  // A biting creature's body is within a few metres of the orca's; its back just above water.
  const Vector3 up(0.0f, 0.5f, 0.0f);
  struct Shape {
    const char* name;
    float aspect;
  };
  const Shape shapes[] = {{"16:9", 16.0f / 9.0f}, {"4:3", 4.0f / 3.0f}, {"9:16", 9.0f / 16.0f}};
  for (const Shape& shape : shapes) {
    SCOPED_TRACE(shape.name);
    camera.aspect = shape.aspect;
    for (float s : {-1.0f, 1.0f}) {
      EXPECT_TRUE(IsInView(camera, water + side * (3.5f * s) + up)) << "beside, side " << s;
      EXPECT_TRUE(IsInView(camera, water + side * (3.0f * s) - ahead * 3.0f + up))
          << "behind and aside, side " << s;
    }
    EXPECT_TRUE(IsInView(camera, water + ahead * 40.0f)) << "the water 40 m ahead";
    // In the lower half of the picture, so what comes from ahead shows above it.
    EXPECT_LT(camera.WorldToViewportPoint(water).y, 0.5f);
  }
}

}  // namespace
}  // namespace brine
