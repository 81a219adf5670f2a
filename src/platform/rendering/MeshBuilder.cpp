#include "platform/rendering/MeshBuilder.h"

#include <algorithm>
#include <cstdint>

#include "platform/math/Mathf.h"

namespace engine {

namespace {

// Adds a flat quad a-b-c-d (clockwise from the front) with its own four vertices.
void AddQuad(Mesh& mesh, Vector3 a, Vector3 b, Vector3 c, Vector3 d) {
  const auto base = static_cast<std::uint32_t>(mesh.vertices.size());
  const Vector3 normal = Vector3::Cross(b - a, c - a).normalized();
  for (const Vector3& v : {a, b, c, d}) {
    mesh.vertices.push_back(v);
    mesh.normals.push_back(normal);
  }
  for (const Vector2& t : {Vector2{0, 0}, Vector2{0, 1}, Vector2{1, 1}, Vector2{1, 0}}) {
    mesh.uv.push_back(t);
  }
  for (std::uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u}) mesh.triangles.push_back(base + i);
}

// Adds a flat triangle with its own vertices.
void AddTriangle(Mesh& mesh, Vector3 a, Vector3 b, Vector3 c) {
  const auto base = static_cast<std::uint32_t>(mesh.vertices.size());
  const Vector3 normal = Vector3::Cross(b - a, c - a).normalized();
  for (const Vector3& v : {a, b, c}) {
    mesh.vertices.push_back(v);
    mesh.normals.push_back(normal);
  }
  for (const Vector2& t : {Vector2{0, 0}, Vector2{0.5f, 1}, Vector2{1, 0}}) mesh.uv.push_back(t);
  for (std::uint32_t i = 0; i < 3; ++i) mesh.triangles.push_back(base + i);
}

Mesh Finish(Mesh mesh, Color color, const char* name) {
  mesh.name = name;
  mesh.SetColor(color);
  mesh.RecalculateBounds();
  return mesh;
}

}  // namespace

Mesh MeshBuilder::Box(Vector3 size, Color color) {
  const Vector3 h = size * 0.5f;
  Mesh mesh;
  // Each face as seen from outside, corners clockwise from bottom-left.
  AddQuad(mesh, {-h.x, -h.y, -h.z}, {-h.x, h.y, -h.z}, {h.x, h.y, -h.z}, {h.x, -h.y, -h.z});
  AddQuad(mesh, {h.x, -h.y, h.z}, {h.x, h.y, h.z}, {-h.x, h.y, h.z}, {-h.x, -h.y, h.z});
  AddQuad(mesh, {-h.x, -h.y, h.z}, {-h.x, h.y, h.z}, {-h.x, h.y, -h.z}, {-h.x, -h.y, -h.z});
  AddQuad(mesh, {h.x, -h.y, -h.z}, {h.x, h.y, -h.z}, {h.x, h.y, h.z}, {h.x, -h.y, h.z});
  AddQuad(mesh, {-h.x, h.y, -h.z}, {-h.x, h.y, h.z}, {h.x, h.y, h.z}, {h.x, h.y, -h.z});
  AddQuad(mesh, {-h.x, -h.y, h.z}, {-h.x, -h.y, -h.z}, {h.x, -h.y, -h.z}, {h.x, -h.y, h.z});
  return Finish(std::move(mesh), color, "Box");
}

Mesh MeshBuilder::Ellipsoid(Vector3 radii, int segments, int rings, Color color) {
  segments = std::max(3, segments);
  rings = std::max(2, rings);
  Mesh mesh;
  for (int ring = 0; ring <= rings; ++ring) {
    const float v = static_cast<float>(ring) / rings;
    const float polar = v * Mathf::PI;
    for (int seg = 0; seg <= segments; ++seg) {
      const float u = static_cast<float>(seg) / segments;
      const float azimuth = u * 2.0f * Mathf::PI;
      const Vector3 unit{Mathf::Sin(polar) * Mathf::Cos(azimuth), -Mathf::Cos(polar),
                         Mathf::Sin(polar) * Mathf::Sin(azimuth)};
      mesh.vertices.push_back(Vector3::Scale(unit, radii));
      // The surface gradient of an ellipsoid at p is p / r², which is unit / r.
      mesh.normals.push_back(
          Vector3{unit.x / radii.x, unit.y / radii.y, unit.z / radii.z}.normalized());
      mesh.uv.push_back({u, v});
    }
  }
  const auto stride = static_cast<std::uint32_t>(segments + 1);
  for (std::uint32_t ring = 0; ring < static_cast<std::uint32_t>(rings); ++ring) {
    for (std::uint32_t seg = 0; seg < static_cast<std::uint32_t>(segments); ++seg) {
      const std::uint32_t a = ring * stride + seg;
      const std::uint32_t b = a + stride;
      // Rings climb from the south pole and segments turn from +x towards +z, so this order is
      // clockwise seen from outside.
      mesh.triangles.insert(mesh.triangles.end(), {a, b, a + 1, a + 1, b, b + 1});
    }
  }
  return Finish(std::move(mesh), color, "Ellipsoid");
}

