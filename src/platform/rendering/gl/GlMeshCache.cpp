/*
 * Keeps one set of GL buffers per mesh and uploads again only when the mesh has changed. Get looks
 * the mesh up by address, confirms that the entry still matches, and otherwise validates and
 * uploads it. Entries hold their meshes weakly, so the cache keeps no mesh alive, and Prune frees
 * the buffers of those that have gone. Uploading and freeing both need the GL context current.
 */
#include "platform/rendering/gl/GlMeshCache.h"

#include "platform/rendering/gl/GlApi.h"

#include <string>
#include <vector>

#include "platform/core/Log.h"
#include "platform/rendering/Mesh.h"

namespace engine {

namespace {

// Position, normal, colour, uv, part.
constexpr int kFloatsPerVertex = 13;

// Compares ownership rather than addresses, since a new mesh may be allocated where a dead one was
// and would otherwise pass for it.
bool IsSameMesh(const std::weak_ptr<const Mesh>& known, const std::shared_ptr<Mesh>& mesh) {
  return !known.owner_before(mesh) && !mesh.owner_before(known) && !known.expired();
}

std::vector<float> Interleave(const Mesh& mesh) {
  std::vector<float> data;
  data.reserve(mesh.vertices.size() * kFloatsPerVertex);
  // An empty optional array gets a default for each vertex; one that is not empty is indexed by
  // vertex, so it must be at least as long as vertices.
  bool hasNormals = !mesh.normals.empty();
  bool hasColors = !mesh.colors.empty();
  bool hasUv = !mesh.uv.empty();
  bool hasParts = !mesh.parts.empty();
  for (size_t i = 0; i < mesh.vertices.size(); ++i) {
    const Vector3& p = mesh.vertices[i];
    Vector3 n = hasNormals ? mesh.normals[i] : Vector3::up;
    Color c = hasColors ? mesh.colors[i] : Color::white;
    Vector2 t = hasUv ? mesh.uv[i] : Vector2{};
    float part = hasParts ? static_cast<float>(mesh.parts[i]) : 0.0f;
    data.insert(data.end(), {p.x, p.y, p.z, n.x, n.y, n.z, c.r, c.g, c.b, c.a, t.x, t.y, part});
  }
  return data;
}

}  // namespace

GlMeshCache::~GlMeshCache() {
  for (auto& [mesh, entry] : entries_) Free(entry);
}

void GlMeshCache::Free(Entry& entry) {
  if (entry.vertexArray != 0) glDeleteVertexArrays(1, &entry.vertexArray);
  if (entry.vertexBuffer != 0) glDeleteBuffers(1, &entry.vertexBuffer);
  if (entry.indexBuffer != 0) glDeleteBuffers(1, &entry.indexBuffer);
  // With the names at zero, a second Free deletes nothing.
  entry.vertexArray = entry.vertexBuffer = entry.indexBuffer = 0;
}

const GlMeshCache::Entry* GlMeshCache::Get(const std::shared_ptr<Mesh>& mesh) {
  if (!mesh || mesh->triangles.empty()) return nullptr;
  auto it = entries_.find(mesh.get());
  // Sizes and data pointers catch arrays that were resized or replaced. Values edited in place
  // change neither, so only a new version() makes those reach the GPU.
  if (it != entries_.end() && IsSameMesh(it->second.mesh, mesh) &&
      it->second.vertexCount == mesh->vertexCount() &&
      it->second.indexCount == static_cast<int>(mesh->triangles.size()) &&
      it->second.verticesData == mesh->vertices.data() &&
      it->second.trianglesData == mesh->triangles.data() && it->second.version == mesh->version()) {
    return &it->second;
  }
  std::string problem;
  if (!mesh->IsValid(&problem)) {
    auto reported = reported_.find(mesh.get());
    // Logs once per mesh instead of at every Get; the ownership check lets a different mesh at the
    // same address be reported too.
    if (reported == reported_.end() || !IsSameMesh(reported->second, mesh)) {
      Log::Write("GL: mesh '" + mesh->name + "' is not drawn: " + problem);
      reported_[mesh.get()] = mesh;
    }
    return nullptr;
  }
  // This may be an outdated entry, even one of a dead mesh at the same address; its GL names are
  // then kept and Upload refills the buffers.
  Entry& entry = entries_[mesh.get()];
  entry.mesh = mesh;
  if (!Upload(*mesh, entry)) {
    entries_.erase(mesh.get());
    return nullptr;
  }
  return &entry;
}

bool GlMeshCache::Upload(const Mesh& mesh, Entry& entry) {
#ifndef __EMSCRIPTEN__
  // An error left by earlier drawing must not be taken for a failed upload.
  while (glGetError() != GL_NO_ERROR) {
  }
#endif
  if (entry.vertexArray == 0) {
    glGenVertexArrays(1, &entry.vertexArray);
    glGenBuffers(1, &entry.vertexBuffer);
    glGenBuffers(1, &entry.indexBuffer);
  }
  std::vector<float> data = Interleave(mesh);
  glBindVertexArray(entry.vertexArray);
  glBindBuffer(GL_ARRAY_BUFFER, entry.vertexBuffer);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.size() * sizeof(float)), data.data(),
               GL_STATIC_DRAW);
  // The vertex array records this binding, so it must be made while that array is bound.
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, entry.indexBuffer);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER,
               static_cast<GLsizeiptr>(mesh.triangles.size() * sizeof(std::uint32_t)),
               mesh.triangles.data(), GL_STATIC_DRAW);
  const GLsizei stride = kFloatsPerVertex * sizeof(float);
  const int sizes[5] = {3, 3, 4, 2, 1};
  size_t offset = 0;
  for (GLuint attribute = 0; attribute < 5; ++attribute) {
    glEnableVertexAttribArray(attribute);
    // Offsets count floats and are turned into bytes here: sizes 3, 3, 4, 2, 1 start at floats 0,
    // 3, 6, 10, 12, which is bytes 0, 12, 24, 40, 48 in a stride of 52.
    glVertexAttribPointer(attribute, sizes[attribute], GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offset * sizeof(float)));
    offset += static_cast<size_t>(sizes[attribute]);
  }
  // Unbound so that later buffer or attribute calls cannot alter this mesh's vertex array.
  glBindVertexArray(0);
  entry.indexCount = static_cast<int>(mesh.triangles.size());
  entry.vertexCount = mesh.vertexCount();
  // Kept only for comparison in Get and never read through, as the mesh may have moved its data
  // since.
  entry.verticesData = mesh.vertices.data();
  entry.trianglesData = mesh.triangles.data();
  entry.version = mesh.version();
  ++uploadCount_;
#ifdef __EMSCRIPTEN__
  // WebGL's glGetError waits until the browser's GPU process has drawn everything sent before
  // it, a whole frame on software GL, at every creature that comes into view; a browser tells of
  // memory running out by losing the context instead.
  return true;
#else
  return glGetError() == GL_NO_ERROR;
#endif
}

void GlMeshCache::Prune() {
  for (auto it = entries_.begin(); it != entries_.end();) {
    if (it->second.mesh.expired()) {
      // Must come before the erase, which drops the only record of the GL names.
      Free(it->second);
      it = entries_.erase(it);
    } else {
      ++it;
    }
  }
  for (auto it = reported_.begin(); it != reported_.end();) {
    it = it->second.expired() ? reported_.erase(it) : std::next(it);
  }
}

}  // namespace engine
