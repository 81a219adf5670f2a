#pragma once
// Draws the flat, camera-facing things of the 3D world for one camera, after its meshes: the
// particles of every playing ParticleSystem, the WorldMarker rings a camera looking down steeply
// sees, and every world HealthBar (HealthBar::drawnWorldBars).
// All of them go into one vertex buffer of coloured triangles per camera, drawn unlit, blended,
// depth-tested against the meshes without writing depth, and faded by the same fog as meshes.
// Needs a current GL 3.3 context from Init on; its GL objects go with it, so it must be destroyed
// while that context is current.
#include <memory>

#include "platform/math/Color.h"
#include "platform/math/Vector2.h"

namespace engine {

class Camera;

class GlWorldSprites {
 public:
  GlWorldSprites();
  ~GlWorldSprites();
  GlWorldSprites(const GlWorldSprites&) = delete;
  GlWorldSprites& operator=(const GlWorldSprites&) = delete;

  // False, with a log line, when the GL objects cannot be made.
  bool Init();
  // fogRange: metres from the camera where fog starts and where it is complete.
  void Draw(const Camera& camera, Color fogColor, Vector2 fogRange);

  // Of the last Draw.
  int drawnBarCount() const;
  int drawnParticleCount() const;
  int drawnMarkerCount() const;

 private:
  struct State;
  std::unique_ptr<State> state_;
};

}  // namespace engine
