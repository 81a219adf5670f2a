/*
 * Checks 4x4 transforms, camera matrices and the view frustum built from them. Transforms are
 * compared with the same work done through quaternions and vectors, and camera matrices with
 * points whose place on screen can be worked out by hand. Products apply the right-hand factor
 * first, so a view-projection is written projection times view. The world is left-handed, while
 * view space looks down minus z.
 */
#include <gtest/gtest.h>

#include <random>

#include "platform/math/Frustum.h"
#include "platform/math/MathTestSupport.h"
#include "platform/math/Mathf.h"
#include "platform/math/Matrix4x4.h"

using engine::Bounds;
using engine::Frustum;
using engine::Matrix4x4;
using engine::Quaternion;
using engine::Vector3;

namespace {

TEST(Matrix4x4, StorageIsColumnMajorWithTranslationInTheLastColumn) {
  const Matrix4x4 m = Matrix4x4::Translate({7, 8, 9});
  // The flat index is column * 4 + row, so 12 is row 0 of column 3, whereas the call operator
  // takes row first, then column.
  EXPECT_FLOAT_EQ(m.m[12], 7.0f);
  EXPECT_FLOAT_EQ(m(1, 3), 8.0f);
  EXPECT_EQ(m.GetPosition(), Vector3(7, 8, 9));
  EXPECT_EQ(m.transpose()(3, 2), 9.0f);
}

TEST(Matrix4x4, TrsAgreesWithQuaternionRotationAndInverseUndoesIt) {
  // The fixed seed makes a failing case number repeatable with the same toolchain.
  std::mt19937 rng(13);
  std::uniform_real_distribution<float> angle(-180.0f, 180.0f);
  std::uniform_real_distribution<float> coordinate(-10.0f, 10.0f);
  // Keeping each scale at 0.2 or more holds the determinant at 0.008 or above, so the matrix can
  // be inverted.
  std::uniform_real_distribution<float> scale(0.2f, 3.0f);
  for (int i = 0; i < 50; ++i) {
    const Vector3 position(coordinate(rng), coordinate(rng), coordinate(rng));
    const Quaternion rotation = Quaternion::Euler(angle(rng), angle(rng), angle(rng));
    const Vector3 scaling(scale(rng), scale(rng), scale(rng));
    const Vector3 point(coordinate(rng), coordinate(rng), coordinate(rng));
    SCOPED_TRACE(i);
    const Matrix4x4 trs = Matrix4x4::TRS(position, rotation, scaling);
    const Vector3 expected = position + rotation * Vector3::Scale(scaling, point);
    ExpectVectorNear(trs.MultiplyPoint3x4(point), expected, 1e-4f);
    ExpectVectorNear(trs.MultiplyPoint(point), expected, 1e-4f);
    // A vector is a direction, so position must not contribute; only scale and rotation apply.
    ExpectVectorNear(trs.MultiplyVector(point), rotation * Vector3::Scale(scaling, point), 1e-4f);
    EXPECT_TRUE(trs.inverse() * trs == Matrix4x4::identity);
    ExpectVectorNear(trs.inverse().MultiplyPoint3x4(expected), point, 1e-3f);
    // A rotation has determinant 1, which leaves the product of the three scales.
    EXPECT_NEAR(trs.determinant(), scaling.x * scaling.y * scaling.z, 1e-4f);
    EXPECT_TRUE(Matrix4x4::Translate(position) * Matrix4x4::Rotate(rotation) *
                    Matrix4x4::Scale(scaling) ==
                trs);
  }
}

TEST(Matrix4x4, SingularMatrixInvertsToZero) {
  // A zero y scale flattens space and makes the determinant 0, so no inverse exists and the zero
  // matrix is the agreed answer.
  const Matrix4x4 flat = Matrix4x4::Scale({1, 0, 1});
  EXPECT_TRUE(flat.inverse() == Matrix4x4::zero);
  EXPECT_FLOAT_EQ(flat.determinant(), 0.0f);
}

TEST(Matrix4x4, PerspectiveMapsNearAndFarToOpenGlDepth) {
  const Matrix4x4 projection = Matrix4x4::Perspective(60, 2.0f, 0.5f, 100);
  // MultiplyPoint divides by w, which a perspective matrix needs. The near distance 0.5 lands at
  // depth -1 and the far distance 100 at +1.
  EXPECT_NEAR(projection.MultiplyPoint({0, 0, -0.5f}).z, -1.0f, 1e-5f);
  EXPECT_NEAR(projection.MultiplyPoint({0, 0, -100}).z, 1.0f, 1e-4f);
  // The top edge of a 60 degree view at distance d is d * tan(30 degrees).
  const float top = 10.0f * std::tan(30.0f * engine::Mathf::Deg2Rad);
  EXPECT_NEAR(projection.MultiplyPoint({0, top, -10}).y, 1.0f, 1e-5f);
  EXPECT_NEAR(projection.MultiplyPoint({2 * top, 0, -10}).x, 1.0f, 1e-5f);
}

TEST(Matrix4x4, ViewMatrixPutsTheCameraForwardDownMinusZ) {
  const Vector3 eye(0, 0, -10);
  const Matrix4x4 view = Matrix4x4::LookAtView(eye, Vector3::zero);
  ExpectVectorNear(view.MultiplyPoint3x4(Vector3::zero), {0, 0, -10}, 1e-5f);
  // World right and up stay right and up on screen in a left-handed world.
  EXPECT_GT(view.MultiplyPoint3x4({1, 0, 0}).x, 0.0f);
  EXPECT_GT(view.MultiplyPoint3x4({0, 1, 0}).y, 0.0f);
  // A camera yawed to face +x sees a point on +x straight ahead.
  const Matrix4x4 turned = Matrix4x4::WorldToCamera(Vector3::zero, Quaternion::Euler(0, 90, 0));
  ExpectVectorNear(turned.MultiplyPoint3x4({5, 0, 0}), {0, 0, -5}, 1e-5f);
  // After the 90 degree yaw the camera's right is world -z, so this point appears 5 units to the
  // right.
  ExpectVectorNear(turned.MultiplyPoint3x4({0, 0, -5}), {5, 0, 0}, 1e-5f);
}

TEST(Frustum, TellsBoxesInsideFromBoxesOutside) {
  const Matrix4x4 viewProjection = Matrix4x4::Perspective(60, 1.0f, 0.3f, 50) *
                                   Matrix4x4::LookAtView({0, 0, -10}, Vector3::zero);
  const Frustum frustum = Frustum::FromMatrix(viewProjection);
  for (const engine::Plane& plane : frustum.planes) {
    // Plane tests give true distances only when the normals have unit length.
    EXPECT_NEAR(plane.normal.magnitude(), 1.0f, 1e-5f);
  }
  struct Case {
    Bounds box;
    bool isVisible;
  };
  // From z = -10 the view covers z -9.7 to 40. At z = 0 it reaches 10 * tan(30 degrees), about
  // 5.77, to each side, so the box spanning x -9..-5 crosses the left plane. The box at z = 39
  // reaches just to the far plane.
  const Case cases[] = {
      {Bounds(Vector3::zero, Vector3::one), true},
      {Bounds({0, 0, -20}, Vector3::one), false},
      {Bounds({0, 0, 45}, Vector3::one), false},
      {Bounds({0, 0, 39}, Vector3::one * 2.0f), true},
      {Bounds({30, 0, 0}, Vector3::one), false},
      // Centre outside the left plane, but the box reaches across it.
      {Bounds({-7, 0, 0}, {4, 1, 1}), true},
      {Bounds({0, -9, 0}, {1, 1, 1}), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.box.center));
    EXPECT_EQ(frustum.Intersects(c.box), c.isVisible);
  }
  EXPECT_TRUE(frustum.Contains({0, 0, 0}));
  // This point is only 0.1 ahead of the camera, nearer than the near distance of 0.3.
  EXPECT_FALSE(frustum.Contains({0, 0, -9.9f}));
  EXPECT_FALSE(frustum.Contains({-7, 0, 0}));
}

}  // namespace
