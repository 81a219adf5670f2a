#pragma once
// The sea's drawn waves: a few summed sine waves over the xz plane, moving with time. One set of
// numbers feeds both the water's vertex shader (ShaderSource() writes them into GLSL) and the
// CPU evaluation here, so a test or a later feature (spray on the crests) can know where the
// drawn surface is. Waves are presentation only: colliders, the water height the game reads and
// every rule keep the flat surface. Far away the waves are faded out, because the grid under
// them is coarse there and sampling them would make the horizon shimmer.
#include <array>
#include <string>

#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"

namespace engine {

class WaterWaves {
 public:
  struct Wave {
    // Unit direction of travel in the xz plane.
    Vector2 direction;
    // Metres crest to crest.
    float wavelength;
    // Metres above and below the rest height.
    float amplitude;
    // Metres per second along direction.
    float speed;
  };
  static constexpr int kWaveCount = 3;
  // Metres from the camera where waves start to flatten, and where they are flat.
  static constexpr float kFadeStart = 60.0f;
  static constexpr float kFadeEnd = 160.0f;

  static const std::array<Wave, kWaveCount>& Waves();

  // Height above the rest surface at world (x, z) and time (seconds of game time), before the
  // distance fade.
  static float Height(Vector2 xz, float time);
  // (height, d height / dx, d height / dz) at (x, z); the slope gives the surface normal.
  static Vector3 HeightAndSlope(Vector2 xz, float time);
  // The share of the waves kept at a distance from the camera: 1 near it, 0 from kFadeEnd on.
  static float Fade(float distance);

  // GLSL 3.30 (and ES 3.00) text defining vec3 WaveHeightAndSlope(vec2 xz, float time) and
  // float WaveFade(float distance), the same formulas as above with these numbers.
  static std::string ShaderSource();
};

}  // namespace engine
