/*
 * Copies a complete orca rig with Object::Instantiate and follows the references held by the copy.
 * Those to objects beneath the orca have to lead to the copy's own parts, while those to objects
 * elsewhere in the scene stay shared with the original. The copy is made only after Build, because
 * the sources, body and cached transforms must already be set on the original for their copying to
 * be tested.
 */
#include <gtest/gtest.h>

#include "camera/BrineCamera.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Transform.h"
#include "player/OrcaRig.h"

namespace {

class BrineRigCloneTest : public brine_test::OrcaRig {};

// A copied orca rig whose orca or camera still pointed at the original's model, sounds, body,
// family or camera target would steer, animate and follow the wrong orca.
TEST_F(BrineRigCloneTest, CopiedRigPointsAtItsOwnPartsAndKeepsOutsideReferences) {
  brine::BrinePlayer* player = nullptr;
  brine::BrineCamera* camera = nullptr;
  brine::FamilyMember* riding = nullptr;
  brine::FamilyMember* outside = nullptr;
  brine::Enemy* creature = nullptr;
  Build([&] {
    player = MakeOrca();
    // Target, pivot and camera all hang below this object, and it hangs below the orca, so copying
    // the orca takes the camera and both of its references along.
    engine::GameObject* cameraParent = engine::GameObject::Create("CameraParent");
    cameraParent->transform()->SetParent(player->transform(), false);
    engine::GameObject* target = engine::GameObject::Create("target");
    target->transform()->SetParent(cameraParent->transform(), false);
    engine::GameObject* pivot = engine::GameObject::Create("pivot");
    pivot->transform()->SetParent(cameraParent->transform(), false);
    engine::GameObject* mainCamera = engine::GameObject::Create("Main Camera");
    mainCamera->transform()->SetParent(cameraParent->transform(), false);
    mainCamera->transform()->SetLocalPosition({0.0f, 12.0f, -30.0f});
    camera = mainCamera->AddComponent<brine::BrineCamera>();
    camera->target = target->transform();
    camera->targetTransform = pivot->transform();

    riding = MakeMember("RidingMember", 1, false);
    // Being a child of the orca puts this member inside the copied hierarchy; the other member and
    // the creature are left outside it.
    riding->transform()->SetParent(player->transform(), false);
    outside = MakeMember("OutsideMember", 2, false);
    player->familyMembers = {riding, outside};
    creature = MakeEnemy("shark", {0.0f, 60.0f, 20.0f});
  });
  // Start has run: the sources, body and transform caches are set on the original.
  ASSERT_NE(player->attackSource.get(), nullptr);
  ASSERT_NE(player->runningSource.get(), nullptr);
  ASSERT_NE(player->myRigidBody, nullptr);
  ASSERT_NE(camera->myTransform, nullptr);
  // Set after Build as an example of a reference that leads out of the rig, so the copy must hold
  // the same creature.
  player->rotationTargetEnemy = creature;

  engine::GameObject* copy = engine::Object::Instantiate(player->gameObject());
  ASSERT_NE(copy, nullptr);
  auto* copiedPlayer = copy->GetComponent<brine::BrinePlayer>();
  ASSERT_NE(copiedPlayer, nullptr);
  engine::Transform* copiedCameraParent = copy->transform()->Find("CameraParent");
  ASSERT_NE(copiedCameraParent, nullptr);
  auto* copiedCamera =
      copiedCameraParent->Find("Main Camera")->gameObject()->GetComponent<brine::BrineCamera>();
  ASSERT_NE(copiedCamera, nullptr);

  EXPECT_EQ(copiedPlayer->model->transform()->parent(), copy->transform());
  EXPECT_NE(copiedPlayer->model.get(), player->model.get());
  EXPECT_EQ(copiedPlayer->myTransform, copy->transform());
  EXPECT_EQ(copiedPlayer->myRigidBody, copy->GetComponent<engine::Rigidbody>());
  EXPECT_EQ(copiedPlayer->attackSource->gameObject(), copy);
  EXPECT_EQ(copiedPlayer->runningSource->gameObject(), copy);
  // Both sources sit on the same object, so the two owner checks would pass even if both fields
  // led to one source.
  EXPECT_NE(copiedPlayer->attackSource.get(), copiedPlayer->runningSource.get());
  ASSERT_EQ(copiedPlayer->familyMembers.size(), 2u);
  EXPECT_EQ(copiedPlayer->familyMembers[0]->transform()->parent(), copy->transform())
      << "a member inside the rig is the copy's own";
  EXPECT_EQ(copiedPlayer->familyMembers[1].get(), outside)
      << "a member outside the rig is shared with the original";
  EXPECT_EQ(copiedPlayer->rotationTargetEnemy.get(), creature);

  EXPECT_EQ(copiedCamera->target.get(), copiedCameraParent->Find("target"));
  EXPECT_EQ(copiedCamera->targetTransform.get(), copiedCameraParent->Find("pivot"));
  // No frame is stepped after the copy is made, so the cached pointer has to be right as soon as
  // Instantiate returns.
  EXPECT_EQ(copiedCamera->myTransform, copiedCamera->transform());

  // The original rig keeps its own parts.
  EXPECT_EQ(player->familyMembers[0].get(), riding);
  // Two levels up from the target is the orca, by way of CameraParent, so this shows that copying
  // did not redirect the original camera.
  EXPECT_EQ(camera->target->parent()->parent(), player->transform());
}

}  // namespace
