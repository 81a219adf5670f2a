#pragma once
// The visibility pass and the rendering world's registry: every camera that is enabled on an
// active object, every renderer, and the scene's render settings. After each LateUpdate it tests
// every renderer against every such camera (see Camera.h for the test), stores the answer in
// Renderer::isVisible() and then, for each renderer whose answer changed, raises
// OnBecameVisible or OnBecameInvisible on all components of its object. A renderer counts as
// invisible while it is disabled, its object is inactive, or its object is being destroyed
// (which raises nothing: the object is going). Headless engines run the pass too, because
// gameplay depends on it. Renderers and cameras register themselves; nothing else calls the
// Add/Remove functions.
// What the test needs of each renderer (its box, layer, whether it may be seen at all) is kept
// in a packed entry of this system and read again from the renderer only when its object's
// change stamp moved (see ChangeStamps) or, for a mesh renderer, its mesh or the mesh's box
// changed: of a crowd of objects standing still, only each mesh renderer's mesh field and its
// mesh's box are read (the field is a plain one, so no stamp tells of a new mesh).
#include <array>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "platform/core/EngineSystem.h"
#include "platform/core/Ref.h"
#include "platform/math/Bounds.h"
#include "platform/math/Color.h"
#include "platform/math/Frustum.h"
#include "platform/math/Vector3.h"
#include "platform/rendering/Material.h"

namespace engine {

class Camera;
class ChangeStamps;
class Mesh;
class Renderer;

class VisibilitySystem : public EngineSystem {
 public:
  static constexpr Color kDefaultAmbientLight{0.2f, 0.2f, 0.2f, 1.0f};

  void AfterLateUpdate() override;
  // The next scene brings its own sky.
  void OnSceneUnloaded() override;

  // Runs the pass now (tests, the first frame of a screenshot).
  void UpdateVisibility();

  const std::vector<Camera*>& cameras() const { return cameras_; }
  int rendererCount() const { return static_cast<int>(renderers_.size()); }
  // Every live renderer, enabled or not, in no particular order (removal reorders it).
  const std::vector<Renderer*>& renderers() const { return renderers_; }

  const std::shared_ptr<Material>& skybox() const { return skybox_; }
  void SetSkybox(std::shared_ptr<Material> skybox) { skybox_ = std::move(skybox); }
  Color ambientLight() const { return ambientLight_; }
  void SetAmbientLight(Color color) { ambientLight_ = color; }

 private:
  friend class Camera;
  friend class Renderer;

  void AddCamera(Camera* camera);
  void RemoveCamera(Camera* camera);
  void AddRenderer(Renderer* renderer);
  void RemoveRenderer(Renderer* renderer);
  // Each renderer's copy of what the test reads; entries_[i] belongs to renderers_[i]. Kept
  // small: the pass walks all of them every frame.
  struct Entry {
    Bounds bounds;
    int stampSlot = -1;
    uint32_t stamp = 0;
    uint8_t layer = 0;
    // Live, on an object, not being destroyed: worth testing against the cameras.
    bool isCandidate = false;
    // False until read from the renderer, and for renderers that must be read every pass.
    bool isCurrent = false;
    bool isVisible = false;
    // The box is pose-keyed: meshChecks_[i] says what it was computed from.
    bool hasMeshCheck = false;
  };
  struct MeshCheck {
    const std::shared_ptr<Mesh>* field = nullptr;
    const Mesh* mesh = nullptr;
    Bounds bounds;
  };

  bool IsEntryCurrent(size_t index, const ChangeStamps& stamps) const;
  void ReadEntry(size_t index, const ChangeStamps& stamps);
  bool ShouldBeVisible(const Entry& entry) const;
  static void ReportUnusableView(Camera& camera);

  std::vector<Camera*> cameras_;
  std::vector<Renderer*> renderers_;
  std::vector<Entry> entries_;
  std::vector<MeshCheck> meshChecks_;
  std::shared_ptr<Material> skybox_;
  Color ambientLight_ = kDefaultAmbientLight;

  // Each camera's volume and squared cull distances (0: none), computed once per pass.
  struct CameraView {
    Frustum frustum;
    Vector3 position;
    std::array<float, 32> sqrCullDistances{};
  };
  struct Change {
    Ref<Renderer> renderer;
    bool isVisible = false;
  };
  // Reused across passes to avoid allocating every frame.
  std::vector<CameraView> views_;
  std::vector<Change> changes_;
};

}  // namespace engine
