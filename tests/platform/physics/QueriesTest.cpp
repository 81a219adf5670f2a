/*
 * Casts rays and lines and overlaps spheres against known scenes, and compares the hits with
 * positions worked out by hand. QueriesTest starts with a column of three slabs and covers layers,
 * triggers and ray lengths; ExactShapesTest starts empty and covers exact surfaces and bodies that
 * move. Many tests change a collider or transform and query again without a step between, so
 * queries have to reflect the scene as it is at the call.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <tuple>

#include "platform/core/Transform.h"
#include "platform/physics/Physics.h"
#include "platform/physics/PhysicsTestScene.h"
#include "support/EngineFixture.h"

namespace {

using engine::Physics;
using engine::QueryTriggerInteraction;
using engine::RaycastHit;
using engine::Vector3;

// Layer numbers, not masks. A query takes one bit per layer, so a mask for this layer alone is 1
// << kEnemies, which is 256.
constexpr int kIgnoreRaycast = 2;
constexpr int kEnemies = 8;

// A column of slabs along y: "Gull" (layer Ignore Raycast) at 30, "Water" (layer 4) at 20,
// "Ground" (layer 0) at 10, each 4 x 1 x 4 and tagged after its name.
class QueriesTest : public engine_test::EngineFixture {
 protected:
  // Runs before GoogleTest calls SetUp, so whatever the object makers need has to be ready once
  // the EngineFixture base is constructed.
  QueriesTest() {
    // The three tuples must deduce to the same type for the braced list to compile, hence the f on
    // each height and a plain int for each layer.
    for (auto [name, y, layer] : {std::tuple{"Gull", 30.0f, kIgnoreRaycast},
                                  std::tuple{"Water", 20.0f, 4}, std::tuple{"Ground", 10.0f, 0}}) {
      engine::BoxCollider* box = physics_test::MakeBox(name, {0, y, 0}, {4, 1, 4}, layer);
      box->gameObject()->SetTag(name);
    }
  }
};

TEST_F(QueriesTest, DownwardRayHonoursLayerMasksAndReportsTheHit) {
  struct Case {
    const char* what;
    int mask;
    const char* expectedTag;  // null: no hit
  } cases[] = {{"default layers skip Ignore Raycast", Physics::DefaultRaycastLayers, "Water"},
               {"all layers", Physics::AllLayers, "Gull"},
               {"only layer 0", 1 << 0, "Ground"},
               {"no layer", 0, nullptr}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    RaycastHit hit;
    const bool isHit =
        Physics::Raycast({0, 200, 0}, Vector3::down, &hit, Physics::kInfinity, c.mask);
    ASSERT_EQ(isHit, c.expectedTag != nullptr);
    // With no hit there is nothing to read from hit, so the checks below are for real hits.
    if (!isHit) continue;
    EXPECT_EQ(hit.transform->gameObject()->tag(), c.expectedTag);
    EXPECT_EQ(hit.collider->transform(), hit.transform);
    // The ray comes from above, so it meets the top face, half a metre over the slab's centre: for
    // Water that is y 20.5, at a distance of 179.5.
    EXPECT_NEAR(hit.point.y, hit.transform->position().y + 0.5f, 1e-3f);
    EXPECT_NEAR(hit.distance, 200.0f - hit.point.y, 1e-3f);
    EXPECT_NEAR(hit.normal.y, 1.0f, 1e-4f);
  }
}

// From y 25 the top of Water at 20.5 is 4.5 m away, so a length of 4.0 falls short and 4.6 reaches
// it. A zero direction or a negative length gives no hit. The upward ray finds nothing because
// only Gull is above, and it is not on layer 4.
TEST_F(QueriesTest, RayLengthLinecastAndBadRaysHitOnlyWhatTheyReach) {
  EXPECT_FALSE(Physics::Raycast({0, 25, 0}, Vector3::down, 4.0f));
  EXPECT_TRUE(Physics::Raycast({0, 25, 0}, Vector3::down, 4.6f));
  EXPECT_FALSE(Physics::Raycast({0, 25, 0}, Vector3::zero));
  EXPECT_FALSE(Physics::Raycast({0, 25, 0}, Vector3::down, -1.0f));
  EXPECT_FALSE(Physics::Raycast({0, 25, 0}, Vector3::up, Physics::kInfinity, 1 << 4));

  RaycastHit hit;
  EXPECT_TRUE(Physics::Linecast({0, 25, 0}, {0, 5, 0}, &hit));
  EXPECT_EQ(hit.transform->gameObject()->name(), "Water");
  // Ends at 21, half a metre above Water's top face.
  EXPECT_FALSE(Physics::Linecast({0, 25, 0}, {0, 21, 0}));
}

TEST_F(QueriesTest, RayStartingInsideAColliderPassesThroughIt) {
  RaycastHit hit;
  // The origin is the centre of Water. Neither the slab around it nor its lower face at 19.5 is
  // reported, so the first hit is the next slab down.
  ASSERT_TRUE(Physics::Raycast({0, 20, 0}, Vector3::down, &hit));
  EXPECT_EQ(hit.transform->gameObject()->name(), "Ground");
}

// The volume is the highest object, so whether the ray stops at it or goes on to Water shows if
// triggers were counted. The query's own argument wins over the global setting in both directions:
// kIgnore while the setting is on, and kCollide while it is off.
TEST_F(QueriesTest, TriggersAreHitByDefaultUnlessTheSettingOrTheQuerySaysNo) {
  engine::BoxCollider* volume = physics_test::MakeBox("Volume", {0, 40, 0}, {4, 1, 4});
  volume->SetIsTrigger(true);
  RaycastHit hit;
  ASSERT_TRUE(Physics::queriesHitTriggers());
  ASSERT_TRUE(Physics::Raycast({0, 200, 0}, Vector3::down, &hit));
  EXPECT_EQ(hit.collider, volume);
  ASSERT_TRUE(Physics::Raycast({0, 200, 0}, Vector3::down, &hit, Physics::kInfinity,
                               Physics::DefaultRaycastLayers, QueryTriggerInteraction::kIgnore));
  EXPECT_EQ(hit.transform->gameObject()->name(), "Water");

  Physics::SetQueriesHitTriggers(false);
  ASSERT_TRUE(Physics::Raycast({0, 200, 0}, Vector3::down, &hit));
  EXPECT_EQ(hit.transform->gameObject()->name(), "Water");
  // A sphere of 1 m at y 40 can reach nothing but the volume, so the count is either 0 or 1.
  EXPECT_EQ(Physics::OverlapSphere({0, 40, 0}, 1.0f).size(), 0u);
  EXPECT_EQ(Physics::OverlapSphere({0, 40, 0}, 1.0f, Physics::AllLayers,
                                   QueryTriggerInteraction::kCollide)
                .size(),
            1u);
}

TEST_F(QueriesTest, OverlapSphereFindsEachColliderInReachOnceOnTheMaskedLayers) {
  std::vector<engine::Collider*> enemies;
  // The fish stand at x 100, 103 and 106 with a radius of 0.5, far from the slab column. A 3 m
  // sphere at 100 reaches the second one's surface at 102.5.
  for (int i = 0; i < 3; ++i) {
    engine::Rigidbody* fish =
        physics_test::MakeBall("Fish" + std::to_string(i), {100.0f + 3.0f * i, 0, 0});
    fish->gameObject()->SetLayer(kEnemies);
    fish->SetUseGravity(false);
    enemies.push_back(fish->GetComponent<engine::Collider>());
  }
  physics_test::MakeBox("Rock", {101, 0, 0}, {1, 1, 1});

  // Reaches the first two fish (the third's surface is at 105.5) and the rock.
  const std::vector<engine::Collider*> all = Physics::OverlapSphere({100, 0, 0}, 3.0f);
  EXPECT_EQ(all.size(), 3u);
  const std::vector<engine::Collider*> fish =
      Physics::OverlapSphere({100, 0, 0}, 3.0f, 1 << kEnemies);
  // Comparing whole vectors checks the order as well, and a collider listed twice would fail.
  EXPECT_EQ(fish, (std::vector<engine::Collider*>{enemies[0], enemies[1]}));

  // Moved by code just before the query, as the game does.
  enemies[2]->transform()->SetPosition({100, 0, 1});
  EXPECT_EQ(Physics::OverlapSphere({100, 0, 0}, 3.0f, 1 << kEnemies).size(), 3u);
  // A negative radius finds nothing, even at a point where a fish lies.
  EXPECT_TRUE(Physics::OverlapSphere({100, 0, 0}, -1.0f).empty());
}

TEST_F(QueriesTest, DisabledOrResizedCollidersAreSeenAsTheyAreNow) {
  engine::BoxCollider* water =
      engine::GameObject::Find("Water")->GetComponent<engine::BoxCollider>();
  // Growing the slab from 1 to 5 m about its centre at 20 lifts the top face to 22.5, and bounds()
  // reports the half size, 2.5. No step runs before the ray is cast.
  water->SetSize({4, 5, 4});
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast({0, 200, 0}, Vector3::down, &hit));
  EXPECT_NEAR(hit.point.y, 22.5f, 1e-3f);
  EXPECT_NEAR(water->bounds().extents.y, 2.5f, 1e-5f);

  water->SetEnabled(false);
  ASSERT_TRUE(Physics::Raycast({0, 200, 0}, Vector3::down, &hit));
  EXPECT_EQ(hit.transform->gameObject()->name(), "Ground");
}

TEST_F(QueriesTest, BoundsFollowPoseScaleAndShape) {
  engine::BoxCollider* box = physics_test::MakeBox("Turned", {5, 0, 0}, {2, 2, 2});
  box->SetCenter({0, 1, 0});
  box->transform()->SetLocalScale({1, 2, 1});
  box->transform()->SetRotation(engine::Quaternion::Euler(0, 45, 0));
  // The centre offset of 1 is doubled by the scale and not changed by a turn about y. The half
  // sizes are 1, 2 and 1 after scaling; turned by 45 degrees, the square footprint reaches cos 45
  // + sin 45 = √2 along x and z.
  EXPECT_EQ(box->bounds().center, Vector3(5, 2, 0));
  EXPECT_EQ(box->bounds().extents, Vector3(std::sqrt(2.0f), 2, std::sqrt(2.0f)));

  engine::Rigidbody* ball = physics_test::MakeBall("Ball", {0, 3, 0}, 0.5f);
  ball->transform()->SetLocalScale({1, 3, 2});
  ball->transform()->SetRotation(engine::Quaternion::Euler(30, 10, 0));
  // A sphere stays a sphere under uneven scale: the largest factor counts, so 0.5 * 3 = 1.5 on
  // each axis, and the rotation makes no difference.
  EXPECT_EQ(ball->GetComponent<engine::Collider>()->bounds().extents, Vector3(1.5f, 1.5f, 1.5f));

  engine::TerrainCollider* floor = physics_test::MakeFlatTerrain(0.0f);
  // Three samples along x and two along z, 2 m apart, span 2 * 2 = 4 m by 1 * 2 = 2 m. The y range
  // comes from the smallest and largest sample, 0 and 5.
  floor->SetHeights(3, 2, {0, 1, 2, 3, 4, 5}, 2.0f);
  const engine::Bounds field = floor->bounds();
  EXPECT_EQ(field.min(), Vector3(0, 0, 0));
  EXPECT_EQ(field.max(), Vector3(4, 5, 2));
}

}  // namespace

namespace {

class ExactShapesTest : public engine_test::EngineFixture {};

TEST_F(ExactShapesTest, RaysLandOnTheFacesOfBoxesAndSpheresNotShortOfThem) {
  // A wide flat box whose top face is y = 0, as the sea is built, and a ball above its corner.
  engine::BoxCollider* sea = physics_test::MakeBox("Sea", {0.0f, -5.0f, 0.0f}, {400, 10, 400});
  physics_test::MakeBall("Ball", {150.0f, 3.0f, 150.0f}, 0.5f)->SetUseGravity(false);
  struct Case {
    Vector3 origin;
    Vector3 direction;
    Vector3 point;
    Vector3 normal;
  } cases[] = {
      {{10.0f, 20.0f, -30.0f}, Vector3::down, {10.0f, 0.0f, -30.0f}, Vector3::up},
      {{0.0f, 5.0f, 0.0f}, Vector3{1.0f, -1.0f, 0.0f}, {5.0f, 0.0f, 0.0f}, Vector3::up},
      {{150.0f, 10.0f, 150.0f}, Vector3::down, {150.0f, 3.5f, 150.0f}, Vector3::up},
      {{140.0f, 3.0f, 150.0f}, Vector3::right, {149.5f, 3.0f, 150.0f}, Vector3::left},
      {{-250.0f, -2.0f, 0.0f}, Vector3::right, {-200.0f, -2.0f, 0.0f}, Vector3::left},
  };
  // The second ray's direction is not of unit length, yet its distance must still come out in
  // metres: from (0, 5, 0) to (5, 0, 0) is about 7.07. The last two rays run level and meet side
  // faces, the ball at 150 - 0.5 and the sea at -200.
  for (const Case& c : cases) {
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(c.origin, c.direction, &hit));
    SCOPED_TRACE(hit.collider->name());
    EXPECT_NEAR((hit.point - c.point).magnitude(), 0.0f, 1e-4f);
    EXPECT_NEAR((hit.normal - c.normal).magnitude(), 0.0f, 1e-4f);
    EXPECT_NEAR(hit.distance, (c.point - c.origin).magnitude(), 1e-4f);
  }
  sea->transform()->SetRotation(engine::Quaternion::Euler(0.0f, 0.0f, 90.0f));
  RaycastHit turned;
  // The centre stays at -5 while the 400 m side now stands upright, so the top is at -5 + 200 =
  // 195.
  ASSERT_TRUE(Physics::Raycast({0.0f, 300.0f, 0.0f}, Vector3::down, &turned));
  EXPECT_NEAR(turned.point.y, 200.0f - 5.0f, 1e-3f) << "turned on its side: 400 tall, 10 wide";
}

// A body's one box is met where its body's pose, its own centre and its size put it now.
TEST_F(ExactShapesTest, RaysMeetABodysBoxAsItIsMovedTurnedAndResized) {
  engine::BoxCollider* crate = physics_test::MakeBox("Crate", {20.0f, 3.0f, 20.0f}, {4, 1, 1});
  crate->gameObject()->AddComponent<engine::Rigidbody>()->SetUseGravity(false);
  // Gives the height of the first surface below the point, or -1 for a miss. That works as a
  // marker because the surfaces in this test are all above 0.
  auto topUnder = [](Vector3 above) {
    RaycastHit hit;
    return Physics::Raycast(above, Vector3::down, &hit) ? hit.point.y : -1.0f;
  };
  EXPECT_NEAR(topUnder({21.5f, 10.0f, 20.0f}), 3.5f, 1e-4f);
  crate->transform()->SetRotation(engine::Quaternion::Euler(0.0f, 0.0f, 90.0f));
  EXPECT_NEAR(topUnder({20.0f, 10.0f, 20.0f}), 5.0f, 1e-4f) << "stood on end: 4 tall";
  EXPECT_EQ(topUnder({21.5f, 10.0f, 20.0f}), -1.0f) << "and 1 wide";
  // The offset lies along the box's own x axis, which now points up: the centre rises from 3 to 4
  // and the top from 5 to 6. The next resize adds another metre on each end, which gives 7.
  crate->SetCenter({1.0f, 0.0f, 0.0f});
  EXPECT_NEAR(topUnder({20.0f, 10.0f, 20.0f}), 6.0f, 1e-4f) << "its centre turns with it";
  crate->SetSize({6, 1, 1});
  EXPECT_NEAR(topUnder({20.0f, 10.0f, 20.0f}), 7.0f, 1e-4f);
  crate->transform()->SetPosition({30.0f, 3.0f, 20.0f});
  EXPECT_NEAR(topUnder({30.0f, 10.0f, 20.0f}), 7.0f, 1e-4f);
  // The old place must be empty as well; a box left behind there would still be hit.
  EXPECT_EQ(topUnder({20.0f, 10.0f, 20.0f}), -1.0f);
}

// A step writes each moving body's pose back to its transform; what rides on the body moves with
// it, and code that moves the body before the next query has the last word.
TEST_F(ExactShapesTest, QueriesFollowABodysOwnTriggerAndACodeMoveJustAfterAStep) {
  engine::Rigidbody* carrier = physics_test::MakeBall("Carrier", {0.0f, 3.0f, 0.0f});
  auto* sense = carrier->gameObject()->AddComponent<engine::SphereCollider>();
  sense->SetIsTrigger(true);
  sense->SetRadius(2.0f);
  // Kept 20 m away in z, so that the rays aimed at one body cannot meet the other.
  engine::Rigidbody* plain = physics_test::MakeBall("Plain", {0.0f, 3.0f, 20.0f});
  for (engine::Rigidbody* body : {carrier, plain}) {
    body->SetUseGravity(false);
    body->SetVelocity({10.0f, 0.0f, 0.0f});
  }
  StepSeconds(1.0);
  auto hitUnder = [](Vector3 above) {
    RaycastHit hit;
    const bool isHit =
        Physics::Raycast(above, Vector3::down, &hit, Physics::kInfinity,
                         Physics::DefaultRaycastLayers, QueryTriggerInteraction::kCollide);
    return isHit ? hit.collider : nullptr;
  };
  // Past the ball's 0.5 m, only its 2 m trigger reaches.
  const float x = carrier->transform()->position().x;
  ASSERT_GT(x, 9.0f);
  EXPECT_EQ(hitUnder({x + 1.5f, 10.0f, 0.0f}), sense);
  // The trigger's 2 m reach covered x 1.5 before the carrier left, so a hit here would mean that
  // its old place was still in use.
  EXPECT_EQ(hitUnder({1.5f, 10.0f, 0.0f}), nullptr) << "nothing left at the start";

  // Frames until a step has written the ball's pose back, with no query since.
  const float before = plain->transform()->position().x;
  // Not every frame runs a physics step, so it goes on until the position changes, with a limit of
  // 10 frames. A query in this loop would spoil the case, which needs the code move to come
  // straight after the write-back.
  for (int i = 0; i < 10 && plain->transform()->position().x == before; ++i) Step(1);
  const float left = plain->transform()->position().x;
  ASSERT_NE(left, before);
  plain->transform()->SetPosition({50.0f, 3.0f, 20.0f});
  const engine::Collider* moved = hitUnder({50.0f, 10.0f, 20.0f});
  ASSERT_NE(moved, nullptr);
  // Compared by body, because the pointer returned is that of the ball's collider.
  EXPECT_EQ(moved->attachedRigidbody(), plain);
  EXPECT_EQ(hitUnder({left, 10.0f, 20.0f}), nullptr);
}

// The box reaches 1 m from its centre. At x 2.99 a 2 m sphere gets to 0.99 and touches; at 3.01 it
// stops at 1.01. From (2, 2, 2) the nearest corner is √3, about 1.732, away, which lies between
// 1.72 and 1.74. A sphere wholly inside the box counts too.
TEST_F(ExactShapesTest, OverlapSphereTouchesBoxesExactlyAtTheirFacesAndCorners) {
  physics_test::MakeBox("Crate", {0.0f, 0.0f, 0.0f}, {2, 2, 2}, kEnemies);
  struct Case {
    Vector3 centre;
    float radius;
    bool touches;
  } cases[] = {
      {{2.99f, 0.0f, 0.0f}, 2.0f, true}, {{3.01f, 0.0f, 0.0f}, 2.0f, false},
      {{2.0f, 2.0f, 2.0f}, 1.74f, true}, {{2.0f, 2.0f, 2.0f}, 1.72f, false},
      {{0.0f, 0.0f, 0.0f}, 0.1f, true},
  };
  for (const Case& c : cases) {
    // The sum is just a label, but it differs for each row, so it tells which case failed.
    SCOPED_TRACE(c.centre.x + c.radius);
    EXPECT_EQ(Physics::OverlapSphere(c.centre, c.radius, 1 << kEnemies).size(),
              c.touches ? 1u : 0u);
  }
}

TEST_F(ExactShapesTest, AFrictionlessFloorLetsABodySlideAtTheSpeedItWasGiven) {
  struct Case {
    float friction;
    bool keepsSpeed;
  } cases[] = {{0.0f, true}, {0.5f, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.friction);
    // Each friction value starts from a fresh world, so the floor and crate of the case before
    // cannot interfere. The pointers are taken after the restart for the same reason.
    RestartEngine();
    engine::BoxCollider* floor =
        physics_test::MakeBox("Floor", {0.0f, -5.0f, 0.0f}, {400, 10, 400});
    floor->SetFriction(c.friction);
    engine::BoxCollider* crate = physics_test::MakeBox("Crate", {0.0f, 0.5f, 0.0f}, {1, 1, 1});
    auto* body = crate->gameObject()->AddComponent<engine::Rigidbody>();
    body->SetConstraints(engine::RigidbodyConstraints::kFreezeRotation);
    StepSeconds(0.5);
    // A swimmer's rule: the speed is set every step.
    for (int step = 0; step < 100; ++step) {
      // The vertical speed is passed through unchanged, so that setting the slide does not disturb
      // how gravity and the floor hold the crate.
      body->SetVelocity({0.0f, body->velocity().y, 0.675f});
      Step();
    }
    // Friction shows here only if the last frame ran a physics step; without one, the speed just
    // set would be read back. Keep this in mind when changing the settling time or the number of
    // frames.
    const float speed = body->velocity().z;
    if (c.keepsSpeed) {
      EXPECT_FLOAT_EQ(speed, 0.675f);
    } else {
      EXPECT_LT(speed, 0.66f) << "friction eats into it every step";
    }
  }
}

}  // namespace
