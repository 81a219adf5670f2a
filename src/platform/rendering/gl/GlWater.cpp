/*
 * Builds one shader program for the sea and feeds it in two steps: Begin sends what a whole view
 * shares, and Draw sends what differs per mesh and issues the call. Init must succeed first; until
 * then both return without touching GL. Begin also keeps the eye in State, where Draw reads it to
 * place the grid, so a Draw belongs after the Begin of its own view with no other program bound in
 * between.
 */
#include "platform/rendering/gl/GlWater.h"

#include "platform/rendering/gl/GlApi.h"

#include <cmath>
#include <string>

#include "platform/core/Log.h"
#include "platform/rendering/Material.h"
#include "platform/rendering/WaterWaves.h"
#include "platform/rendering/gl/GlProgram.h"

namespace engine {

namespace {

// The wave functions (WaterWaves::ShaderSource) go between these two halves.
const char* const kVertexHead = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 2) in vec4 aColor;
uniform mat4 uViewProjection;
uniform vec3 uGridCentre;
uniform vec3 uCameraPosition;
uniform float uTime;
uniform vec4 uColor;
uniform vec2 uFogRange;
// What varies slowly over the sea is worked out per vertex and packed three to a slot: each
// slot is interpolated for every pixel of the sea, most of the screen.
// xyz: the world point, w: fog.
out vec4 vWorldFog;
// xyz: the waves' normal, w: how strongly the ripples show (1 near the camera, 0 far off).
out vec4 vNormalRipple;
// rgb: the body colour (material and vertex), a: 0 in the troughs, 1 on the highest crests.
out vec4 vBodyCrest;
)";

// WaveFade and WaveHeightAndSlope come from the source that Init joins in front of this half. The
// fade scales height and slopes alike, so where it reaches 0 the sea is flat with an upright
// normal. A wave height of -0.25 gives crest 0, a height of 0 gives 0.5 and 0.25 gives 1. The max
// under the fog division keeps an empty fog range from dividing by zero.
const char* const kVertexBody = R"(
void main() {
  vec3 world = uGridCentre + aPosition;
  float fade = WaveFade(distance(world.xz, uCameraPosition.xz));
  vec3 wave = WaveHeightAndSlope(world.xz, uTime) * fade;
  world.y += wave.x;
  float dist = distance(world, uCameraPosition);
  float fog = clamp((dist - uFogRange.x) / max(uFogRange.y - uFogRange.x, 1e-3), 0.0, 1.0);
  vWorldFog = vec4(world, fog);
  // Ripples finer than the grid, fading out with distance before they would flicker.
  float ripple = 1.0 - smoothstep(15.0, 80.0, dist);
  vNormalRipple = vec4(normalize(vec3(-wave.y, 1.0, -wave.z)), ripple);
  vBodyCrest = vec4(uColor.rgb * aColor.rgb, clamp(wave.x * 2.0 + 0.5, 0.0, 1.0));
  gl_Position = uViewProjection * vec4(world, 1.0);
}
)";

// Mixes the lit body colour with a reflected sky by the Fresnel term, then adds the sun's glint
// and lays fog over the result. In Ripple, x = 0 gives w = 1 and x = pi gives w = -1, the peaks of
// a cosine. With a material alpha of 0.6, looking straight down on flat water (fresnel 0.03) gives
// an opacity of about 0.61, and full fog gives 1.
const char* const kFragmentShader = R"(#version 330 core
in vec4 vWorldFog;
in vec4 vNormalRipple;
in vec4 vBodyCrest;
uniform vec4 uColor;
uniform sampler2D uTexture;
uniform vec4 uUvTransform;
uniform vec3 uLightDirection;
uniform vec3 uAmbient;
uniform vec3 uCameraPosition;
uniform vec3 uZenith;
uniform vec3 uFogColor;
uniform float uTime;
uniform float uSunStrength;
out vec4 outColor;
// cos(x) within 0.02, for a fraction of its cost: a cubic over each half period. Ripples are
// too small for anyone to see the difference.
float Ripple(float x) {
  float w = 4.0 * abs(fract(x * 0.15915494) - 0.5) - 1.0;
  return w * (1.5 - 0.5 * w * w);
}
void main() {
  vec3 toEye = uCameraPosition - vWorldFog.xyz;
  vec3 v = toEye * inversesqrt(max(dot(toEye, toEye), 1e-6));
  vec2 p = vWorldFog.xz;
  vec2 ripple = vec2(Ripple(dot(p, vec2(1.9, 0.7)) - uTime * 2.6),
                     Ripple(dot(p, vec2(-0.8, 2.3)) - uTime * 3.1));
  vec3 n = normalize(vNormalRipple.xyz + vec3(ripple.x, 0.0, ripple.y) * (0.09 * vNormalRipple.w));
  float pattern = texture(uTexture, p * uUvTransform.xy + uUvTransform.zw).r;
  float facing = max(dot(n, v), 0.0);
  float grazing = 1.0 - facing;
  float grazing2 = grazing * grazing;
  float fresnel = 0.03 + 0.97 * grazing2 * grazing2 * grazing;
  // The sky in the reflected direction, with the sky's own gradient.
  vec3 r = reflect(-v, n);
  vec3 sky = mix(uFogColor, uZenith, smoothstep(0.0, 0.5, r.y));
  float diffuse = dot(n, uLightDirection) * 0.5 + 0.5;
  vec3 body = vBodyCrest.rgb * (0.62 + 0.45 * pattern);
  body = body * min(uAmbient + vec3(diffuse), vec3(1.0)) + vec3(0.05, 0.1, 0.1) * vBodyCrest.a;
  vec3 colour = mix(body, sky, fresnel);
  vec3 h = normalize(uLightDirection + v);
  float highlight = max(dot(n, h), 0.0);
  // A broad sheen (the 40th power, by squaring) and, from it, a sharp sparkle (the 280th).
  float h2 = highlight * highlight;
  float h4 = h2 * h2;
  float h8 = h4 * h4;
  float h16 = h8 * h8;
  float sheen = h16 * h16 * h8;
  float sparkle = sheen * sheen * sheen;
  float glint = sheen * 0.25 + sparkle * sparkle * sheen * 3.0;
  colour += vec3(1.0, 0.95, 0.82) * glint * uSunStrength;
  float fog = vWorldFog.w;
  colour = mix(colour, uFogColor, fog);
  // Clear enough near the camera to see a swimmer below the surface, opaque towards the
  // horizon where the sky's reflection takes over.
  outColor = vec4(colour, mix(uColor.a, 1.0, max(fresnel * 0.7, fog)));
}
)";

}  // namespace

