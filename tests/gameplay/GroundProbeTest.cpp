// The ground kept under a swimmer: a still swimmer resting on its ground casts once, and every
// change that could give a new cast another answer (the swimmer or its ground moved, the ground
// reshaped or gone, something passing through the gap under a swimmer that does not rest on its
// ground) is cast for again, so the kept answer is always the one a new ray would give.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "gameplay/GroundProbe.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "support/EngineFixture.h"

namespace brine {
namespace {

using engine::Vector3;

constexpr float kHalfHeight = 1.0f;

class GroundProbeTest : public engine_test::EngineFixture {
 protected:
  void SetUp() override { Build(); }

  // The scene anew, with nothing kept by the probe.
  void Build() {
    LoadScene("Ground", [this] {
      ground = Block("Ground", {0.0f, -0.5f, 0.0f}, {20.0f, 1.0f, 20.0f});
      // A body 2 m high whose bottom rests on the ground's top face.
      body = Block("Body", {0.0f, kHalfHeight, 0.0f}, {2.0f, 2.0f * kHalfHeight, 2.0f});
    });
    probe = GroundProbe();
  }

  static engine::GameObject* Block(const std::string& name, Vector3 center, Vector3 size) {
    engine::GameObject* block = engine::GameObject::Create(name);
    block->transform()->SetPosition(center);
    block->AddComponent<engine::BoxCollider>()->SetSize(size);
    return block;
  }

  // The probe's answer for the body's ray, checked against a ray cast anew.
  void ExpectSameAnswerAsANewRay() {
    const engine::Bounds bounds = body->GetComponent<engine::Collider>()->bounds();
    engine::RaycastHit kept;
    const bool isKept = probe.Cast(bounds.center, 2.0f * bounds.extents.y,
                                   engine::Physics::DefaultRaycastLayers, bounds.extents.y, &kept);
    engine::RaycastHit fresh;
    const bool isFresh =
        engine::Physics::Raycast(bounds.center, Vector3::down, &fresh, 2.0f * bounds.extents.y);
    ASSERT_EQ(isKept, isFresh);
    if (!isFresh) return;
    EXPECT_EQ(kept.collider, fresh.collider);
    EXPECT_EQ(kept.point, fresh.point);
    EXPECT_EQ(kept.normal, fresh.normal);
    EXPECT_EQ(kept.distance, fresh.distance);
  }

  engine::GameObject* ground = nullptr;
  engine::GameObject* body = nullptr;
  GroundProbe probe;
};

TEST_F(GroundProbeTest, AStillSwimmerOnItsGroundCastsOnce) {
  for (int frame = 0; frame < 60; ++frame) {
    ExpectSameAnswerAsANewRay();
    Step();
  }
  EXPECT_EQ(probe.castCount(), 1);
}

TEST_F(GroundProbeTest, EveryChangeThatCouldChangeTheAnswerCastsAgain) {
  struct Case {
    const char* change;
    std::function<void()> make;
  };
  const std::vector<Case> cases = {
      {"the swimmer moved by a hair",
       [&] {
         body->transform()->SetPosition({0.0001f, kHalfHeight, 0.0f});
       }},
      {"the ground moved",
       [&] {
         ground->transform()->SetPosition({0.0f, -0.6f, 0.0f});
       }},
      {"the ground, a body, moved by the physics step",
       [&] {
         ground->AddComponent<engine::Rigidbody>();
         // Falling away under gravity.
         Step(5);
         ASSERT_LT(ground->transform()->position().y, -0.5f);
       }},
      {"the ground reshaped",
       [&] {
         ground->GetComponent<engine::BoxCollider>()->SetSize({20.0f, 0.8f, 20.0f});
       }},
      {"the ground became a trigger",
       [&] { ground->GetComponent<engine::Collider>()->SetIsTrigger(true); }},
      {"triggers no longer seen", [&] { engine::Physics::SetQueriesHitTriggers(false); }},
      {"the ground gone", [&] { ground->SetActive(false); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.change);
    Build();
    ExpectSameAnswerAsANewRay();
    ExpectSameAnswerAsANewRay();
    const int casts = probe.castCount();
    ASSERT_EQ(casts, 1) << "the resting answer is kept before the change";
    c.make();
    ExpectSameAnswerAsANewRay();
    EXPECT_EQ(probe.castCount(), casts + 1);
  }
}

TEST_F(GroundProbeTest, GroundBelowTheSwimmersBottomIsCastForEveryTime) {
  // Lifted off the ground: the ray leaves the body, and something may pass under it.
  body->transform()->SetPosition({0.0f, kHalfHeight + 0.5f, 0.0f});
  ExpectSameAnswerAsANewRay();
  engine::GameObject* passer = Block("Passer", {10.0f, 0.25f, 0.0f}, {1.0f, 0.3f, 1.0f});
  ExpectSameAnswerAsANewRay();
  passer->transform()->SetPosition({0.0f, 0.25f, 0.0f});
  ExpectSameAnswerAsANewRay();
  EXPECT_EQ(probe.castCount(), 3);
}

}  // namespace
}  // namespace brine
