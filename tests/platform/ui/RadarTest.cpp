#include <gtest/gtest.h>

#include <string>

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/ui/Radar.h"
#include "platform/ui/UISystem.h"
#include "support/EngineFixture.h"

namespace engine_test {
namespace {

using engine::Color;
using engine::GameObject;
using engine::Object;
using engine::Radar;
using engine::RadarDot;
using engine::Vector2;
using engine::Vector3;

class RadarTest : public EngineFixture {
 protected:
  // An orca at (10, 0, 10) facing heading yawDegrees, with a radar of range 50 tracking
  // "Enemy" (red) and "Family" (green).
  void BuildScene(float yawDegrees) {
    LoadScene("Radar", [&] {
      orca_ = GameObject::Create("Orca");
      orca_->SetTag("Enemy");
      orca_->transform()->SetPosition({10.0f, 0.0f, 10.0f});
      orca_->transform()->SetEulerAngles({0.0f, yawDegrees, 0.0f});
      radar_ = orca_->AddComponent<Radar>();
      radar_->range = 50.0f;
      radar_->trackedTags = {{"Enemy", Color::red}, {"Family", Color::green}};
    });
  }
  GameObject* Place(const std::string& tag, Vector3 position) {
    GameObject* object = GameObject::Create(tag);
    object->SetTag(tag);
    object->transform()->SetPosition(position);
    return object;
  }
  // The one dot, failing the test when there is not exactly one.
  RadarDot OnlyDot() {
    EXPECT_EQ(radar_->dots().size(), 1u);
    return radar_->dots().empty() ? RadarDot{} : radar_->dots().front();
  }

