#include "platform/rendering/Mesh.h"

#include <algorithm>

namespace engine {

namespace {

// Fills an attribute array up to count entries so that appended geometry lines up.
template <typename T>
void PadTo(std::vector<T>& values, size_t count, T fill) {
  if (values.size() < count) values.resize(count, fill);
}

}  // namespace

void Mesh::RecalculateBounds() {
  if (vertices.empty()) {
    bounds_ = Bounds{};
    return;
  }
  Vector3 lo = vertices.front();
  Vector3 hi = vertices.front();
  for (const Vector3& v : vertices) {
    lo = Vector3::Min(lo, v);
    hi = Vector3::Max(hi, v);
  }
  bounds_.SetMinMax(lo, hi);
}

void Mesh::RecalculateNormals() {
  normals.assign(vertices.size(), Vector3::zero);
  for (size_t t = 0; t + 2 < triangles.size(); t += 3) {
    const uint32_t a = triangles[t];
    const uint32_t b = triangles[t + 1];
    const uint32_t c = triangles[t + 2];
    if (a >= vertices.size() || b >= vertices.size() || c >= vertices.size()) continue;
    // The cross product's length is twice the area, which gives the area weighting for free.
    const Vector3 face = Vector3::Cross(vertices[b] - vertices[a], vertices[c] - vertices[a]);
    normals[a] += face;
    normals[b] += face;
    normals[c] += face;
  }
  for (Vector3& n : normals) n.Normalize();
  MarkModified();
}

void Mesh::SetColor(Color color) {
  colors.assign(vertices.size(), color);
  MarkModified();
}

void Mesh::Append(const Mesh& other, const Matrix4x4& transform) {
  const size_t base = vertices.size();
  const size_t total = base + other.vertices.size();
  const bool wantsNormals = !normals.empty() || !other.normals.empty();
  const bool wantsColors = !colors.empty() || !other.colors.empty();
  const bool wantsUv = !uv.empty() || !other.uv.empty();
  if (wantsNormals && normals.size() < base) RecalculateNormals();
  if (wantsColors) PadTo(colors, base, Color::white);
  if (wantsUv) PadTo(uv, base, Vector2::zero);

  // Normals turn with the inverse transpose, so that non-uniform scale keeps them perpendicular.
  const Matrix4x4 normalMatrix = transform.inverse().transpose();
  for (const Vector3& v : other.vertices) vertices.push_back(transform.MultiplyPoint3x4(v));
  for (const Vector3& n : other.normals) {
    normals.push_back(normalMatrix.MultiplyVector(n).normalized());
  }
  colors.insert(colors.end(), other.colors.begin(), other.colors.end());
  uv.insert(uv.end(), other.uv.begin(), other.uv.end());
  for (uint32_t index : other.triangles) triangles.push_back(static_cast<uint32_t>(base + index));

  if (wantsColors) PadTo(colors, total, Color::white);
  if (wantsUv) PadTo(uv, total, Vector2::zero);
  if (wantsNormals && normals.size() < total) RecalculateNormals();
  RecalculateBounds();
  MarkModified();
}

bool Mesh::IsValid(std::string* problem) const {
  auto fail = [problem](const std::string& why) {
    if (problem != nullptr) *problem = why;
    return false;
  };
  if (triangles.size() % 3 != 0) return fail("index count is not a multiple of three");
  const auto count = vertices.size();
  if (std::any_of(triangles.begin(), triangles.end(), [count](uint32_t i) { return i >= count; })) {
    return fail("a triangle index points past the vertices");
  }
  if (!normals.empty() && normals.size() != count) return fail("normals do not match vertices");
  if (!colors.empty() && colors.size() != count) return fail("colors do not match vertices");
  if (!uv.empty() && uv.size() != count) return fail("uv does not match vertices");
  return true;
}

}  // namespace engine
