// The bodies made in code: each reads as its kind from behind as well as from the side, shades
// smoothly and still fits the box the creature is played with.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/rendering/Mesh.h"
#include "scenes/CreatureModels.h"

namespace brine {
namespace {

using engine::Mesh;
using engine::Vector3;
using EnemyType = Constants::EnemyType;

// Widest x of the body's vertices (fins left out) between two z values.
float BodyHalfWidthBetween(const Mesh& mesh, float zFrom, float zTo) {
  float widest = 0.0f;
  for (size_t i = 0; i < mesh.vertices.size(); ++i) {
    const Vector3 v = mesh.vertices[i];
    if (v.z < zFrom || v.z > zTo) continue;
    if (!mesh.parts.empty() && mesh.parts[i] != engine::MeshPart::kBody) continue;
    widest = std::max(widest, std::fabs(v.x));
  }
  return widest;
}

// Seen from behind, the old orca was an egg with a plank: its tail must be wide flukes on a slim
// tail stock, under a dorsal fin that stands well clear of the back.
TEST(CreatureModelsTest, OrcaFromBehindHasFlukesOnASlimTailStockAndATallDorsalFin) {
  const Mesh orca = CreatureModels::Orca();
  const float body = BodyHalfWidthBetween(orca, -0.5f, 1.0f);
  const float tailStock = BodyHalfWidthBetween(orca, -2.45f, -2.35f);
  const float flukes = BodyHalfWidthBetween(orca, -3.7f, -2.75f);
  EXPECT_LT(tailStock, body * 0.35f);
  EXPECT_GT(flukes, body * 1.1f);
  float back = -1e9f;
  float finTop = -1e9f;
  for (const Vector3& v : orca.vertices) {
    if (std::fabs(v.x) > 0.3f && v.z > -0.5f && v.z < 0.5f) back = std::max(back, v.y);
    finTop = std::max(finTop, v.y);
  }
  EXPECT_GT(finTop - back, 1.2f);
}

TEST(CreatureModelsTest, EveryModelHasUnitNormalsAndFitsTheBoxItIsPlayedWith) {
  for (int kind = 0; kind <= 9; ++kind) {
    const auto type = static_cast<EnemyType>(kind);
    SCOPED_TRACE(kind == 0 ? std::string("orca") : Constants::EnemyTag(type));
    const Mesh mesh = kind == 0 ? CreatureModels::Orca() : CreatureModels::Creature(type);
    std::string problem;
    ASSERT_TRUE(mesh.IsValid(&problem)) << problem;
    ASSERT_EQ(mesh.normals.size(), mesh.vertices.size());
    for (const Vector3& n : mesh.normals) EXPECT_NEAR(n.magnitude(), 1.0f, 1e-3f);
    if (kind == 0) continue;
    // The collider is the box; a model much smaller, or a body much larger, would bite or be
    // bitten where nothing shows. Thin fins and wings may reach out of it.
    const Vector3 drawn = mesh.bounds().size();
    const Vector3 body = mesh.partBounds(engine::MeshPart::kBody).size();
    const Vector3 box = CreatureModels::BodySize(type);
    for (int axis = 0; axis < 3; ++axis) {
      EXPECT_GT(drawn[axis], box[axis] * 0.7f) << "axis " << axis;
      EXPECT_LT(body[axis], box[axis] * 1.3f) << "axis " << axis;
    }
  }
}

}  // namespace
}  // namespace brine
