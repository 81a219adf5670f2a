/*
 * Edits triangle geometry and keeps the per-vertex arrays, the bounds and the version in step with
 * it. Append and SplitPart add vertices, so they extend each attribute in use by the same amount
 * and then refresh the bounds, overall and per part. IsValid checks the agreement between the
 * arrays that the other methods build on.
 */
#include "platform/rendering/Mesh.h"

#include <algorithm>

namespace engine {

namespace {

// Fills an attribute array up to count entries so that appended geometry lines up.
template <typename T>
void PadTo(std::vector<T>& values, size_t count, T fill) {
  // Grows only; an array that is already long enough keeps its length.
  if (values.size() < count) values.resize(count, fill);
}

}  // namespace

void Mesh::RecalculateBounds() {
  partBounds_.fill(Bounds{});
  hasPart_.fill(false);
  if (vertices.empty()) {
    bounds_ = Bounds{};
    return;
  }
  Vector3 lo = vertices.front();
  Vector3 hi = vertices.front();
  std::array<Vector3, kPartCount> partLo{};
  std::array<Vector3, kPartCount> partHi{};
  for (size_t i = 0; i < vertices.size(); ++i) {
    const Vector3& v = vertices[i];
    lo = Vector3::Min(lo, v);
    hi = Vector3::Max(hi, v);
    // A vertex without an entry in parts counts as body.
    const size_t part = i < parts.size() ? static_cast<size_t>(parts[i]) : 0;
    if (part >= kPartCount) continue;
    // The first vertex of a part starts its box; otherwise the zero-filled corners would stretch
    // every box to the origin.
    partLo[part] = hasPart_[part] ? Vector3::Min(partLo[part], v) : v;
    partHi[part] = hasPart_[part] ? Vector3::Max(partHi[part], v) : v;
    hasPart_[part] = true;
  }
  bounds_.SetMinMax(lo, hi);
  for (size_t part = 0; part < kPartCount; ++part) {
    if (hasPart_[part]) partBounds_[part].SetMinMax(partLo[part], partHi[part]);
  }
}

void Mesh::RecalculateNormals() {
  normals.assign(vertices.size(), Vector3::zero);
  // One or two left-over indices at the end form no triangle and are ignored.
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

void Mesh::Append(const Mesh& other, const Matrix4x4& transform, MeshPart part) {
  const size_t base = vertices.size();
  Append(other, transform);
  // The plain Append may have copied other's own parts. Cutting back to base drops them, because
  // resize fills only new entries: with 10 vertices and 4 appended, entries 10 to 13 become part.
  parts.resize(base, MeshPart::kBody);
  parts.resize(vertices.size(), part);
  // The plain Append measured the part boxes before the new labels were set.
  RecalculateBounds();
}

void Mesh::SplitPart(MeshPart part, const std::function<bool(Vector3 centre)>& isInPart) {
  // The loops below index the arrays unchecked, so an inconsistent mesh is left as it is.
  if (!IsValid()) return;
  parts.resize(vertices.size(), MeshPart::kBody);
  // A corner keeps its index for the first part that uses it; the other part gets a copy.
  std::vector<int> copyOf(vertices.size(), -1);
  // Filled for all triangles before any corner is moved, since one left out may come later in the
  // list than a chosen one sharing its corner.
  std::vector<bool> isUsedOutside(vertices.size(), false);
  std::vector<bool> isChosen(triangles.size() / 3, false);
  for (size_t t = 0; t < isChosen.size(); ++t) {
    const Vector3 centre = (vertices[triangles[t * 3]] + vertices[triangles[t * 3 + 1]] +
                            vertices[triangles[t * 3 + 2]]) /
                           3.0f;
    isChosen[t] = isInPart(centre);
    if (!isChosen[t]) {
      for (size_t k = 0; k < 3; ++k) isUsedOutside[triangles[t * 3 + k]] = true;
    }
  }
  for (size_t t = 0; t < isChosen.size(); ++t) {
    if (!isChosen[t]) continue;
    for (size_t k = 0; k < 3; ++k) {
      const uint32_t index = triangles[t * 3 + k];
      if (!isUsedOutside[index]) {
        // Only chosen triangles use this corner, so it changes part in place, whatever part it had
        // before.
        parts[index] = part;
        continue;
      }
      if (copyOf[index] < 0) {
        // One copy serves every chosen triangle at this corner. In a mesh of 8 vertices the first
        // shared corner is copied to index 8, and later triangles find that 8 here.
        copyOf[index] = static_cast<int>(vertices.size());
        vertices.push_back(vertices[index]);
        if (!normals.empty()) normals.push_back(normals[index]);
        if (!colors.empty()) colors.push_back(colors[index]);
        if (!uv.empty()) uv.push_back(uv[index]);
        parts.push_back(part);
      }
      triangles[t * 3 + k] = static_cast<uint32_t>(copyOf[index]);
    }
  }
  RecalculateBounds();
  MarkModified();
}

void Mesh::Append(const Mesh& other, const Matrix4x4& transform) {
  const size_t base = vertices.size();
  const size_t total = base + other.vertices.size();
  const bool wantsNormals = !normals.empty() || !other.normals.empty();
  const bool wantsColors = !colors.empty() || !other.colors.empty();
  const bool wantsUv = !uv.empty() || !other.uv.empty();
  const bool wantsParts = !parts.empty() || !other.parts.empty();
  if (wantsParts) PadTo(parts, base, MeshPart::kBody);
  // Existing vertices need their normals before other's are added, or the new ones would land at
  // the wrong indices.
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
  parts.insert(parts.end(), other.parts.begin(), other.parts.end());
  // Indices of other start at 0, so they move up by the vertices already here: with base 10, its
  // triangle 0, 1, 2 becomes 10, 11, 12.
  for (uint32_t index : other.triangles) triangles.push_back(static_cast<uint32_t>(base + index));

  if (wantsColors) PadTo(colors, total, Color::white);
  if (wantsUv) PadTo(uv, total, Vector2::zero);
  if (wantsParts) PadTo(parts, total, MeshPart::kBody);
  // Runs when other came without normals, and recomputes those of the whole mesh, not just the
  // appended ones.
  if (wantsNormals && normals.size() < total) RecalculateNormals();
  RecalculateBounds();
  MarkModified();
}

bool Mesh::IsValid(std::string* problem) const {
  auto fail = [problem](const std::string& why) {
    if (problem != nullptr) *problem = why;
    return false;
  };
  // Checks stop at the first problem, so problem names one reason at a time; an empty mesh passes.
  if (triangles.size() % 3 != 0) return fail("index count is not a multiple of three");
  const auto count = vertices.size();
  if (std::any_of(triangles.begin(), triangles.end(), [count](uint32_t i) { return i >= count; })) {
    return fail("a triangle index points past the vertices");
  }
  if (!normals.empty() && normals.size() != count) return fail("normals do not match vertices");
  if (!colors.empty() && colors.size() != count) return fail("colors do not match vertices");
  if (!uv.empty() && uv.size() != count) return fail("uv does not match vertices");
  if (!parts.empty() && parts.size() != count) return fail("parts do not match vertices");
  return true;
}

}  // namespace engine