struct GlWater::State {
  GlProgram program;
  bool isReady = false;
  // Init fills these by position, so their order must match its list of uniform names; a swap
  // still compiles and sends values to the wrong uniform.
  struct {
    int viewProjection, gridCentre, cameraPosition, time, color, uvTransform, lightDirection,
        ambient, zenith, fogColor, fogRange, sunStrength, texture;
  } u{};
  Vector3 eye;
};

GlWater::GlWater() : state_(std::make_unique<State>()) {}
GlWater::~GlWater() = default;

bool GlWater::Init() {
  State& s = *state_;
  // The head carries the version line, which GLSL needs first, and the body calls the wave
  // functions, so the parts must be joined in this order.
  const std::string vertex = kVertexHead + WaterWaves::ShaderSource() + kVertexBody;
  if (!s.program.Build("water", vertex.c_str(), kFragmentShader)) {
    Log::Write("GL: the water could not start; the sea will not be drawn");
    return false;
  }
  const GlProgram& p = s.program;
  s.u = {p.UniformLocation("uViewProjection"), p.UniformLocation("uGridCentre"),
         p.UniformLocation("uCameraPosition"), p.UniformLocation("uTime"),
         p.UniformLocation("uColor"),          p.UniformLocation("uUvTransform"),
         p.UniformLocation("uLightDirection"), p.UniformLocation("uAmbient"),
         p.UniformLocation("uZenith"),         p.UniformLocation("uFogColor"),
         p.UniformLocation("uFogRange"),       p.UniformLocation("uSunStrength"),
         p.UniformLocation("uTexture")};
  // Set last, so a failed build leaves Begin and Draw switched off.
  s.isReady = true;
  return true;
}

void GlWater::Begin(const View& view) {
  State& s = *state_;
  if (!s.isReady) return;
  // The glUniform calls write to the program in use, so this comes before them.
  s.program.Use();
  s.eye = view.eye;
  glUniformMatrix4fv(s.u.viewProjection, 1, GL_FALSE, view.viewProjection.data());
  glUniform3f(s.u.cameraPosition, view.eye.x, view.eye.y, view.eye.z);
  glUniform1f(s.u.time, view.time);
  glUniform3f(s.u.lightDirection, view.sunDirection.x, view.sunDirection.y, view.sunDirection.z);
  glUniform3f(s.u.ambient, view.ambient.r, view.ambient.g, view.ambient.b);
  glUniform3f(s.u.zenith, view.zenith.r, view.zenith.g, view.zenith.b);
  glUniform3f(s.u.fogColor, view.horizon.r, view.horizon.g, view.horizon.b);
  glUniform2f(s.u.fogRange, view.fogRange.x, view.fogRange.y);
  // The sun glints by day; the night's dim ambient light dims it with the rest of the scene.
  const float brightness = (view.ambient.r + view.ambient.g + view.ambient.b) / 3.0f;
  // A brightness of 0.1 or less gives no glint, 0.325 gives half and 0.55 or more gives full
  // strength.
  glUniform1f(s.u.sunStrength, std::fmin(std::fmax((brightness - 0.1f) / 0.45f, 0.0f), 1.0f));
  // The sampler reads texture unit 0, so the caller must bind the material's texture there.
  glUniform1i(s.u.texture, 0);
}

void GlWater::Draw(unsigned int vertexArray, int indexCount, float waterY,
                   const Material& material) {
  State& s = *state_;
  if (!s.isReady) return;
  // Whole metres: the grid's inner cells are 1 m, so near vertices land where others were and
  // the surface does not crawl as the camera moves.
  glUniform3f(s.u.gridCentre, std::round(s.eye.x), waterY, std::round(s.eye.z));
  glUniform4f(s.u.color, material.color.r, material.color.g, material.color.b, material.color.a);
  glUniform4f(s.u.uvTransform, material.mainTextureScale.x, material.mainTextureScale.y,
              material.mainTextureOffset.x, material.mainTextureOffset.y);
  glBindVertexArray(vertexArray);
  // The indices are 32-bit and come from the element buffer recorded in the vertex array; nullptr
  // is the offset of the first one.
  glDrawElements(GL_TRIANGLES, indexCount, GL_UNSIGNED_INT, nullptr);
}

}  // namespace engine
