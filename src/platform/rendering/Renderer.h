#pragma once
// Something drawn: the base of every renderer component. The VisibilitySystem tests it against
// every enabled camera after each LateUpdate and keeps isVisible(); when that changes it raises
// OnBecameVisible / OnBecameInvisible on every component of the renderer's object. A renderer
// starts invisible; one that is disabled, or whose object is inactive, becomes invisible at the
// next pass (with its OnBecameInvisible, if it was visible). Its layer is its object's layer.
// Materials are shared: changing one changes every renderer that uses it.
#include <memory>
#include <vector>

#include "platform/core/Component.h"
#include "platform/math/Bounds.h"
#include "platform/math/Color.h"
#include "platform/rendering/Material.h"

namespace engine {

class Mesh;
class VisibilitySystem;

class Renderer : public Component {
 public:
  ~Renderer() override;

  // Visible to at least one enabled camera as of the last visibility pass.
  bool isVisible() const { return isVisible_; }
  // The world axis-aligned box of what is drawn.
  virtual Bounds bounds() const = 0;
  // The mesh this renderer draws, for the drawing back end; null for renderers without one.
  // The reference stays valid as long as the renderer.
  virtual const std::shared_ptr<Mesh>& drawnMesh() const;
  // True when bounds() depends on nothing but the object's world pose, drawnMesh() and that
  // mesh's bounds, so the visibility pass may keep a box until one of those changes.
  virtual bool hasPoseKeyedBounds() const { return false; }
  int layer() const;

  std::vector<std::shared_ptr<Material>> materials;
  // A flash over this renderer alone (materials are shared, so a hit cannot tint one): the lit
  // colour is blended towards rgb by a. Only the drawing back end reads it; a = 0 draws as usual.
  Color presentationFlash{1.0f, 1.0f, 1.0f, 0.0f};
  // Pixels across (the box's diagonal) below which the drawing back end grows the model about
  // its box's centre, so a creature far away stays a speck a player can spot; 0 draws every
  // model at its own size. Drawing only: bounds, visibility and collisions keep the real size.
  float minimumScreenSize = 0.0f;
  // Drawn see-through while its box stands between a camera and that camera's
  // presentationFocus (a creature swimming between the chase camera and the orca).
  bool isSeeThroughWhenInTheWay = false;
  // The first material; null when there is none.
  std::shared_ptr<Material> material() const;
  // Sets the first material, adding a slot when there is none.
  void SetMaterial(std::shared_ptr<Material> material);

 protected:
  Renderer();
  // A copy (Instantiate) shares the materials and starts invisible.
  Renderer(const Renderer& other);

 private:
  friend class VisibilitySystem;

  // The system this renderer is registered with; systems outlive every object.
  VisibilitySystem* system_ = nullptr;
  // Place in the system's list, for removal in constant time.
  int slot_ = -1;
  bool isVisible_ = false;
};

}  // namespace engine
