#pragma once
// Triangle geometry in an object's local space, made in code (MeshBuilder has the shapes).
// Triangles list three vertex indices each, clockwise when seen from their front, so the outward
// normal of (a, b, c) is along Cross(b - a, c - a) in the engine's left-handed frame. normals,
// colors and uv are either empty or hold one entry per vertex. bounds() is the box of the
// vertices as of the last RecalculateBounds (the builders call it). Meshes are shared by the
// renderers that show them. version() counts edits: the editing methods bump it themselves;
// code that writes the arrays directly calls MarkModified() afterwards, so the GPU copy follows.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/math/Bounds.h"
#include "platform/math/Color.h"
#include "platform/math/Matrix4x4.h"
#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"

namespace engine {

class Mesh {
 public:
  std::string name;
  std::vector<Vector3> vertices;
  std::vector<Vector3> normals;
  std::vector<Color> colors;
  std::vector<Vector2> uv;
  std::vector<std::uint32_t> triangles;

  int vertexCount() const { return static_cast<int>(vertices.size()); }
  int triangleCount() const { return static_cast<int>(triangles.size() / 3); }
  const Bounds& bounds() const { return bounds_; }
  // Starts at 0 and grows with every edit (bounds alone are not an edit of what is drawn).
  std::uint64_t version() const { return version_; }
  void MarkModified() { ++version_; }

  // An empty mesh gets an empty box at the origin.
  void RecalculateBounds();
  // Smooth normals: each vertex gets the area-weighted mean of its triangles' normals. Shapes
  // that want hard edges give each face its own vertices.
  void RecalculateNormals();
  // Paints every vertex.
  void SetColor(Color color);
  // Adds other's geometry moved by transform (normals turned with it), so a creature can be
  // one mesh made of several shapes. Attributes missing on one side are filled with defaults
  // (white, zero uv, normals recalculated from the faces).
  void Append(const Mesh& other, const Matrix4x4& transform = Matrix4x4::identity);

  // False, with the reason in problem, when an index points past the vertices, the index count
  // is not a multiple of three, or an attribute array has the wrong length.
  bool IsValid(std::string* problem = nullptr) const;

 private:
  Bounds bounds_;
  std::uint64_t version_ = 0;
};

}  // namespace engine
