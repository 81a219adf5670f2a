/*
 * Checks an axis-aligned box and a plane against hand-computed geometry: construction,
 * containment, overlap, growth, nearest points and ray hits. Most box tests start from the same
 * sample box, whose faces lie on whole numbers, so exact comparison works for many results.
 */
#include <gtest/gtest.h>

#include "platform/math/Bounds.h"
#include "platform/math/MathTestSupport.h"
#include "platform/math/Plane.h"

using engine::Bounds;
using engine::Plane;
using engine::Ray;
using engine::Vector3;

namespace {

// A 2 x 4 x 6 box centred on (1, 2, 3): it spans x 0..2, y 0..4, z 0..6.
Bounds MakeBox() { return Bounds({1, 2, 3}, {2, 4, 6}); }

TEST(Bounds, SizeMinMaxFromCentreAndSize) {
  const Bounds box = MakeBox();
  // Extents are half the size, so min and max are the centre minus and plus the extents: 1 - 1 = 0
  // and 1 + 1 = 2 on x.
  EXPECT_EQ(box.extents, Vector3(1, 2, 3));
  EXPECT_EQ(box.size(), Vector3(2, 4, 6));
  EXPECT_EQ(box.min(), Vector3(0, 0, 0));
  EXPECT_EQ(box.max(), Vector3(2, 4, 6));
  Bounds other;
  other.SetMinMax({0, 0, 0}, {2, 4, 6});
  EXPECT_EQ(other, box);
}

TEST(Bounds, ContainsAndIntersectsIncludeTheFaces) {
  const Bounds box = MakeBox();
  struct Case {
    Vector3 point;
    bool isInside;
  };
  const Case cases[] = {{{1, 2, 3}, true},      {{0, 0, 0}, true},       {{2, 4, 6}, true},
                        {{2.01f, 2, 3}, false}, {{1, -0.01f, 3}, false}, {{1, 2, 6.5f}, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.point));
    EXPECT_EQ(box.Contains(c.point), c.isInside);
  }
  // This box spans x 2..4 and only touches the face at x = 2, which counts as overlap. Moved to
  // 3.1 it starts at 2.1 and misses. The last box lies wholly inside.
  EXPECT_TRUE(box.Intersects(Bounds({3, 2, 3}, {2, 2, 2})));
  EXPECT_FALSE(box.Intersects(Bounds({3.1f, 2, 3}, {2, 2, 2})));
  EXPECT_TRUE(box.Intersects(Bounds({1, 2, 3}, {0.1f, 0.1f, 0.1f})));
}

TEST(Bounds, EncapsulateAndExpandGrowJustEnough) {
  Bounds box = MakeBox();
  box.Encapsulate(Vector3(-2, 1, 1));
  EXPECT_EQ(box.min(), Vector3(-2, 0, 0));
  EXPECT_EQ(box.max(), Vector3(2, 4, 6));
  // The added box spans y 9..11 and z -1..1, so only the upper y and lower z limits move.
  box.Encapsulate(Bounds({0, 10, 0}, {2, 2, 2}));
  EXPECT_EQ(box.min(), Vector3(-2, 0, -1));
  EXPECT_EQ(box.max(), Vector3(2, 11, 6));
  box.Encapsulate(Vector3(0, 5, 3));
  EXPECT_EQ(box.max(), Vector3(2, 11, 6));

  Bounds grown = MakeBox();
  // The amount is added to the whole size, so each face moves out by half of it, here 1.
  grown.Expand(2.0f);
  EXPECT_EQ(grown.size(), Vector3(4, 6, 8));
  EXPECT_EQ(grown.center, MakeBox().center);
}

TEST(Bounds, ClosestPointAndSqrDistance) {
  const Bounds box = MakeBox();
  EXPECT_EQ(box.ClosestPoint({1, 1, 1}), Vector3(1, 1, 1));
  EXPECT_EQ(box.ClosestPoint({5, -3, 3}), Vector3(2, 0, 3));
  // Each coordinate is clamped to the box, giving (2, 0, 3); the offsets 3 and 4 give 9 + 16 = 25.
  EXPECT_FLOAT_EQ(box.SqrDistance({5, -4, 3}), 25.0f);
  EXPECT_FLOAT_EQ(box.SqrDistance({1, 1, 1}), 0.0f);
}

TEST(Bounds, IntersectRayReportsEntryDistance) {
  const Bounds box = MakeBox();
  struct Case {
    Ray ray;
    bool isHit;
    float distance;
  };
  // Distances are in world units whatever the direction's length, so (10, 0, 0) still gives 5. A
  // start inside the box gives 0, and a zero direction hits only from inside.
  const Case cases[] = {
      {Ray({-5, 2, 3}, {1, 0, 0}), true, 5.0f},
      {Ray({-5, 2, 3}, {10, 0, 0}), true, 5.0f},
      {Ray({-5, 2, 3}, {-1, 0, 0}), false, 0.0f},
      {Ray({1, 2, 3}, {0, 0, 1}), true, 0.0f},
      {Ray({-5, 9, 3}, {1, 0, 0}), false, 0.0f},
      {Ray({1, 10, 3}, {0, -1, 0}), true, 6.0f},
      {Ray({-1, -1, -1}, {1, 1, 1}), true, std::sqrt(3.0f)},
      {Ray({1, 2, 3}, {0, 0, 0}), true, 0.0f},
      {Ray({-5, 2, 3}, {0, 0, 0}), false, 0.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.ray.origin) + " along " +
                 testing::PrintToString(c.ray.direction));
    float distance = -1.0f;
    EXPECT_EQ(box.IntersectRay(c.ray, distance), c.isHit);
    if (c.isHit) {
      EXPECT_NEAR(distance, c.distance, 1e-5f);
    }
  }
}

TEST(Plane, SignedDistanceSideAndRaycast) {
  // The normal is passed with length 3 and must be normalised, or the distance of 5 below would
  // come out as 15.
  const Plane floor(Vector3::up * 3.0f, Vector3(0, 2, 0));
  EXPECT_EQ(floor.normal, Vector3::up);
  EXPECT_FLOAT_EQ(floor.GetDistanceToPoint({5, 7, 1}), 5.0f);
  EXPECT_FALSE(floor.GetSide({0, 1, 0}));
  EXPECT_EQ(floor.ClosestPointOnPlane({4, 9, 4}), Vector3(4, 2, 4));
  float enter = 0;
  EXPECT_TRUE(floor.Raycast(Ray({0, 10, 0}, Vector3::down), enter));
  EXPECT_FLOAT_EQ(enter, 8.0f);
  EXPECT_FALSE(floor.Raycast(Ray({0, 10, 0}, Vector3::up), enter));
  EXPECT_FALSE(floor.Raycast(Ray({0, 10, 0}, Vector3::right), enter));
  // Point order decides which way the normal faces: z cross x gives up, and swapping the last two
  // points would flip it.
  const Plane throughPoints({0, 0, 0}, {0, 0, 1}, {1, 0, 0});
  EXPECT_EQ(throughPoints.normal, Vector3::up);
}

}  // namespace
