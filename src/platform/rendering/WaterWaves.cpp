#include "platform/rendering/WaterWaves.h"

#include <cmath>
#include <cstdio>

#include "platform/math/Mathf.h"

namespace engine {

namespace {

// Both sides of the shader source print floats with this many digits, so the GPU sums the same
// numbers as the CPU to well below a millimetre.
std::string Number(float value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.7g", static_cast<double>(value));
  std::string s = text;
  // GLSL needs a decimal point to read a float literal.
  if (s.find_first_of(".e") == std::string::npos) s += ".0";
  return s;
}

float Smoothstep(float edge0, float edge1, float x) {
  const float t = Mathf::Clamp01((x - edge0) / (edge1 - edge0));
  return t * t * (3.0f - 2.0f * t);
}

}  // namespace

const std::array<WaterWaves::Wave, WaterWaves::kWaveCount>& WaterWaves::Waves() {
  // A long swell and two shorter crossing waves: amplitudes add up to about 0.26 m, enough to
  // rock the view of the water without hiding a swimming creature's back.
  static const std::array<Wave, kWaveCount> waves = {{
      {Vector2(0.8f, 0.6f).normalized(), 26.0f, 0.13f, 3.2f},
      {Vector2(-0.5f, 0.87f).normalized(), 13.0f, 0.08f, 2.3f},
      {Vector2(0.95f, -0.3f).normalized(), 8.0f, 0.05f, 1.7f},
  }};
  return waves;
}

Vector3 WaterWaves::HeightAndSlope(Vector2 xz, float time) {
  Vector3 sum;
  for (const Wave& wave : Waves()) {
    const float k = 2.0f * Mathf::PI / wave.wavelength;
    const float phase = k * (Vector2::Dot(wave.direction, xz) - wave.speed * time);
    sum.x += wave.amplitude * std::sin(phase);
    const float slope = wave.amplitude * k * std::cos(phase);
    sum.y += slope * wave.direction.x;
    sum.z += slope * wave.direction.y;
  }
  return sum;
}

float WaterWaves::Height(Vector2 xz, float time) { return HeightAndSlope(xz, time).x; }

float WaterWaves::Fade(float distance) { return 1.0f - Smoothstep(kFadeStart, kFadeEnd, distance); }

std::string WaterWaves::ShaderSource() {
  std::string source =
      "vec3 WaveHeightAndSlope(vec2 xz, float time) {\n"
      "  vec3 sum = vec3(0.0);\n"
      "  float phase;\n"
      "  float slope;\n";
  for (const Wave& wave : Waves()) {
    const float k = 2.0f * Mathf::PI / wave.wavelength;
    const std::string direction =
        "vec2(" + Number(wave.direction.x) + ", " + Number(wave.direction.y) + ")";
    source += "  phase = " + Number(k) + " * (dot(" + direction + ", xz) - " + Number(wave.speed) +
              " * time);\n";
    source += "  sum.x += " + Number(wave.amplitude) + " * sin(phase);\n";
    source += "  slope = " + Number(wave.amplitude * k) + " * cos(phase);\n";
    source += "  sum.yz += slope * " + direction + ";\n";
  }
  source += "  return sum;\n}\n";
  source += "float WaveFade(float distance) {\n  return 1.0 - smoothstep(" + Number(kFadeStart) +
            ", " + Number(kFadeEnd) + ", distance);\n}\n";
  return source;
}

}  // namespace engine
