/*
 * Pins down the conventions of the engine's transforms: y is up, z is forward, and a positive turn
 * about y swings forward towards positive x. The tests build one object or a parent and child, set
 * poses through world or local setters, and read them back from the other side. World values
 * follow from scale first, then rotation, then position, applied up the chain of parents. Refused
 * operations are checked through the engine's captured log, and the last test covers the version
 * number by which a moved pose can be noticed.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "support/EngineFixture.h"

namespace engine_test {
namespace {

using engine::GameObject;
using engine::Quaternion;
using engine::Transform;
using engine::Vector3;

class TransformTest : public EngineFixture {};

// Allows a small error on each axis, because turns by 90 or 180 degrees go through floating-point
// sines and cosines and rarely land exactly on 0 or 1. The axes are checked apart, so a failure
// names the one that is off.
void ExpectNear(Vector3 actual, Vector3 expected) {
  EXPECT_NEAR(actual.x, expected.x, 1e-4f);
  EXPECT_NEAR(actual.y, expected.y, 1e-4f);
  EXPECT_NEAR(actual.z, expected.z, 1e-4f);
}

TEST_F(TransformTest, HierarchyComposesLocalPoses) {
  // Parent at (10, 0, 0), turned 90 degrees to the right, scaled 2.
  Transform* parent = GameObject::Create("P")->transform();
  parent->SetPosition({10, 0, 0});
  parent->SetRotation(Quaternion::Euler(0, 90, 0));
  parent->SetLocalScale({2, 2, 2});
  Transform* child = GameObject::Create("C")->transform();
  // With false the child keeps its local values, so it takes on the parent's rotation and scale.
  // Its local (0, 0, 1) is scaled to (0, 0, 2), turned to (2, 0, 0) and moved to (12, 0, 0).
  child->SetParent(parent, false);
  child->SetLocalPosition({0, 0, 1});

  struct Case {
    const char* what;
    Vector3 actual;
    Vector3 expected;
  };
  // The values are read while this table is built, so the loop below only compares. For
  // TransformPoint, (1, 0, 0) is scaled to (2, 0, 0), turned to (0, 0, -2), then moved to (10, 0,
  // -2).
  const Case cases[] = {
      {"child position: parent forward is world right, scaled", child->position(), {12, 0, 0}},
      {"child forward follows the parent", child->forward(), {1, 0, 0}},
      {"parent right is world back", parent->right(), {0, 0, -1}},
      {"TransformPoint", parent->TransformPoint({1, 0, 0}), {10, 0, -2}},
      {"InverseTransformPoint", parent->InverseTransformPoint({10, 0, -2}), {1, 0, 0}},
      {"TransformDirection ignores scale", parent->TransformDirection({0, 0, 1}), {1, 0, 0}},
      {"TransformVector applies scale", parent->TransformVector({0, 0, 1}), {2, 0, 0}},
      {"InverseTransformVector", parent->InverseTransformVector({2, 0, 0}), {0, 0, 1}},
      {"InverseTransformDirection", parent->InverseTransformDirection({1, 0, 0}), {0, 0, 1}},
      {"lossyScale", child->lossyScale(), {2, 2, 2}},
      {"child euler angles", child->eulerAngles(), {0, 90, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ExpectNear(c.actual, c.expected);
  }
}

TEST_F(TransformTest, WorldSettersAndReparentingKeepWhatTheySay) {
  Transform* parent = GameObject::Create("P")->transform();
  parent->SetPosition({0, 5, 0});
  parent->SetRotation(Quaternion::Euler(0, 180, 0));
  Transform* child = GameObject::Create("C")->transform();
  child->SetPosition({1, 2, 3});
  // Without the second argument the world pose is kept and the local one is worked out: the offset
  // from the parent, (1, -3, 3), turned back by 180 degrees about y, is (-1, -3, -3).
  child->SetParent(parent);
  ExpectNear(child->position(), {1, 2, 3});
  ExpectNear(child->localPosition(), {-1, -3, -3});
  child->SetPosition({0, 5, 1});
  ExpectNear(child->localPosition(), {0, 0, -1});
  // The setter takes a world rotation, so forward is world forward although the parent faces
  // backwards.
  child->SetRotation(Quaternion::identity);
  ExpectNear(child->forward(), {0, 0, 1});
  child->SetParent(nullptr, false);
  // The local values are kept, now relative to the world.
  ExpectNear(child->position(), {0, 0, -1});
  EXPECT_EQ(parent->childCount(), 0);
}

TEST_F(TransformTest, RotationsFollowTheEngineConvention) {
  Transform* t = GameObject::Create("A")->transform();
  t->Rotate({0, 90, 0});
  ExpectNear(t->forward(), {1, 0, 0});
  // Own axes: pitching now turns about the object's right, which is world back.
  t->Rotate({90, 0, 0});
  ExpectNear(t->forward(), {0, -1, 0});
  t->SetRotation(Quaternion::identity);
  t->Rotate(Vector3::up, 90.0f, engine::Space::kWorld);
  ExpectNear(t->forward(), {1, 0, 0});

  t->SetRotation(Quaternion::identity);
  t->SetPosition({1, 0, 0});
  // Turns the position about the given point and the object itself by the same angle, hence the
  // two checks.
  t->RotateAround(Vector3::zero, Vector3::up, 90.0f);
  ExpectNear(t->position(), {0, 0, -1});
  ExpectNear(t->forward(), {1, 0, 0});

  t->LookAt(Vector3{0, 0, 5});
  ExpectNear(t->forward(), {0, 0, 1});
  t->SetForward({0, 0, -1});
  ExpectNear(t->forward(), {0, 0, -1});
  // Moves along the object's own axes: it faces backwards, so 2 forward takes z from -1 to -3.
  t->Translate({0, 0, 2});
  ExpectNear(t->position(), {0, 0, -3});
  t->SetEulerAngles({0, 270, 0});
  ExpectNear(t->eulerAngles(), {0, 270, 0});
}

TEST_F(TransformTest, HierarchyErrorsAreRefusedWithALogLine) {
  Transform* parent = GameObject::Create("P")->transform();
  Transform* child = GameObject::Create("C")->transform();
  child->SetParent(parent);
  // This would close a loop, parent under its own child. The refusal must leave both links as they
  // were, or walking up to the root would never end.
  parent->SetParent(child);
  EXPECT_EQ(parent->parent(), nullptr);
  EXPECT_EQ(child->root(), parent);
  EXPECT_EQ(parent->GetChild(3), nullptr);
  EXPECT_TRUE(engine::Log::CapturedContains("parenting refused"));
  EXPECT_TRUE(engine::Log::CapturedContains("out of range"));
  // A zero scale must not turn inverse transforms into NaN.
  parent->SetLocalScale({0, 1, 1});
  Vector3 local = parent->InverseTransformPoint({3, 0, 0});
  // An exact comparison is enough here, since NaN equals nothing, not even itself.
  EXPECT_EQ(local.x, 0.0f);
}

TEST_F(TransformTest, PoseVersionMarksMovesOfTheObjectAndItsAncestors) {
  Transform* parent = GameObject::Create("P")->transform();
  Transform* child = GameObject::Create("C")->transform();
  child->SetParent(parent);
  // The tests compare versions only for equality; how far one advances is not promised.
  uint64_t seen = child->worldPoseVersion();
  parent->SetPosition({1, 0, 0});
  EXPECT_NE(child->worldPoseVersion(), seen) << "a parent's move moves the child";
  seen = child->worldPoseVersion();
  // Places the object but leaves its version alone, so code that watches the version sees no move.
  // The ordinary setter below does change it.
  child->SetWorldPoseSilently({5, 0, 0}, Quaternion::identity);
  EXPECT_EQ(child->worldPoseVersion(), seen);
  ExpectNear(child->position(), {5, 0, 0});
  child->SetPosition({6, 0, 0});
  EXPECT_NE(child->worldPoseVersion(), seen);
}

}  // namespace
}  // namespace engine_test
