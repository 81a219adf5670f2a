#pragma once
// Triangle geometry in an object's local space, made in code (MeshBuilder has the shapes).
// Triangles list three vertex indices each, clockwise when seen from their front, so the outward
// normal of (a, b, c) is along Cross(b - a, c - a) in the engine's left-handed frame. normals,
// colors and uv are either empty or hold one entry per vertex. bounds() is the box of the
// vertices as of the last RecalculateBounds (the builders call it). Meshes are shared by the
// renderers that show them. version() counts edits: the editing methods bump it themselves;
// code that writes the arrays directly calls MarkModified() afterwards, so the GPU copy follows.
// parts, when not empty, names per vertex the piece of an animated body it belongs to, so the
// renderer can open a jaw or flap fins that are part of one mesh.
#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/math/Bounds.h"
#include "platform/math/Color.h"
#include "platform/math/Matrix4x4.h"
#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"

namespace engine {

// Which pose channel moves a vertex beyond the whole-body ones (bend, tail, roll, pitch, heave).
enum class MeshPart : std::uint8_t {
  kBody,
  // Swings down about its top back edge as the jaw opens.
  kJaw,
  // Lifts in proportion to the square of its distance from the body's middle plane (x = 0).
  kFin
};

class Mesh {
 public:
  std::string name;
  std::vector<Vector3> vertices;
  std::vector<Vector3> normals;
  std::vector<Color> colors;
  std::vector<Vector2> uv;
  std::vector<std::uint32_t> triangles;
  std::vector<MeshPart> parts;

  int vertexCount() const { return static_cast<int>(vertices.size()); }
  int triangleCount() const { return static_cast<int>(triangles.size() / 3); }
  const Bounds& bounds() const { return bounds_; }
  // The box of the vertices of one part as of the last RecalculateBounds; empty at the origin
  // when no vertex belongs to it. Body vertices are those of no other part.
  const Bounds& partBounds(MeshPart part) const { return partBounds_[static_cast<size_t>(part)]; }
  bool HasPart(MeshPart part) const { return hasPart_[static_cast<size_t>(part)]; }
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
  // The same, with every appended vertex given to part.
  void Append(const Mesh& other, const Matrix4x4& transform, MeshPart part);
  // Gives part the triangles whose centre satisfies isInPart. Corners shared with triangles
  // left out get their own copies, so the part comes away cleanly when it moves.
  void SplitPart(MeshPart part, const std::function<bool(Vector3 centre)>& isInPart);

  // False, with the reason in problem, when an index points past the vertices, the index count
  // is not a multiple of three, or an attribute array has the wrong length.
  bool IsValid(std::string* problem = nullptr) const;

 private:
  static constexpr size_t kPartCount = 3;

  Bounds bounds_;
  std::array<Bounds, kPartCount> partBounds_{};
  std::array<bool, kPartCount> hasPart_{};
  std::uint64_t version_ = 0;
};

}  // namespace engine
