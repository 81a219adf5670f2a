#pragma once
// Draws meshes whose material has MaterialShading::kWater (see Material.h for what that means):
// the grid laid around the camera, waves from WaterWaves and the fog towards the horizon in the
// vertex shader, then a drifting pattern, ripples, the sky's reflection by a Fresnel term and
// the sun's glint in the fragment shader. GlRenderer draws the water after the opaque meshes and
// before other blended ones. Needs a current GL 3.3 context from Init on; the program goes with
// the object, which therefore must be destroyed while that context is current.
#include <memory>

#include "platform/math/Color.h"
#include "platform/math/Matrix4x4.h"
#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"

namespace engine {

class Material;

class GlWater {
 public:
  // What one camera's frame shares among its water meshes.
  struct View {
    Matrix4x4 viewProjection;
    Vector3 eye;
    Vector3 sunDirection;
    Color ambient;
    Color zenith;
    Color horizon;
    // Metres from the camera where fog starts and where it is complete.
    Vector2 fogRange;
    // Seconds of game time: the waves' clock.
    float time = 0.0f;
  };

  GlWater();
  ~GlWater();
  GlWater(const GlWater&) = delete;
  GlWater& operator=(const GlWater&) = delete;

  // False, with a log line, when the program does not build.
  bool Init();
  // Binds the program and the view's uniforms; then Draw each water mesh.
  void Begin(const View& view);
  // Draws one mesh (its vertex array and index count from GlMeshCache) at the height waterY,
  // with the material's colour and texture transform; the texture is bound by the caller.
  void Draw(unsigned int vertexArray, int indexCount, float waterY, const Material& material);

 private:
  struct State;
  std::unique_ptr<State> state_;
};

}  // namespace engine
