// What the mesh shader is handed for an animated model: every channel of the Animation's pose
// must move the vertices it names (and only those), or a bite, a death roll or a flap is lost on
// the way to the screen.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/animation/Animation.h"
#include "platform/core/GameObject.h"
#include "platform/rendering/MeshBuilder.h"
#include "platform/rendering/MeshRenderer.h"
#include "platform/rendering/ModelPose.h"
#include "support/EngineFixture.h"

namespace engine {
namespace {

// A 2 m long body along z with a jaw under its front (hinged at y -0.1, z 0.4) and a fin out
// to each side.
Mesh RiggedBody() {
  Mesh mesh = MeshBuilder::Box({1.0f, 1.0f, 2.0f});
  mesh.Append(MeshBuilder::Box({1.0f, 0.4f, 0.6f}), Matrix4x4::Translate({0.0f, -0.3f, 0.7f}),
              MeshPart::kJaw);
  for (float side : {-1.0f, 1.0f}) {
    mesh.Append(MeshBuilder::Box({1.0f, 0.1f, 0.4f}), Matrix4x4::Translate({side, 0.0f, 0.0f}),
                MeshPart::kFin);
  }
  return mesh;
}

class ModelPoseTest : public engine_test::EngineFixture {
 protected:
  // A model whose only clip holds every channel at the given value.
  void Build(PoseValues held) {
    LoadScene("Pose", [&] {
      GameObject* creature = GameObject::Create("Creature");
      GameObject* model = GameObject::Create("Model");
      model->transform()->SetParent(creature->transform(), false);
      renderer = model->AddComponent<MeshRenderer>(std::make_shared<Mesh>(RiggedBody()));
      // The Animation sits on the parent, as scenes may put it.
      auto* animation = creature->AddComponent<Animation>();
      auto clip = std::make_shared<AnimationClip>("hold", 1.0f, WrapMode::kLoop);
      for (size_t i = 0; i < kPoseChannelCount; ++i) {
        const float value = held.values[i];
        clip->SetCurve(static_cast<PoseChannel>(i), [value](float) { return value; });
      }
      animation->AddClip(clip);
    });
    Step(2);
  }

  MeshRenderer* renderer = nullptr;
};

TEST_F(ModelPoseTest, EveryChannelMovesWhatItNamesAndNothingElse) {
  const Vector3 top(0.0f, 0.5f, 0.0f);
  const Vector3 nose(0.0f, 0.5f, 1.0f);
  const Vector3 chin(0.0f, -0.5f, 1.0f);
  const Vector3 tailTip(0.0f, 0.0f, -1.0f);
  const Vector3 finTip(1.5f, 0.05f, 0.0f);
  const struct Case {
    PoseChannel channel;
    float value;
    Vector3 vertex;
    MeshPart part;
    Vector3 expected;
  } cases[] = {
      // 0.4 m up.
      {PoseChannel::kHeave, 0.4f, top, MeshPart::kBody, {0.0f, 0.9f, 0.0f}},
      // Belly up: the back goes under the centre.
      {PoseChannel::kBodyRoll, 1.0f, top, MeshPart::kBody, {0.0f, -0.5f, 0.0f}},
      // 45 degrees, nose down.
      {PoseChannel::kBodyPitch,
       1.0f,
       {0.0f, 0.0f, 1.0f},
       MeshPart::kBody,
       {0.0f, -0.70711f, 0.70711f}},
      // 35 degrees down about the jaw's top back edge.
      {PoseChannel::kJawOpen, 1.0f, chin, MeshPart::kJaw, {0.0f, -0.7718f, 0.6621f}},
      {PoseChannel::kJawOpen, 1.0f, nose, MeshPart::kBody, nose},
      // The tip of a 1.5 m half span rises 0.45 · 1.5 m.
      {PoseChannel::kFinFlap, 1.0f, finTip, MeshPart::kFin, {1.5f, 0.725f, 0.0f}},
      {PoseChannel::kFinFlap, 1.0f, top, MeshPart::kBody, top},
      {PoseChannel::kTailBeat, 1.0f, tailTip, MeshPart::kBody, {0.7f, 0.0f, -1.0f}},
      {PoseChannel::kBodyBend, 1.0f, tailTip, MeshPart::kBody, {0.3f, 0.0f, -1.0f}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.channel));
    SCOPED_TRACE(static_cast<int>(c.part));
    PoseValues held;
    held[c.channel] = c.value;
    Build(held);
    const ModelPose pose = ModelPose::Of(*renderer);
    const Vector3 moved = pose.Apply(c.vertex, c.part);
    EXPECT_NEAR(moved.x, c.expected.x, 1e-3f);
    EXPECT_NEAR(moved.y, c.expected.y, 1e-3f);
    EXPECT_NEAR(moved.z, c.expected.z, 1e-3f);
  }
}

TEST_F(ModelPoseTest, RestPoseAndAModelWithoutAnimationLeaveEveryVertexWhereItIs) {
  Build(PoseValues{});
  const Vector3 vertices[] = {{0.0f, 0.5f, 1.0f}, {0.0f, -0.5f, 1.0f}, {1.5f, 0.0f, 0.0f}};
  for (MeshPart part : {MeshPart::kBody, MeshPart::kJaw, MeshPart::kFin}) {
    for (Vector3 v : vertices) EXPECT_EQ(ModelPose::Of(*renderer).Apply(v, part), v);
  }
  Object::Destroy(renderer->GetComponentInParent<Animation>());
  Step();
  EXPECT_EQ(ModelPose::Of(*renderer).Apply({0.0f, 0.5f, 1.0f}, MeshPart::kJaw),
            Vector3(0.0f, 0.5f, 1.0f));
}

TEST(MeshPartsTest, SplitPartGivesTheChosenTrianglesTheirOwnCornersAndPartBounds) {
  Mesh mesh = MeshBuilder::Ellipsoid({0.5f, 0.5f, 1.0f}, 12, 8);
  const int before = mesh.vertexCount();
  mesh.SplitPart(MeshPart::kJaw, [](Vector3 c) { return c.z > 0.5f && c.y < 0.0f; });
  std::string problem;
  EXPECT_TRUE(mesh.IsValid(&problem)) << problem;
  ASSERT_TRUE(mesh.HasPart(MeshPart::kJaw));
  EXPECT_FALSE(mesh.HasPart(MeshPart::kFin));
  // No corner is shared between the jaw and the body, so the jaw can swing away.
  for (size_t t = 0; t < mesh.triangles.size(); t += 3) {
    const MeshPart part = mesh.parts[mesh.triangles[t]];
    EXPECT_EQ(mesh.parts[mesh.triangles[t + 1]], part);
    EXPECT_EQ(mesh.parts[mesh.triangles[t + 2]], part);
  }
  EXPECT_GT(mesh.vertexCount(), before);
  const Bounds jaw = mesh.partBounds(MeshPart::kJaw);
  EXPECT_LE(jaw.max().y, 1e-4f);
  EXPECT_GT(jaw.min().z, 0.0f);
  EXPECT_NEAR(jaw.max().z, 1.0f, 1e-4f);
  EXPECT_LT(mesh.partBounds(MeshPart::kBody).min().y, -0.49f);

  // Appending keeps the parts lined up with the vertices.
  mesh.Append(MeshBuilder::Sphere(0.2f), Matrix4x4::identity);
  EXPECT_TRUE(mesh.IsValid(&problem)) << problem;
  EXPECT_EQ(mesh.parts.back(), MeshPart::kBody);
}

}  // namespace
}  // namespace engine
