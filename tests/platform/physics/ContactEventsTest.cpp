/*
 * Drops, lifts, disables and destroys bodies in a stepped physics world and checks which contact
 * events each object hears, and in what order. Each test builds its scene with the physics_test
 * makers, puts a ContactRecorder on the objects it listens to before the first step, then
 * alternates between changing the scene and stepping. The recorded lists are not cleared, so a
 * later expectation repeats the earlier events and also proves that nothing extra arrived in
 * between.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "platform/core/Transform.h"
#include "platform/physics/PhysicsTestScene.h"
#include "platform/physics/PhysicsWorld.h"
#include "support/EngineFixture.h"

namespace {

using engine::Vector3;
using physics_test::ContactRecorder;

class ContactEventsTest : public engine_test::EngineFixture {};

// Each recorder writes down the name of the other object, so the two lists mirror each other. With
// a radius of 0.5 over a field at 2.0, the ball's centre comes to rest at 2.5.
TEST_F(ContactEventsTest, FallingBodyBeginsOneCollisionWithHeightFieldAndEndsOneWhenLifted) {
  engine::TerrainCollider* floor = physics_test::MakeFlatTerrain(2.0f);
  auto* floorEvents = floor->gameObject()->AddComponent<ContactRecorder>();
  engine::Rigidbody* ball = physics_test::MakeBall("Ball", {4.0f, 6.0f, 4.0f});
  auto* ballEvents = ball->gameObject()->AddComponent<ContactRecorder>();

  StepSeconds(2.0);
  EXPECT_EQ(ballEvents->events, (std::vector<std::string>{"+c Floor"}));
  EXPECT_EQ(floorEvents->events, (std::vector<std::string>{"+c Ball"}));
  // Resting on the field: its surface is at the sample height, not at the field's middle.
  EXPECT_NEAR(ball->position().y, 2.5f, 0.05f);

  // Gravity goes off before the lift so that the ball hangs at 8 m; otherwise it would be falling
  // back to the field while its end event is awaited.
  ball->SetUseGravity(false);
  ball->transform()->SetPosition({4.0f, 8.0f, 4.0f});
  StepSeconds(0.5);
  EXPECT_EQ(ballEvents->events, (std::vector<std::string>{"+c Floor", "-c Floor"}));
  EXPECT_EQ(floorEvents->events, (std::vector<std::string>{"+c Ball", "-c Ball"}));
}

// The contact that ends and the one that begins in the same step, and the next one after them,
// each name their own partner: a finished contact's place is taken over by a later one.
TEST_F(ContactEventsTest, ContactsEndingAndBeginningTogetherEachNameTheirOwnPartner) {
  engine::TerrainCollider* floor = physics_test::MakeFlatTerrain(0.0f);
  auto* floorEvents = floor->gameObject()->AddComponent<ContactRecorder>();
  engine::Rigidbody* first = physics_test::MakeBall("First", {2.0f, 1.0f, 2.0f});
  engine::Rigidbody* second = physics_test::MakeBall("Second", {6.0f, 8.0f, 6.0f});
  // Second hovers at 8 m until it is moved, so First alone touches the floor during the first
  // second.
  second->SetUseGravity(false);
  auto* secondEvents = second->gameObject()->AddComponent<ContactRecorder>();
  StepSeconds(1.0);
  ASSERT_EQ(floorEvents->events, (std::vector<std::string>{"+c First"}));

  // Read before First is lifted: Second is put down at the height where First lay, so it touches
  // at once and its begin falls together with First's end.
  const Vector3 resting = first->position();
  first->SetUseGravity(false);
  first->transform()->SetPosition({2.0f, 8.0f, 2.0f});
  second->transform()->SetPosition({6.0f, resting.y, 6.0f});
  StepSeconds(0.1);
  EXPECT_EQ(floorEvents->events, (std::vector<std::string>{"+c First", "-c First", "+c Second"}));

  // The roles swap, but not at the same moment: Second's contact ends at once, while First has 7.5
  // m to fall before its new one begins. Second still has no gravity and stays up.
  second->transform()->SetPosition({6.0f, 8.0f, 6.0f});
  first->SetUseGravity(true);
  StepSeconds(1.5);
  EXPECT_EQ(floorEvents->events, (std::vector<std::string>{"+c First", "-c First", "+c Second",
                                                           "-c Second", "+c First"}));
  EXPECT_EQ(secondEvents->events, (std::vector<std::string>{"+c Floor", "-c Floor"}));
}

// The volume spans y 4 to 6. With a radius of 0.5 the ball enters when its centre passes 6.5,
// after 1.5 m of fall, and is clear of it below 3.5, after 4.5 m. The check at 0.9 s has to land
// between the two, so heights and times must be changed together.
TEST_F(ContactEventsTest, BodyFallingThroughTriggerEntersOnceAndExitsOnce) {
  engine::BoxCollider* volume = physics_test::MakeBox("Volume", {0, 5, 0}, {4, 2, 4});
  volume->SetIsTrigger(true);
  auto* volumeEvents = volume->gameObject()->AddComponent<ContactRecorder>();
  engine::Rigidbody* ball = physics_test::MakeBall("Ball", {0, 8, 0});
  auto* ballEvents = ball->gameObject()->AddComponent<ContactRecorder>();

  StepSeconds(0.9);
  EXPECT_EQ(volumeEvents->events, (std::vector<std::string>{"+t Ball"}));
  EXPECT_EQ(ballEvents->events, (std::vector<std::string>{"+t Volume"}));
  StepSeconds(1.0);
  EXPECT_EQ(volumeEvents->events, (std::vector<std::string>{"+t Ball", "-t Ball"}));
  EXPECT_EQ(ballEvents->Count("+c"), 0) << "a trigger must not collide";
}

TEST_F(ContactEventsTest, SwitchingToTriggerEndsTheCollisionAndLetsTheBodyThrough) {
  engine::BoxCollider* plank = physics_test::MakeBox("Plank", {0, 0, 0}, {4, 1, 4});
  engine::Rigidbody* ball = physics_test::MakeBall("Ball", {0, 2, 0});
  auto* ballEvents = ball->gameObject()->AddComponent<ContactRecorder>();
  StepSeconds(1.0);
  ASSERT_EQ(ballEvents->events, (std::vector<std::string>{"+c Plank"}));
  const float restingY = ball->position().y;

  // The pair is touching when its kind changes, so the trigger contact begins while the collision
  // ends. The height check then shows that the support is really gone: the ball must have sunk by
  // more than 1 cm.
  plank->SetIsTrigger(true);
  StepSeconds(0.1);
  // Trigger events of a step come before its collision events.
  EXPECT_EQ(ballEvents->events, (std::vector<std::string>{"+c Plank", "+t Plank", "-c Plank"}));
  EXPECT_LT(ball->position().y, restingY - 0.01f);
}

// The end is one-sided: the floor hears it, while the inactive ball does not. The ball's own list
// therefore ends up with two begins in a row and no end between them.
TEST_F(ContactEventsTest, DeactivatedBodyEndsItsContactsWithoutHearingOfIt) {
  engine::TerrainCollider* floor = physics_test::MakeFlatTerrain(0.0f);
  auto* floorEvents = floor->gameObject()->AddComponent<ContactRecorder>();
  engine::Rigidbody* ball = physics_test::MakeBall("Ball", {4.0f, 1.0f, 4.0f});
  auto* ballEvents = ball->gameObject()->AddComponent<ContactRecorder>();
  StepSeconds(1.0);
  ASSERT_EQ(ballEvents->Count("+c"), 1);

  ball->gameObject()->SetActive(false);
  StepSeconds(0.1);
  EXPECT_EQ(floorEvents->events, (std::vector<std::string>{"+c Ball", "-c Ball"}));
  EXPECT_EQ(ballEvents->events, (std::vector<std::string>{"+c Floor"}));

  // Back again, it begins anew: once.
  ball->gameObject()->SetActive(true);
  StepSeconds(0.5);
  EXPECT_EQ(ballEvents->events, (std::vector<std::string>{"+c Floor", "+c Floor"}));
}

// Unlike deactivation, destruction gives the partner no end event: the floor's list stays at its
// single begin. The ball carries no recorder, since that would go with its object.
TEST_F(ContactEventsTest, DestroyedBodyLeavesNoEventsAndNoDanglingContact) {
  engine::TerrainCollider* floor = physics_test::MakeFlatTerrain(0.0f);
  auto* floorEvents = floor->gameObject()->AddComponent<ContactRecorder>();
  engine::Rigidbody* ball = physics_test::MakeBall("Ball", {4.0f, 1.0f, 4.0f});
  StepSeconds(1.0);
  ASSERT_EQ(floorEvents->Count("+c"), 1);

  engine::Object::Destroy(ball->gameObject());
  StepSeconds(0.5);
  EXPECT_EQ(floorEvents->events, (std::vector<std::string>{"+c Ball"}));
  // The ball's body and collider have both left the world; the one collider still counted is the
  // floor's.
  EXPECT_EQ(engine().GetSystem<engine::PhysicsWorld>().bodyCount(), 0);
  EXPECT_EQ(engine().GetSystem<engine::PhysicsWorld>().colliderCount(), 1);
}

TEST_F(ContactEventsTest, ChildColliderOfBodyReportsToBothObjectsAndDisablingEndsOnlyIt) {
  engine::TerrainCollider* floor = physics_test::MakeFlatTerrain(0.0f);
  auto* floorEvents = floor->gameObject()->AddComponent<ContactRecorder>();
  engine::Rigidbody* body = physics_test::MakeBall("Body", {4.0f, 3.0f, 4.0f});
  auto* bodyEvents = body->gameObject()->AddComponent<ContactRecorder>();
  engine::GameObject* foot = engine::GameObject::Create("Foot");
  // The foot gets no Rigidbody of its own, so its collider counts as part of the parent's body.
  // Its offset puts it 2 m beside the body at the same height, still over the 8 m wide field, and
  // both spheres come down on it.
  foot->transform()->SetParent(body->transform(), false);
  foot->transform()->SetLocalPosition({2.0f, 0.0f, 0.0f});
  auto* footCollider = foot->AddComponent<engine::SphereCollider>();
  auto* footEvents = foot->AddComponent<ContactRecorder>();

  StepSeconds(2.0);
  // Only the prefix is counted here, so the check does not depend on which object's name the floor
  // is given for the child's contact.
  EXPECT_EQ(floorEvents->Count("+c"), 2) << "one begin per pair of colliders";
  EXPECT_EQ(footEvents->events, (std::vector<std::string>{"+c Floor"}));
  EXPECT_EQ(bodyEvents->Count("+c Floor"), 2) << "the body hears its own and its child's";
  EXPECT_NEAR(foot->transform()->position().y, body->position().y, 1e-4f) << "moved as one body";

  footCollider->SetEnabled(false);
  StepSeconds(0.1);
  EXPECT_EQ(footEvents->events, (std::vector<std::string>{"+c Floor", "-c Floor"}));
  EXPECT_EQ(floorEvents->Count("-c"), 1);
}

// A ball rolling along a flat field stays on it: one begin and no end while it rolls.
TEST_F(ContactEventsTest, BallRollingAcrossHeightFieldKeepsOneContact) {
  engine::TerrainCollider* floor = physics_test::MakeFlatTerrain(0.0f);
  auto* floorEvents = floor->gameObject()->AddComponent<ContactRecorder>();
  engine::Rigidbody* ball = physics_test::MakeBall("Ball", {0.5f, 0.5f, 0.5f});
  // In 3 s the ball can get no further than about x 6.5 and z 4.4, which keeps it on the field
  // while it crosses cell edges in both directions.
  ball->SetVelocity({2.0f, 0.0f, 1.3f});
  StepSeconds(3.0);
  EXPECT_EQ(floorEvents->events, (std::vector<std::string>{"+c Ball"}));
  // A ball stuck at its start would also report one begin and no end, so the distance has to be
  // checked as well.
  EXPECT_GT(ball->position().x, 2.0f) << "held back by the field";
}

// An upright box sliding over the field must not catch on the edges between its triangles.
TEST_F(ContactEventsTest, BoxSlidingAcrossHeightFieldStaysOnTheSurface) {
  physics_test::MakeFlatTerrain(0.0f);
  engine::BoxCollider* box = physics_test::MakeBox("Crate", {0.5f, 0.5f, 0.5f}, {1, 1, 1});
  auto* body = box->gameObject()->AddComponent<engine::Rigidbody>();
  // Without rotation the box stays upright, so a rise of its centre can come only from being
  // lifted, not from tipping.
  body->SetConstraints(engine::RigidbodyConstraints::kFreezeRotation);
  body->SetVelocity({6.0f, 0.0f, 4.0f});
  float highest = 0.0f;
  // Until it nears the field's far edge.
  for (int frame = 0; frame < 60; ++frame) {
    Step();
    // Tracked on every frame because a hop could be over again by the last one. The centre starts
    // at 0.5, so the limit allows a rise of 1 cm.
    highest = std::max(highest, body->position().y);
  }
  EXPECT_LT(highest, 0.51f) << "hopped off the surface";
  EXPECT_GT(body->position().x, 5.0f) << "held back by the field";
}

TEST_F(ContactEventsTest, MoreRestingBodiesThanTheContactPoolsHoldAllLandAndReport) {
  // Past the world's contact pools the manifolds come from the heap: those bodies must land and
  // be heard like the rest.
  constexpr int kSide = 36;  // 1,296 balls, each with its own contact on the floor
  // The top face is at y 0, and the 76 m sides leave a margin around the grid, whose ball centres
  // run from -36 to 34 on both axes.
  physics_test::MakeBox("Floor", {0.0f, -0.5f, 0.0f},
                        {kSide * 2.0f + 4.0f, 1.0f, kSide * 2.0f + 4.0f});
  std::vector<engine::Rigidbody*> balls;
  std::vector<ContactRecorder*> heard;
  for (int i = 0; i < kSide * kSide; ++i) {
    // The remainder picks the column and the quotient the row: i = 0 gives x = z = (0 - 18) * 2 =
    // -36. Centres 2 m apart with a radius of 0.5 leave 1 m between balls, so they touch the floor
    // and not each other.
    const Vector3 at((i % kSide - kSide / 2) * 2.0f, 0.8f, (i / kSide - kSide / 2) * 2.0f);
    balls.push_back(physics_test::MakeBall("Ball", at));
    heard.push_back(balls.back()->gameObject()->AddComponent<ContactRecorder>());
  }
  StepSeconds(1.0);
  // Totals are compared instead of single balls, so a failure gives one message with a count and
  // not up to 1,296 of them.
  int landed = 0;
  int reported = 0;
  for (size_t i = 0; i < balls.size(); ++i) {
    landed += std::abs(balls[i]->position().y - 0.5f) < 0.05f ? 1 : 0;
    reported += heard[i]->events == std::vector<std::string>{"+c Floor"} ? 1 : 0;
  }
  EXPECT_EQ(landed, kSide * kSide);
  EXPECT_EQ(reported, kSide * kSide);
}

}  // namespace
