/*
 * Builds meshes for simple shapes, lofted bodies, blades and grids, and cuts grids into tiles.
 * Flat-sided shapes are put together from AddQuad and AddTriangle, which give each face its own
 * vertices and normal, while rounded shapes and grids share vertices between neighbouring
 * triangles. The builders end in Finish, which needs the complete vertex list because it paints
 * each vertex and measures the box. Triangles run clockwise seen from outside, and from above for
 * grids.
 */
#include "platform/rendering/MeshBuilder.h"

#include <algorithm>
#include <cstdint>

#include "platform/math/Mathf.h"

namespace engine {

namespace {

// Adds a flat quad a-b-c-d (clockwise from the front) with its own four vertices.
void AddQuad(Mesh& mesh, Vector3 a, Vector3 b, Vector3 c, Vector3 d) {
  const auto base = static_cast<std::uint32_t>(mesh.vertices.size());
  // Taken from a, b and c alone, so d has to lie in their plane for the shading to fit.
  const Vector3 normal = Vector3::Cross(b - a, c - a).normalized();
  for (const Vector3& v : {a, b, c, d}) {
    mesh.vertices.push_back(v);
    mesh.normals.push_back(normal);
  }
  for (const Vector2& t : {Vector2{0, 0}, Vector2{0, 1}, Vector2{1, 1}, Vector2{1, 0}}) {
    mesh.uv.push_back(t);
  }
  // Splits the quad along a-c: with base 4 the triangles are 4, 5, 6 and 4, 6, 7.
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

// Two triangles for each cell of a row-major grid of rows + 1 lines of columns vertices.
void AddGridTriangles(Mesh& mesh, std::uint32_t columns, std::uint32_t rows) {
  // Here columns counts vertices but rows counts cells, so callers pass one less than their number
  // of lines for rows.
  for (std::uint32_t z = 0; z < rows; ++z) {
    for (std::uint32_t x = 0; x + 1 < columns; ++x) {
      // With 3 columns, the cell at x = 1, z = 0 has a = 1 and north = 4, giving triangles 1, 4, 5
      // and 1, 5, 2, which face up.
      const std::uint32_t a = z * columns + x;
      const std::uint32_t north = a + columns;
      mesh.triangles.insert(mesh.triangles.end(), {a, north, north + 1, a, north + 1, a + 1});
    }
  }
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
  // Fewer than three segments or two rings would enclose no volume.
  segments = std::max(3, segments);
  rings = std::max(2, rings);
  Mesh mesh;
  for (int ring = 0; ring <= rings; ++ring) {
    const float v = static_cast<float>(ring) / rings;
    const float polar = v * Mathf::PI;
    // Runs one past the last segment, so the seam has two sets of vertices, one with u = 0 and one
    // with u = 1; sharing them would squeeze the whole texture backwards into the last segment.
    for (int seg = 0; seg <= segments; ++seg) {
      const float u = static_cast<float>(seg) / segments;
      const float azimuth = u * 2.0f * Mathf::PI;
      // Polar angle 0 is the south pole at y = -1. Every vertex of the first and last lines falls
      // on a pole, differing only in u.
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
      // With 8 segments the stride is 9, so ring 1, segment 2 has a = 11 and b = 20.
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
    // The modulo makes the last segment end on exactly the first rim point: with 8 segments, i = 8
    // gives angle 0 again, leaving no rounding gap.
    const float angle = 2.0f * Mathf::PI * static_cast<float>(i % segments) / segments;
    return Vector3{r * Mathf::Cos(angle), y, r * Mathf::Sin(angle)};
  };
  for (int i = 0; i < segments; ++i) {
    const Vector3 b0 = rim(radius, 0.0f, i);
    const Vector3 b1 = rim(radius, 0.0f, i + 1);
    // The base faces down; the cap at the top lists its rim points the other way round to face up.
    AddTriangle(mesh, {0.0f, 0.0f, 0.0f}, b0, b1);
    // A top radius above 0 cuts the cone off flat, with quads for sides; otherwise each side is
    // one triangle up to the apex.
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
  // A size of 10 with 4 cells gives steps of 2.5 from -5 to 5. The y of size, step and origin runs
  // along the mesh's z.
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

// Joins a ring of vertices per section into one closed skin. Sections must come in order of rising
// z, since the winding of both the sides and the end caps depends on it.
Mesh MeshBuilder::Loft(const std::vector<LoftSection>& sections, int segments, Color color) {
  segments = std::max(3, segments);
  Mesh mesh;
  if (sections.size() < 2) return Finish(std::move(mesh), color, "Loft");
  const auto ring = static_cast<std::uint32_t>(segments);
  // Index of each section's first vertex; a closed end is one vertex.
  std::vector<std::uint32_t> starts;
  std::vector<bool> isPoint;
  for (const LoftSection& s : sections) {
    starts.push_back(static_cast<std::uint32_t>(mesh.vertices.size()));
    // A section without width or height has no ring to walk round, so it becomes a single vertex.
    const bool point = s.halfWidth <= 0.0f || s.halfHeight <= 0.0f;
    isPoint.push_back(point);
    if (point) {
      mesh.vertices.push_back({0.0f, s.y, s.z});
      continue;
    }
    for (int i = 0; i < segments; ++i) {
      // From the bottom round by +x, so the winding below is clockwise seen from outside.
      const float angle = 2.0f * Mathf::PI * static_cast<float>(i) / segments;
      mesh.vertices.push_back(
          {s.halfWidth * Mathf::Sin(angle), s.y - s.halfHeight * Mathf::Cos(angle), s.z});
    }
  }
  auto at = [&](size_t section, std::uint32_t i) {
    // Wraps round the ring, so with 8 segments i = 8 is vertex 0 again; on a point section every i
    // gives the same vertex.
    return isPoint[section] ? starts[section] : starts[section] + i % ring;
  };
  for (size_t k = 0; k + 1 < sections.size(); ++k) {
    if (isPoint[k] && isPoint[k + 1]) continue;
    for (std::uint32_t i = 0; i < ring; ++i) {
      const std::uint32_t a = at(k, i), b = at(k, i + 1), c = at(k + 1, i), d = at(k + 1, i + 1);
      // Next to a point, one triangle of each pair would have two equal corners and is left out.
      // With 8 segments, two rings are joined by 16 triangles, a ring and a point by 8.
      if (!isPoint[k]) mesh.triangles.insert(mesh.triangles.end(), {a, b, c});
      if (!isPoint[k + 1]) mesh.triangles.insert(mesh.triangles.end(), {b, d, c});
    }
  }
  // Open ends get a centre point, so the body is closed.
  for (size_t end : {size_t{0}, sections.size() - 1}) {
    if (isPoint[end]) continue;
    const auto centre = static_cast<std::uint32_t>(mesh.vertices.size());
    mesh.vertices.push_back({0.0f, sections[end].y, sections[end].z});
    for (std::uint32_t i = 0; i < ring; ++i) {
      const std::uint32_t a = at(end, i), b = at(end, i + 1);
      // The first cap faces towards -z and the last towards +z, hence the opposite orders.
      if (end == 0) {
        mesh.triangles.insert(mesh.triangles.end(), {centre, b, a});
      } else {
        mesh.triangles.insert(mesh.triangles.end(), {centre, a, b});
      }
    }
  }
  // Waits until the cap centres are in, so that uv has one entry per vertex. The values are plain
  // x and z in mesh units, not 0 to 1.
  for (const Vector3& v : mesh.vertices) mesh.uv.push_back({v.x, v.z});
  // Sides and caps share the rim vertices, so the shading runs smoothly over the ends.
  mesh.RecalculateNormals();
  return Finish(std::move(mesh), color, "Loft");
}

// Makes a thin solid that is thickest at centre and tapers to nothing at the outline. Faces fan
// out from centre, so each outline edge should be in plain view of it, or faces would overlap.
Mesh MeshBuilder::Blade(const std::vector<Vector2>& outline, Vector2 centre, float thickness,
                        Vector3 axisA, Vector3 axisB, Color color) {
  Mesh mesh;
  if (outline.size() < 3) return Finish(std::move(mesh), color, "Blade");
  auto place = [&](Vector2 p) { return axisA * p.x + axisB * p.y; };
  const Vector3 side = Vector3::Cross(axisA, axisB).normalized() * (thickness * 0.5f);
  const Vector3 middle = place(centre);
  for (size_t i = 0; i < outline.size(); ++i) {
    const Vector3 a = place(outline[i]);
    // The modulo joins the last outline point back to the first.
    const Vector3 b = place(outline[(i + 1) % outline.size()]);
    // Each edge gets a face on either side, so an outline of 6 points makes 12 triangles with 36
    // vertices.
    for (const Vector3& apex : {middle + side, middle - side}) {
      // Whichever way round the outline runs, each face turns away from the blade's middle.
      const Vector3 normal = Vector3::Cross(a - apex, b - apex);
      if (Vector3::Dot(normal, apex - middle) >= 0.0f) {
        AddTriangle(mesh, apex, a, b);
      } else {
        AddTriangle(mesh, apex, b, a);
      }
    }
  }
  return Finish(std::move(mesh), color, "Blade");
}

Mesh MeshBuilder::GradedGrid(float radius, int halfCells, float innerStep, Color color) {
  halfCells = std::max(1, halfCells);
  // Capped at radius, so the steep term below never turns negative and folds the lines back.
  const float linear = std::min(innerStep * static_cast<float>(halfCells), radius);
  // Offset of line i from the centre: innerStep apart near it, the sixth-power term taking
  // over towards the edge so the last line lies at radius. A steep curve keeps most lines
  // near the centre, where waves are seen; far cells are flat and few, which software GL
  // (vertices are shaded on the drawing thread) needs.
  std::vector<float> lines;
  for (int i = -halfCells; i <= halfCells; ++i) {
    const float t = static_cast<float>(i) / static_cast<float>(halfCells);
    const float t2 = t * t;
    // The Abs keeps the sign of t, which an even power would lose. With radius 100, 10 half cells
    // and step 1, t = 0.5 gives 5 + 90 / 64, about 6.4, and t = 1 gives 10 + 90 = 100.
    lines.push_back(linear * t + (radius - linear) * t2 * t2 * t * Mathf::Abs(t));
  }
  // There are twice halfCells plus one lines: 10 half cells make 21 lines, 441 vertices and 800
  // triangles.
  const auto count = static_cast<std::uint32_t>(lines.size());
  Mesh mesh;
  for (float z : lines) {
    for (float x : lines) {
      mesh.vertices.push_back({x, 0.0f, z});
      mesh.normals.push_back(Vector3::up);
      mesh.uv.push_back({x, z});
    }
  }
  AddGridTriangles(mesh, count, count - 1);
  return Finish(std::move(mesh), color, "GradedGrid");
}

Mesh MeshBuilder::HeightField(int width, int length, const std::vector<float>& heights,
                              float cellSize, Color color,
                              const std::function<Color(float)>& colorOf) {
  width = std::max(2, width);
  length = std::max(2, length);
  Mesh mesh;
  auto sample = [&](int x, int z) {
    const auto index = static_cast<size_t>(z) * static_cast<size_t>(width) + static_cast<size_t>(x);
    // Heights are read row by row along x; samples missing from a short list lie at 0.
    return index < heights.size() ? heights[index] : 0.0f;
  };
  for (int z = 0; z < length; ++z) {
    for (int x = 0; x < width; ++x) {
      // The field starts at the origin and is not centred: 3 samples with cell size 2 span x from
      // 0 to 4.
      mesh.vertices.push_back({x * cellSize, sample(x, z), z * cellSize});
      mesh.uv.push_back(
          {static_cast<float>(x) / (width - 1), static_cast<float>(z) / (length - 1)});
    }
  }
  AddGridTriangles(mesh, static_cast<std::uint32_t>(width), static_cast<std::uint32_t>(length - 1));
  mesh.RecalculateNormals();
  mesh = Finish(std::move(mesh), color, "HeightField");
  // Comes after Finish, which would paint over these colours. The function gets the vertex's
  // height and replaces color entirely.
  if (colorOf) {
    for (size_t i = 0; i < mesh.vertices.size(); ++i) mesh.colors[i] = colorOf(mesh.vertices[i].y);
  }
  return mesh;
}

namespace {

// The cells [x0, x1) × [z0, z1) of a row-major vertex grid width vertices wide.
Mesh GridTile(const Mesh& grid, int width, int x0, int z0, int x1, int z1) {
  Mesh tile;
  tile.name = grid.name;
  // An attribute that does not cover every vertex is left out of the tile instead of being read
  // past its end.
  const bool hasNormals = grid.normals.size() == grid.vertices.size();
  const bool hasColors = grid.colors.size() == grid.vertices.size();
  const bool hasUv = grid.uv.size() == grid.vertices.size();
  // Both ends are included, so neighbouring tiles each hold the vertices of their common edge.
  // Normals are copied from the whole grid and not recomputed, which keeps the shading continuous
  // across that edge.
  for (int z = z0; z <= z1; ++z) {
    for (int x = x0; x <= x1; ++x) {
      const auto from =
          static_cast<size_t>(z) * static_cast<size_t>(width) + static_cast<size_t>(x);
      tile.vertices.push_back(grid.vertices[from]);
      if (hasNormals) tile.normals.push_back(grid.normals[from]);
      if (hasColors) tile.colors.push_back(grid.colors[from]);
      if (hasUv) tile.uv.push_back(grid.uv[from]);
    }
  }
  AddGridTriangles(tile, static_cast<std::uint32_t>(x1 - x0 + 1),
                   static_cast<std::uint32_t>(z1 - z0));
  tile.RecalculateBounds();
  return tile;
}

}  // namespace

std::vector<Mesh> MeshBuilder::GridTiles(const Mesh& grid, int width, int length, int tileCells) {
  std::vector<Mesh> tiles;
  // Tiles are cut by position in the vertex list, so a size that does not match the vertex count
  // gives no tiles.
  if (width < 2 || length < 2 || tileCells < 1 ||
      grid.vertices.size() != static_cast<size_t>(width) * static_cast<size_t>(length)) {
    return tiles;
  }
  // Steps in cells, one fewer than the vertices: a width of 10 with 4 cells per tile gives columns
  // 0-4, 4-8 and 8-9, the last one narrower.
  for (int z0 = 0; z0 + 1 < length; z0 += tileCells) {
    for (int x0 = 0; x0 + 1 < width; x0 += tileCells) {
      tiles.push_back(GridTile(grid, width, x0, z0, std::min(x0 + tileCells, width - 1),
                               std::min(z0 + tileCells, length - 1)));
    }
  }
  return tiles;
}

}  // namespace engine
