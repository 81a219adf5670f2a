#pragma once
// GPU copies of meshes, uploaded on first use and kept while the mesh lives. A mesh is known by
// its address together with a weak reference, so a new mesh at a freed address is never drawn
// with the old one's buffers; a new Mesh::version() uploads again, and so does a change of
// vertex or index count (or of the arrays' storage) made without MarkModified. Needs a current
// GL context; buffers of meshes gone are freed by Prune.
#include <cstdint>
#include <map>
#include <memory>

namespace engine {

class Mesh;

class GlMeshCache {
 public:
  struct Entry {
    std::weak_ptr<const Mesh> mesh;
    unsigned int vertexArray = 0;
    unsigned int vertexBuffer = 0;
    unsigned int indexBuffer = 0;
    int indexCount = 0;
    // What the upload was made from, to notice a rebuilt mesh.
    int vertexCount = 0;
    const void* verticesData = nullptr;
    const void* trianglesData = nullptr;
    std::uint64_t version = 0;
  };

  GlMeshCache() = default;
  ~GlMeshCache();
  GlMeshCache(const GlMeshCache&) = delete;
  GlMeshCache& operator=(const GlMeshCache&) = delete;

  // Null for meshes that cannot be drawn (empty, or failing Mesh::IsValid, which is logged once).
  const Entry* Get(const std::shared_ptr<Mesh>& mesh);
  // Frees the buffers of meshes that are gone.
  void Prune();
  int size() const { return static_cast<int>(entries_.size()); }
  // Uploads made so far, re-uploads included.
  int uploadCount() const { return uploadCount_; }

 private:
  bool Upload(const Mesh& mesh, Entry& entry);
  static void Free(Entry& entry);

  std::map<const Mesh*, Entry> entries_;
  // Invalid meshes already reported, so the log gets one line per mesh, not one per frame.
  std::map<const Mesh*, std::weak_ptr<const Mesh>> reported_;
  int uploadCount_ = 0;
};

}  // namespace engine