  GameObject* orca_ = nullptr;
  Radar* radar_ = nullptr;
};

TEST_F(RadarTest, DotsSitAheadBehindLeftAndRightOfTheOwnersHeading) {
  struct Case {
    const char* name;
    float yaw;
    // Offset from the orca, in world units.
    Vector3 offset;
    Vector2 expected;
  };
  const Case cases[] = {
      {"ahead, facing +z", 0.0f, {0, 0, 25}, {0.0f, 0.5f}},
      {"behind, facing +z", 0.0f, {0, 0, -25}, {0.0f, -0.5f}},
      {"left, facing +z", 0.0f, {-25, 0, 0}, {-0.5f, 0.0f}},
      {"right, facing +z", 0.0f, {25, 0, 0}, {0.5f, 0.0f}},
      // Facing +x the world's +x is ahead and +z is on the left.
      {"ahead, facing +x", 90.0f, {25, 0, 0}, {0.0f, 0.5f}},
      {"left, facing +x", 90.0f, {0, 0, 25}, {-0.5f, 0.0f}},
      {"behind right, facing -z", 180.0f, {-10, 0, 20}, {0.2f, -0.4f}},
      // Height makes no difference.
      {"ahead and far below", 0.0f, {0, -300, 25}, {0.0f, 0.5f}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    BuildScene(c.yaw);
    GameObject* target = Place("Family", orca_->transform()->position() + c.offset);
    Step();
    const RadarDot dot = OnlyDot();
    EXPECT_NEAR(dot.position.x, c.expected.x, 1e-4f);
    EXPECT_NEAR(dot.position.y, c.expected.y, 1e-4f);
    EXPECT_EQ(dot.color, Color::green);
    engine::Object::Destroy(target);
  }
}

TEST_F(RadarTest, FarUntrackedInactiveAndOwnObjectsGetNoDot) {
  BuildScene(0.0f);
  Place("Enemy", {10.0f, 0.0f, 10.0f + 49.0f});
  Place("Enemy", {10.0f + 40.0f, 0.0f, 10.0f + 40.0f});
  Place("Family", {10.0f - 60.0f, 0.0f, 10.0f});
  Place("Untagged", {12.0f, 0.0f, 12.0f});
  Place("Enemy", {11.0f, 0.0f, 11.0f})->SetActive(false);
  Step();
  // Only the one 49 units ahead; the diagonal one is 56.6 away and the orca itself is tagged.
  const RadarDot dot = OnlyDot();
  EXPECT_NEAR(dot.position.y, 0.98f, 1e-4f);
  EXPECT_EQ(dot.color, Color::red);
}

TEST_F(RadarTest, DisabledRadarHasNoDotsAndIsNotDrawnUntilEnabled) {
  BuildScene(0.0f);
  Place("Enemy", {10.0f, 0.0f, 20.0f});
  radar_->SetEnabled(false);
  Step();
  EXPECT_TRUE(radar_->dots().empty());
  EXPECT_TRUE(Radar::drawnRadars().empty());

  radar_->SetEnabled(true);
  Step();
  EXPECT_EQ(radar_->dots().size(), 1u);
  ASSERT_EQ(Radar::drawnRadars().size(), 1u);

  // The dots follow the objects from frame to frame.
  Place("Enemy", {10.0f, 0.0f, 0.0f});
  Step();
  EXPECT_EQ(radar_->dots().size(), 2u);
}

TEST_F(RadarTest, DiscSitsInItsCornerAndMapsRadarSpaceOntoItsRadius) {
  BuildScene(0.0f);
  engine::UISystem::Get().SetScreenSize({800.0f, 600.0f});
  radar_->screenRadius = 50.0f;
  radar_->margin = {10.0f, 20.0f};
  struct Case {
    engine::RadarCorner corner;
    Vector2 centre;
  };
  const Case cases[] = {{engine::RadarCorner::kTopRight, {740.0f, 530.0f}},
                        {engine::RadarCorner::kTopLeft, {60.0f, 530.0f}},
                        {engine::RadarCorner::kBottomLeft, {60.0f, 70.0f}},
                        {engine::RadarCorner::kBottomRight, {740.0f, 70.0f}}};
  for (const Case& c : cases) {
    radar_->corner = c.corner;
    EXPECT_EQ(radar_->screenCentre(), c.centre);
  }
  EXPECT_EQ(radar_->ToScreen({1.0f, -0.5f}), (Vector2{790.0f, 45.0f}));
  // Sized for a 400 x 200 design, on 800 x 600 it is fitted at twice the size.
  radar_->designSize = {400.0f, 200.0f};
  EXPECT_FLOAT_EQ(radar_->sizeScale(), 2.0f);
  EXPECT_EQ(radar_->screenCentre(), (Vector2{680.0f, 140.0f}));
  EXPECT_EQ(radar_->ToScreen({1.0f, 0.0f}), (Vector2{780.0f, 140.0f}));
}

TEST_F(RadarTest, OwnerPointingStraightUpKeepsItsLastHeading) {
  BuildScene(90.0f);
  Place("Enemy", {10.0f + 25.0f, 0.0f, 10.0f});
  Step();
  EXPECT_NEAR(OnlyDot().position.y, 0.5f, 1e-4f);
  orca_->transform()->SetEulerAngles({-90.0f, 90.0f, 0.0f});
  Step();
  EXPECT_NEAR(OnlyDot().position.y, 0.5f, 1e-3f);
}

TEST_F(RadarTest, NarrowEntriesWinAndTheRangeReachesOutToTheNearestFittedObject) {
  BuildScene(0.0f);
  radar_->trackedTags = {{"Enemy", Color::magenta, 2.0f, false, "Big"},
                         {"Enemy", Color::red, 1.0f, true},
                         {"Family", Color::green}};
  radar_->maxRange = 200.0f;
  Place("Enemy", {10.0f, 0.0f, 110.0f})->SetName("SharkBig");
  Place("Family", {10.0f, 0.0f, 40.0f});
  // The only prey is 150 ahead: the range grows past it, and the boss too is now in reach.
  GameObject* prey = Place("Enemy", {160.0f, 0.0f, 10.0f});
  radar_->Refresh();
  EXPECT_NEAR(radar_->currentRange(), 150.0f * 1.15f, 1e-3f);
  ASSERT_EQ(radar_->dots().size(), 3u);
  int bosses = 0;
  for (const RadarDot& dot : radar_->dots()) {
    if (dot.color == Color::magenta) {
      ++bosses;
      EXPECT_FLOAT_EQ(dot.scale, 2.0f);
    }
  }
  EXPECT_EQ(bosses, 1);
  // Prey beyond the maximum: the range stops there and the prey has no dot.
  prey->transform()->SetPosition({10.0f, 0.0f, 510.0f});
  radar_->Refresh();
  EXPECT_FLOAT_EQ(radar_->currentRange(), 200.0f);
  EXPECT_EQ(radar_->dots().size(), 2u);
  // Near prey: the plain range holds.
  Place("Enemy", {20.0f, 0.0f, 10.0f});
  radar_->Refresh();
  EXPECT_FLOAT_EQ(radar_->currentRange(), 50.0f);
}

// The radar keeps what it read of each tracked object between refreshes; every kind of change
// to the object, its parent, the tag lists or the tracked tags must still reach the dots.
TEST_F(RadarTest, DotsFollowEveryChangeToTrackedObjectsBetweenRefreshes) {
  BuildScene(0.0f);
  radar_->trackedTags = {{"Enemy", Color::magenta, 2.0f, false, "Big"},
                         {"Enemy", Color::red},
                         {"Family", Color::green}};
  GameObject* shark = Place("Enemy", {10.0f, 0.0f, 35.0f});
  radar_->Refresh();
  EXPECT_NEAR(OnlyDot().position.y, 0.5f, 1e-4f);

  shark->transform()->SetPosition({10.0f, 0.0f, 20.0f});
  radar_->Refresh();
  EXPECT_NEAR(OnlyDot().position.y, 0.2f, 1e-4f) << "moved";
  shark->SetName("SharkBig");
  radar_->Refresh();
  EXPECT_EQ(OnlyDot().color, Color::magenta) << "renamed";
  shark->SetActive(false);
  radar_->Refresh();
  EXPECT_TRUE(radar_->dots().empty()) << "deactivated";
  shark->SetActive(true);
  radar_->Refresh();
  EXPECT_EQ(radar_->dots().size(), 1u) << "active again";

  GameObject* pod = GameObject::Create("Pod");
  shark->transform()->SetParent(pod->transform());
  pod->transform()->SetPosition({0.0f, 0.0f, 10.0f});
  radar_->Refresh();
  EXPECT_NEAR(OnlyDot().position.y, 0.4f, 1e-4f) << "its parent moved";
  pod->SetActive(false);
  radar_->Refresh();
  EXPECT_TRUE(radar_->dots().empty()) << "its parent deactivated";
  pod->SetActive(true);

  shark->SetTag("Untracked");
  radar_->Refresh();
  EXPECT_TRUE(radar_->dots().empty()) << "retagged";
  shark->SetTag("Family");
  radar_->Refresh();
  EXPECT_EQ(OnlyDot().color, Color::green) << "retagged to another tracked tag";
  Place("Enemy", {10.0f, 0.0f, 30.0f});
  radar_->Refresh();
  EXPECT_EQ(radar_->dots().size(), 2u) << "a new one";
  radar_->trackedTags.pop_back();
  radar_->Refresh();
  EXPECT_EQ(OnlyDot().color, Color::red) << "a tag no longer tracked";
  Object::Destroy(pod);
  radar_->trackedTags.push_back({"Family", Color::green});
  Step();
  radar_->Refresh();
  EXPECT_EQ(OnlyDot().color, Color::red) << "destroyed with its parent";
}

}  // namespace
}  // namespace engine_test
