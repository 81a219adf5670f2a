#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/Log.h"
#include "platform/rendering/Material.h"
#include "platform/rendering/MeshBuilder.h"

namespace engine {
namespace {

Vector3 FaceNormal(const Mesh& mesh, int triangle) {
  const Vector3 a = mesh.vertices[mesh.triangles[triangle * 3]];
  const Vector3 b = mesh.vertices[mesh.triangles[triangle * 3 + 1]];
  const Vector3 c = mesh.vertices[mesh.triangles[triangle * 3 + 2]];
  return Vector3::Cross(b - a, c - a);
}

Vector3 Centroid(const Mesh& mesh, int triangle) {
  Vector3 sum;
  for (int i = 0; i < 3; ++i) sum += mesh.vertices[mesh.triangles[triangle * 3 + i]];
  return sum / 3.0f;
}

// A wrong winding shows a shape inside out (back faces culled), so every face of a closed shape
// must face away from its inside point.
TEST(MeshBuilderTest, ClosedShapesAreWoundOutwardsWithMatchingAttributes) {
  struct Case {
    std::string name;
    Mesh mesh;
    Vector3 inside;
    Bounds bounds;
  };
  const std::vector<Case> cases = {
      {"box", MeshBuilder::Box({2, 4, 6}), {0, 0, 0}, Bounds({0, 0, 0}, {2, 4, 6})},
      {"ellipsoid",
       MeshBuilder::Ellipsoid({1, 2, 3}, 12, 6),
       {0, 0, 0},
       Bounds({0, 0, 0}, {2, 4, 6})},
      {"cone", MeshBuilder::Cone(1, 3, 16), {0, 1, 0}, Bounds({0, 1.5f, 0}, {2, 3, 2})},
      {"cut cone",
       MeshBuilder::Cone(1, 2, 6, Color::white, 0.5f),
       {0, 1, 0},
       Bounds({0, 1, 0}, {2, 2, 2 * 0.8660254f})},
      {"loft",
       MeshBuilder::Loft({{-1, 0, 0, 0}, {0, 0, 1, 2}, {1, 0, 0, 0}}, 16),
       {0, 0, 0},
       Bounds({0, 0, 0}, {2, 4, 2})},
      {"open loft",
       MeshBuilder::Loft({{-1, 1, 1, 1}, {2, 1, 0.5f, 0.5f}}, 8),
       {0, 1, 0.5f},
       Bounds({0, 1, 0.5f}, {2, 2, 3})},
      {"blade",
       MeshBuilder::Blade({{-1, -1}, {1, -1}, {1, 1}, {-1, 1}}, {0, 0}, 0.4f, Vector3::right,
                          Vector3::forward),
       {0, 0, 0},
       Bounds({0, 0, 0}, {2, 0.4f, 2})},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string problem;
    EXPECT_TRUE(c.mesh.IsValid(&problem)) << problem;
    EXPECT_EQ(c.mesh.normals.size(), c.mesh.vertices.size());
    EXPECT_EQ(c.mesh.uv.size(), c.mesh.vertices.size());
    EXPECT_EQ(c.mesh.colors.size(), c.mesh.vertices.size());
    for (int t = 0; t < c.mesh.triangleCount(); ++t) {
      const Vector3 normal = FaceNormal(c.mesh, t);
      // Pole triangles of the ellipsoid have no area and no direction.
      if (normal.sqrMagnitude() < 1e-10f) continue;
      EXPECT_GT(Vector3::Dot(normal, Centroid(c.mesh, t) - c.inside), 0.0f) << "triangle " << t;
    }
    EXPECT_LT((c.mesh.bounds().center - c.bounds.center).magnitude(), 1e-4f);
    EXPECT_LT((c.mesh.bounds().extents - c.bounds.extents).magnitude(), 1e-4f);
  }
}

// A body made of several rings shades as one surface only if the rings share their vertices and
// the ends are closed: a seam or a hole shows as a dark crease or a gap in the silhouette.
TEST(MeshBuilderTest, LoftIsOneWatertightSurfaceWithSmoothOutwardNormals) {
  const Mesh body = MeshBuilder::Loft(
      {{-2, 0.2f, 0, 0}, {-1.5f, 0.1f, 0.3f, 0.5f}, {0, 0, 1, 1}, {1.5f, -0.1f, 0.4f, 0.5f}}, 12);
  std::map<std::pair<uint32_t, uint32_t>, int> edges;
  for (int t = 0; t < body.triangleCount(); ++t) {
    for (int k = 0; k < 3; ++k) {
      const uint32_t a = body.triangles[t * 3 + k];
      const uint32_t b = body.triangles[t * 3 + (k + 1) % 3];
      ++edges[{std::min(a, b), std::max(a, b)}];
    }
  }
  for (const auto& [edge, count] : edges) {
    EXPECT_EQ(count, 2) << "edge " << edge.first << "-" << edge.second;
  }
  for (int t = 0; t < body.triangleCount(); ++t) {
    const Vector3 n0 = body.normals[body.triangles[t * 3]];
    for (int k = 1; k < 3; ++k) {
      // Corners of one face never turn against each other, even at the pointed tail.
      EXPECT_GT(Vector3::Dot(n0, body.normals[body.triangles[t * 3 + k]]), 0.25f) << t;
    }
  }
  for (int i = 0; i < body.vertexCount(); ++i) {
    const Vector3 v = body.vertices[static_cast<size_t>(i)];
    const Vector3 n = body.normals[static_cast<size_t>(i)];
    EXPECT_NEAR(n.magnitude(), 1.0f, 1e-4f) << i;
    // Away from the inside: the body is star-shaped round the origin.
    EXPECT_GT(Vector3::Dot(n, v), 0.0f) << i;
  }
}

TEST(MeshBuilderTest, GradedGridIsFineAtItsCentreAndReachesItsRadius) {
  const Mesh grid = MeshBuilder::GradedGrid(500.0f, 32, 1.0f);
  ASSERT_EQ(grid.vertexCount(), 65 * 65);
  EXPECT_EQ(grid.triangleCount(), 64 * 64 * 2);
  EXPECT_LT((grid.bounds().size() - Vector3(1000.0f, 0.0f, 1000.0f)).magnitude(), 1e-2f);
  // The first row along x, from the -x edge to the +x edge.
  std::vector<float> xs;
  for (int i = 0; i < 65; ++i) xs.push_back(grid.vertices[static_cast<size_t>(i)].x);
  EXPECT_NEAR(xs[33] - xs[32], 1.0f, 0.01f);
  for (int i = 33; i + 1 < 65; ++i) EXPECT_GT(xs[i + 1] - xs[i], xs[i] - xs[i - 1] - 1e-4f) << i;
  for (int t = 0; t < grid.triangleCount(); ++t) EXPECT_GT(FaceNormal(grid, t).y, 0.0f) << t;
  for (const Vector3& n : grid.normals) EXPECT_EQ(n, Vector3::up);
}

TEST(MeshBuilderTest, HeightFieldFollowsItsSamplesAndFacesUp) {
  const std::vector<float> heights = {0, 1, 2, 3, 4, 5};  // 3 wide, 2 long
  const Mesh mesh = MeshBuilder::HeightField(3, 2, heights, 2.0f, Color::white, [](float h) {
    return h > 2.5f ? Color::green : Color::yellow;
  });
  ASSERT_EQ(mesh.vertexCount(), 6);
  EXPECT_EQ(mesh.triangleCount(), 4);
  // heights[z * width + x] stands at (x * cell, h, z * cell).
  EXPECT_EQ(mesh.vertices[5], Vector3(4, 5, 2));
  EXPECT_EQ(mesh.vertices[1], Vector3(2, 1, 0));
  EXPECT_EQ(mesh.colors[0], Color::yellow);
  EXPECT_EQ(mesh.colors[3], Color::green);
  for (int t = 0; t < mesh.triangleCount(); ++t) EXPECT_GT(FaceNormal(mesh, t).y, 0.0f) << t;
  for (const Vector3& n : mesh.normals) EXPECT_GT(n.y, 0.0f);
  EXPECT_EQ(mesh.bounds().min(), Vector3(0, 0, 0));
  EXPECT_EQ(mesh.bounds().max(), Vector3(4, 5, 2));

  // Too few samples read as flat ground rather than reading past the vector.
  const Mesh shortField = MeshBuilder::HeightField(4, 4, {7.0f}, 1.0f);
  EXPECT_EQ(shortField.vertices[0].y, 7.0f);
  EXPECT_EQ(shortField.vertices[15].y, 0.0f);
}

TEST(MeshBuilderTest, GridTilesCoverTheFieldWithTheSameCornersAndLight) {
  // 6 × 5 samples: 5 × 4 cells cut into 2-cell tiles, the last column and row narrower.
  std::vector<float> heights;
  for (int i = 0; i < 30; ++i) heights.push_back(static_cast<float>((i * 7) % 5));
  const Mesh field = MeshBuilder::HeightField(6, 5, heights, 3.0f);
  const std::vector<Mesh> tiles = MeshBuilder::GridTiles(field, 6, 5, 2);
  ASSERT_EQ(tiles.size(), 6u);  // 3 across, 2 along
  int triangles = 0;
  for (const Mesh& tile : tiles) {
    ASSERT_TRUE(tile.IsValid());
    triangles += tile.triangleCount();
    // Every corner is a corner of the whole field with its normal and colour, so neighbours
    // share their edge exactly and are lit alike along it.
    for (size_t v = 0; v < tile.vertices.size(); ++v) {
      const int x = static_cast<int>(tile.vertices[v].x / 3.0f + 0.5f);
      const int z = static_cast<int>(tile.vertices[v].z / 3.0f + 0.5f);
      const size_t from = static_cast<size_t>(z * 6 + x);
      EXPECT_EQ(tile.vertices[v], field.vertices[from]);
      EXPECT_EQ(tile.normals[v], field.normals[from]);
      EXPECT_EQ(tile.colors[v], field.colors[from]);
    }
    for (int t = 0; t < tile.triangleCount(); ++t) EXPECT_GT(FaceNormal(tile, t).y, 0.0f);
  }
  EXPECT_EQ(triangles, field.triangleCount());
  EXPECT_EQ(tiles[2].bounds().min().x, 12.0f);  // the narrow last column: cells 4..5
  EXPECT_EQ(tiles[2].bounds().max().x, 15.0f);

  // A grid that is not width × length vertices gives no tiles instead of reading past it.
  EXPECT_TRUE(MeshBuilder::GridTiles(field, 7, 5, 2).empty());
}

TEST(MeshBuilderTest, PlaneSpansOneTextureAcrossItsCells) {
  const Mesh plane = MeshBuilder::Plane({10, 4}, 3);
  EXPECT_EQ(plane.triangleCount(), 18);
  EXPECT_EQ(plane.bounds().size(), Vector3(10, 0, 4));
  for (size_t i = 0; i < plane.uv.size(); ++i) {
    EXPECT_GE(plane.uv[i].x, -1e-6f);
    EXPECT_LE(plane.uv[i].x, 1.0f + 1e-6f);
  }
  for (int t = 0; t < plane.triangleCount(); ++t) EXPECT_GT(FaceNormal(plane, t).y, 0.0f);
}

TEST(MeshTest, AppendMovesGeometryAndKeepsIndicesPointingAtItsOwnVertices) {
  Mesh body = MeshBuilder::Box({1, 1, 1}, Color::blue);
  const int boxVertices = body.vertexCount();
  const Mesh fin = MeshBuilder::Cone(0.5f, 1.0f, 4, Color::red);
  body.Append(fin, Matrix4x4::TRS({0, 2, 0}, Quaternion::identity, {1, 2, 1}));
  std::string problem;
  ASSERT_TRUE(body.IsValid(&problem)) << problem;
  EXPECT_EQ(body.vertexCount(), boxVertices + fin.vertexCount());
  EXPECT_EQ(body.colors[boxVertices], Color::red);
  // The cone now reaches from y = 2 to y = 4.
  EXPECT_EQ(body.bounds().max().y, 4.0f);
  EXPECT_EQ(body.bounds().min().y, -0.5f);
}

TEST(MeshTest, EveryEditOfWhatIsDrawnBumpsTheVersion) {
  engine::Mesh mesh = engine::MeshBuilder::Box({1.0f, 1.0f, 1.0f});
  const engine::Mesh part = engine::MeshBuilder::Sphere(0.5f);
  struct Edit {
    const char* name;
    std::function<void()> run;
  };
  const Edit edits[] = {
      {"SetColor", [&] { mesh.SetColor(engine::Color::red); }},
      {"RecalculateNormals", [&] { mesh.RecalculateNormals(); }},
      {"Append", [&] { mesh.Append(part); }},
      {"MarkModified", [&] { mesh.MarkModified(); }},
  };
  for (const Edit& edit : edits) {
    SCOPED_TRACE(edit.name);
    const std::uint64_t before = mesh.version();
    edit.run();
    EXPECT_GT(mesh.version(), before);
  }
  const std::uint64_t before = mesh.version();
  mesh.RecalculateBounds();
  EXPECT_EQ(mesh.version(), before);
}

TEST(MeshTest, InvalidMeshesAreReported) {
  Mesh mesh;
  mesh.vertices = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
  mesh.triangles = {0, 1, 3};
  std::string problem;
  EXPECT_FALSE(mesh.IsValid(&problem));
  EXPECT_NE(problem.find("past the vertices"), std::string::npos);
  mesh.triangles = {0, 1};
  EXPECT_FALSE(mesh.IsValid());
  mesh.triangles = {0, 2, 1};
  mesh.colors = {Color::white};
  EXPECT_FALSE(mesh.IsValid());
}

TEST(MaterialTest, PixelsOfTheWrongSizeAreRefusedAndTheOldTextureKept) {
  Material water("Water", Color::cyan);
  ASSERT_TRUE(water.SetPixels(2, 1, {1, 2, 3, 4, 5, 6, 7, 8}));
  const auto version = water.pixelsVersion();
  Log::ClearCaptured();
  EXPECT_FALSE(water.SetPixels(2, 2, {1, 2, 3}));
  EXPECT_FALSE(water.SetPixels(-1, 2, {}));
  EXPECT_TRUE(Log::CapturedContains("texture unchanged"));
  EXPECT_EQ(water.textureWidth(), 2);
  EXPECT_EQ(water.pixels().size(), 8u);
  EXPECT_EQ(water.pixelsVersion(), version);
}

}  // namespace
}  // namespace engine