Mesh MeshBuilder::Cone(float radius, float height, int segments, Color color, float topRadius) {
  segments = std::max(3, segments);
  Mesh mesh;
  const Vector3 apex{0.0f, height, 0.0f};
  auto rim = [segments](float r, float y, int i) {
    const float angle = 2.0f * Mathf::PI * static_cast<float>(i % segments) / segments;
    return Vector3{r * Mathf::Cos(angle), y, r * Mathf::Sin(angle)};
  };
  for (int i = 0; i < segments; ++i) {
    const Vector3 b0 = rim(radius, 0.0f, i);
    const Vector3 b1 = rim(radius, 0.0f, i + 1);
    AddTriangle(mesh, {0.0f, 0.0f, 0.0f}, b0, b1);
    if (topRadius > 0.0f) {
      const Vector3 t0 = rim(topRadius, height, i);
      const Vector3 t1 = rim(topRadius, height, i + 1);
      AddQuad(mesh, b0, t0, t1, b1);
      AddTriangle(mesh, apex, t1, t0);
    } else {
      AddTriangle(mesh, b0, apex, b1);
    }
  }
  return Finish(std::move(mesh), color, "Cone");
}

Mesh MeshBuilder::Plane(Vector2 size, int cells, Color color) {
  cells = std::max(1, cells);
  Mesh mesh;
  const Vector2 step = size / static_cast<float>(cells);
  const Vector2 origin = size * -0.5f;
  for (int z = 0; z < cells; ++z) {
    for (int x = 0; x < cells; ++x) {
      const float x0 = origin.x + step.x * x;
      const float z0 = origin.y + step.y * z;
      AddQuad(mesh, {x0, 0, z0}, {x0, 0, z0 + step.y}, {x0 + step.x, 0, z0 + step.y},
              {x0 + step.x, 0, z0});
    }
  }
  // The quads' own 0..1 uv would tile every cell; one texture across the plane reads better.
  for (size_t i = 0; i < mesh.vertices.size(); ++i) {
    mesh.uv[i] = {(mesh.vertices[i].x - origin.x) / size.x,
                  (mesh.vertices[i].z - origin.y) / size.y};
  }
  return Finish(std::move(mesh), color, "Plane");
}

Mesh MeshBuilder::HeightField(int width, int length, const std::vector<float>& heights,
                              float cellSize, Color color,
                              const std::function<Color(float)>& colorOf) {
  width = std::max(2, width);
  length = std::max(2, length);
  Mesh mesh;
  auto sample = [&](int x, int z) {
    const auto index = static_cast<size_t>(z) * static_cast<size_t>(width) + static_cast<size_t>(x);
    return index < heights.size() ? heights[index] : 0.0f;
  };
  for (int z = 0; z < length; ++z) {
    for (int x = 0; x < width; ++x) {
      mesh.vertices.push_back({x * cellSize, sample(x, z), z * cellSize});
      mesh.uv.push_back(
          {static_cast<float>(x) / (width - 1), static_cast<float>(z) / (length - 1)});
    }
  }
  const auto w = static_cast<std::uint32_t>(width);
  for (std::uint32_t z = 0; z + 1 < static_cast<std::uint32_t>(length); ++z) {
    for (std::uint32_t x = 0; x + 1 < w; ++x) {
      const std::uint32_t a = z * w + x;
      const std::uint32_t north = a + w;
      mesh.triangles.insert(mesh.triangles.end(), {a, north, north + 1, a, north + 1, a + 1});
    }
  }
  mesh.RecalculateNormals();
  mesh = Finish(std::move(mesh), color, "HeightField");
  if (colorOf) {
    for (size_t i = 0; i < mesh.vertices.size(); ++i) mesh.colors[i] = colorOf(mesh.vertices[i].y);
  }
  return mesh;
}

}  // namespace engine
