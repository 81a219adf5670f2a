#include "platform/rendering/gl/GlRenderer.h"

#include "platform/rendering/gl/GlApi.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/math/Mathf.h"
#include "platform/math/Matrix4x4.h"
#include "platform/rendering/Camera.h"
#include "platform/rendering/MeshRenderer.h"
#include "platform/rendering/ModelPose.h"
#include "platform/rendering/RenderSettings.h"
#include "platform/rendering/VisibilitySystem.h"
#include "platform/rendering/gl/GlContext.h"
#include "platform/rendering/gl/GlFrameFence.h"
#include "platform/rendering/gl/GlMeshCache.h"
#include "platform/rendering/gl/GlProgram.h"
#include "platform/rendering/gl/GlUiPainter.h"
#include "platform/rendering/gl/GlWater.h"
#include "platform/rendering/gl/GlWorldSprites.h"
#include "platform/ui/UISystem.h"

namespace engine {

namespace {

// Lighting, the rim light, the flash and fog are worked out per vertex, so a pixel costs one
// texture read and one multiply-add: on software GL the fragment shader runs for every pixel of
// the sea floor under the water, and the vertex shader only for a mesh's corners. The fading
// variant (FADES) also needs where each pixel lies, for the fade near the lens.
const char* const kMeshVertexShader = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec2 aUv;
layout(location = 4) in float aPart;
uniform mat4 uModel;
uniform mat4 uNormalMatrix;
uniform mat4 uViewProjection;
uniform vec4 uUvTransform;
// ModelPose's numbers; Apply() there is this shader's formula on the CPU, keep them in step.
// x: body bend, y: tail beat, z and w: the mesh's extent along z.
uniform vec4 uBend;
// x: jaw angle (radians), y and z: the hinge, w: fin lift.
uniform vec4 uJawFin;
uniform float uFinHalfWidth;
// Heave, pitch and roll in the mesh's own space.
uniform mat4 uPose;
// xyz: the world point a small far model grows about, w: by how much (1: its own size).
uniform vec4 uSpeck;
uniform vec4 uColor;
uniform vec3 uLightDirection;
uniform vec3 uAmbient;
uniform vec3 uCameraPosition;
uniform vec3 uFogColor;
uniform vec2 uFogRange;
// The renderer's presentation flash: rgb blended over the lit colour by a.
uniform vec4 uFlash;
// A pixel's colour is texel.rgb * vScale.rgb + vAdd, its alpha texel.a * vScale.a.
out vec4 vScale;
out vec3 vAdd;
out vec2 vUv;
#ifdef FADES
out vec3 vWorld;
#endif
void main() {
  vec3 p = aPosition;
  vec3 n = aNormal;
  if (aPart > 0.5 && aPart < 1.5) {
    vec2 yz = p.yz - uJawFin.yz;
    float c = cos(uJawFin.x);
    float s = sin(uJawFin.x);
    p.yz = uJawFin.yz + vec2(yz.x * c - yz.y * s, yz.x * s + yz.y * c);
    n.yz = vec2(n.y * c - n.z * s, n.y * s + n.z * c);
  } else if (aPart > 1.5) {
    p.y += uJawFin.w * p.x * p.x / uFinHalfWidth;
  }
  float len = max(uBend.w - uBend.z, 1e-4);
  float t = clamp((p.z - uBend.z) / len, 0.0, 1.0);
  float tail = 1.0 - t;
  p.x += (uBend.x * (t - 0.5) * (t - 0.5) * 0.6 + uBend.y * tail * tail * tail * 0.35) * len;
  vec4 world = uModel * (uPose * vec4(p, 1.0));
  world.xyz = uSpeck.xyz + (world.xyz - uSpeck.xyz) * uSpeck.w;
  vec3 normal = mat3(uNormalMatrix) * (mat3(uPose) * n);
  normal *= inversesqrt(max(dot(normal, normal), 1e-12));
  vec3 toCamera = uCameraPosition - world.xyz;
  float distanceToCamera = length(toCamera);
  // Wrapped so faces turned from the sun keep some shape.
  float diffuse = max(dot(normal, uLightDirection) * 0.75 + 0.25, 0.0);
  vec3 light = min(uAmbient + vec3(diffuse), vec3(1.0));
  // The sky's light along the silhouette: a black orca or a dark fish keeps its shape.
  float edge = 1.0 - abs(dot(normal, toCamera)) / max(distanceToCamera, 1e-4);
  vec3 rim = uFogColor * (edge * edge * edge * 0.3 * min(uAmbient.b * 2.0, 1.0));
  float fog = clamp((distanceToCamera - uFogRange.x) / max(uFogRange.y - uFogRange.x, 1e-3),
                    0.0, 1.0);
  vec4 base = uColor * aColor;
  vScale = vec4(base.rgb * light * ((1.0 - uFlash.a) * (1.0 - fog)), base.a);
  vAdd = mix(rim, uFlash.rgb, uFlash.a) * (1.0 - fog) + uFogColor * fog;
  vUv = aUv * uUvTransform.xy + uUvTransform.zw;
#ifdef FADES
  vWorld = world.xyz;
#endif
  gl_Position = uViewProjection * world;
}
)";

const char* const kMeshFragmentShader = R"(#version 330 core
in vec4 vScale;
in vec3 vAdd;
in vec2 vUv;
uniform sampler2D uTexture;
#ifdef FADES
in vec3 vWorld;
uniform vec3 uCameraPosition;
// Metres from the camera: nothing nearer than x is drawn, and up to y it is thinned out.
uniform vec2 uNearFade;
// 1 while the mesh stands between the camera and what the picture is about: every other pixel.
uniform float uSeeThrough;
#endif
out vec4 outColor;
void main() {
#ifdef FADES
  // A screen-door fade (interleaved gradient noise) needs no sorting, so a creature or a slope
  // passing the lens dissolves instead of filling the view with its inside.
  float nearFade = smoothstep(uNearFade.x, uNearFade.y, distance(vWorld, uCameraPosition));
  if (nearFade < 1.0 &&
      nearFade <= fract(52.9829189 * fract(dot(gl_FragCoord.xy, vec2(0.06711056, 0.00583715))))) {
    discard;
  }
  if (uSeeThrough > 0.5 && mod(floor(gl_FragCoord.x) + floor(gl_FragCoord.y), 2.0) < 1.0) {
    discard;
  }
#endif
  vec4 texel = texture(uTexture, vUv);
  outColor = vec4(texel.rgb * vScale.rgb + vAdd, texel.a * vScale.a);
}
)";

// The sky is drawn after the opaque meshes, on the far plane, so the depth test keeps it off
// every pixel they cover. The direction through a pixel is linear across the screen: the
// corners' directions are interpolated, and a pixel only normalises its own.
const char* const kSkyVertexShader = R"(#version 330 core
uniform mat4 uInverseViewProjection;
out vec3 vDirection;
void main() {
  // One triangle covering the screen.
  vec2 corners[3] = vec2[3](vec2(-1.0, -1.0), vec2(3.0, -1.0), vec2(-1.0, 3.0));
  vec2 ndc = corners[gl_VertexID];
  vec4 nearPoint = uInverseViewProjection * vec4(ndc, -1.0, 1.0);
  vec4 farPoint = uInverseViewProjection * vec4(ndc, 1.0, 1.0);
  vDirection = farPoint.xyz / farPoint.w - nearPoint.xyz / nearPoint.w;
  gl_Position = vec4(ndc, 1.0, 1.0);
}
)";

const char* const kSkyFragmentShader = R"(#version 330 core
in vec3 vDirection;
uniform vec3 uZenith;
uniform vec3 uHorizon;
out vec4 outColor;
void main() {
  float up = vDirection.y * inversesqrt(dot(vDirection, vDirection));
  outColor = vec4(mix(uHorizon, uZenith, smoothstep(0.0, 0.5, up)), 1.0);
}
)";

// From above, a little from the left and from behind a camera looking along +z.
const Vector3 kSunDirection = Vector3{-0.3f, 0.8f, -0.5f}.normalized();
constexpr int kPatternSize = 64;

// Bodies are drawn at their interpolated pose between fixed steps (see PhysicsWorld).
Matrix4x4 LocalToWorld(const Transform* transform) { return transform->drawnLocalToWorldMatrix(); }

// A camera riding on an interpolated body (the orca's) looks from its drawn pose too, or the
// body would shake in view by up to a step's travel.
Matrix4x4 DrawnViewProjection(const Camera& camera) {
  const Transform* t = camera.transform();
  const Matrix4x4& drawn = t->drawnLocalToWorldMatrix();
  const Matrix4x4& simulated = t->localToWorldMatrix();
  if (std::memcmp(drawn.data(), simulated.data(), 16 * sizeof(float)) == 0) {
    return camera.viewProjectionMatrix();
  }
  // The drawn pose without scale, inverted: the world-to-camera matrix of that pose.
  Matrix4x4 rigid = drawn;
  for (int column = 0; column < 3; ++column) {
    const float length = rigid.GetColumn3(column).magnitude();
    if (length == 0.0f) return camera.viewProjectionMatrix();
    for (int row = 0; row < 3; ++row) rigid(row, column) /= length;
  }
  return camera.projectionMatrix() * Matrix4x4::Scale({1.0f, 1.0f, -1.0f}) * rigid.inverse();
}

// The drawn pose moved by the camera's presentation offset (a shake), which only drawing reads.
Matrix4x4 ShakenViewProjection(const Camera& camera) {
  return DrawnViewProjection(camera) * Matrix4x4::Translate(-camera.presentationOffset);
}

// A mesh shader stage with its fades compiled in. A shader that may discard loses the early depth
// test on software GL, so only the few meshes near the lens or in the way use it.
std::string WithFades(const char* source) {
  std::string text = source;
  const size_t line = text.find('\n');
  return text.insert(line + 1, "#define FADES\n");
}

// Where meshes dissolve near the lens (see the fragment shader): well beyond the near plane, so
// nothing is ever cut open by it.
constexpr float kNearFadeStart = 0.6f;
constexpr float kNearFadeEnd = 1.8f;

// The horizon is the zenith colour washed towards white, as haze does.
Color HorizonOf(Color zenith) { return Color::Lerp(zenith, Color::white, 0.35f); }

GLuint MakeTexture(int width, int height, const std::uint8_t* rgba, GLint filter = GL_LINEAR) {
  GLuint texture = 0;
  glGenTextures(1, &texture);
  glBindTexture(GL_TEXTURE_2D, texture);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
  return texture;
}

// Soft ripples that tile seamlessly, so a scrolled offset reads as moving water.
std::vector<std::uint8_t> WaterPattern() {
  std::vector<std::uint8_t> pixels(kPatternSize * kPatternSize * 4);
  const float k = 2.0f * 3.14159265f / kPatternSize;
  for (int y = 0; y < kPatternSize; ++y) {
    for (int x = 0; x < kPatternSize; ++x) {
      float wave = std::sin(k * x * 2.0f + std::sin(k * y) * 1.5f) * 0.5f +
                   std::sin(k * (x + y) * 3.0f) * 0.25f;
      auto value = static_cast<std::uint8_t>(std::clamp(215.0f + wave * 40.0f, 0.0f, 255.0f));
      std::uint8_t* p = &pixels[(y * kPatternSize + x) * 4];
      p[0] = p[1] = p[2] = value;
      p[3] = 255;
    }
  }
  return pixels;
}

struct DrawItem {
  Renderer* renderer;
  Material* material;
  float sortDistance;
  bool isInTheWay = false;
};

// True when the renderer is marked to give way and its box crosses the line from the eye to
// the camera's focus without holding the focus itself (the orca does not hide from itself).
bool IsInTheWay(const Renderer& renderer, const Camera& camera, Vector3 eye) {
  const Transform* focus = camera.presentationFocus.get();
  if (!renderer.isSeeThroughWhenInTheWay || focus == nullptr) return false;
  const Vector3 target = focus->position();
  const Bounds box = renderer.bounds();
  if (box.Contains(target)) return false;
  const Vector3 line = target - eye;
  const float length = line.magnitude();
  if (length < 1e-3f) return false;
  float distance = 0.0f;
  return box.IntersectRay(Ray(eye, line / length), distance) && distance < length;
}

}  // namespace

struct GlRenderer::State {
  bool isInitialised = false;
  bool isBroken = false;
  bool hasReportedNoContext = false;
  int width = 0;
  int height = 0;
  int drawnCount = 0;
  struct MeshUniforms {
    int model, normalMatrix, viewProjection, uvTransform, bend, color, lightDirection, ambient,
        cameraPosition, fogColor, fogRange, jawFin, finHalfWidth, pose, flash, speck, nearFade,
        seeThrough;
  };
  struct MeshVariant {
    GlProgram program;
    MeshUniforms uniforms{};
  };
  MeshVariant solidMesh;
  MeshVariant fadingMesh;
  const MeshVariant* meshInUse = nullptr;
  GlProgram skyProgram;
  GLuint skyVertexArray = 0;
  GLuint whiteTexture = 0;
  GLuint patternTexture = 0;
  struct MaterialTexture {
    std::weak_ptr<const Material> material;
    std::uint32_t version = 0;
    GLuint texture = 0;
  };
  std::map<const Material*, MaterialTexture> materialTextures;
  GlMeshCache meshes;
  GlUiPainter ui;
  GlWorldSprites worldSprites;
  bool hasWorldSprites = false;
  GlWater water;
  bool hasWater = false;
  int drawnBarCount = 0;
  int drawnParticleCount = 0;
  int drawnMarkerCount = 0;
  std::vector<Renderer*> renderers;
  std::vector<DrawItem> opaque;
  std::vector<DrawItem> blended;
  std::vector<DrawItem> waterItems;
  int framesSincePrune = 0;
  // Every drawing path (a window, a picture of a bot's run, a benchmark) has at most one frame
  // in flight.
  GlFrameFence frameFence;
  // Of the camera being drawn: where it is and how many pixels one metre at one metre covers.
  Vector3 eye;
  float pixelsPerMetre = 1.0f;
  // Of the mesh program in use.
  MeshUniforms mesh{};
  struct {
    int inverseViewProjection, zenith, horizon;
  } sky{};

  bool ReadViewportSize();
  bool Init();
  void Release();
  void CollectRenderers();
  GLuint TextureFor(const std::shared_ptr<Material>& material);
  void DrawSky(const Camera& camera, Color zenith);
  void DrawCamera(const Camera& camera, bool isFirst, float fogStart, float fogEnd);
  void DrawItemNow(const DrawItem& item);
  void DrawWater(const Camera& camera, Color zenith, Color horizon, Vector2 fogRange);
  void SetSpeckUniform(const Renderer& renderer);
  void UseMesh(const MeshVariant& variant);
  void SetMeshCameraUniforms(const Matrix4x4& viewProjection, Color fogColor, Vector2 fogRange);
  void SetPoseUniforms(const ModelPose& pose);
  void DrawWorldSprites(const Camera& camera, Color fogColor, float fogStart, float fogEnd);
};

bool GlRenderer::State::ReadViewportSize() {
  int w = 0;
  int h = 0;
  if (!GlContext::DrawableSize(&w, &h)) return false;
  width = w;
  height = h;
  return true;
}

bool GlRenderer::State::Init() {
  if (isInitialised) return !isBroken;
  isInitialised = true;
  const std::string fading = WithFades(kMeshFragmentShader);
  const std::string fadingVertex = WithFades(kMeshVertexShader);
  isBroken = !solidMesh.program.Build("mesh", kMeshVertexShader, kMeshFragmentShader) ||
             !fadingMesh.program.Build("fading mesh", fadingVertex.c_str(), fading.c_str()) ||
             !skyProgram.Build("sky", kSkyVertexShader, kSkyFragmentShader) || !ui.Init();
  if (isBroken) {
    Log::Error("GL: the renderer could not start; nothing will be drawn");
    return false;
  }
  for (MeshVariant* variant : {&solidMesh, &fadingMesh}) {
    const GLuint p = variant->program.id();
    variant->uniforms = {
        glGetUniformLocation(p, "uModel"),          glGetUniformLocation(p, "uNormalMatrix"),
        glGetUniformLocation(p, "uViewProjection"), glGetUniformLocation(p, "uUvTransform"),
        glGetUniformLocation(p, "uBend"),           glGetUniformLocation(p, "uColor"),
        glGetUniformLocation(p, "uLightDirection"), glGetUniformLocation(p, "uAmbient"),
        glGetUniformLocation(p, "uCameraPosition"), glGetUniformLocation(p, "uFogColor"),
        glGetUniformLocation(p, "uFogRange"),       glGetUniformLocation(p, "uJawFin"),
        glGetUniformLocation(p, "uFinHalfWidth"),   glGetUniformLocation(p, "uPose"),
        glGetUniformLocation(p, "uFlash"),          glGetUniformLocation(p, "uSpeck"),
        glGetUniformLocation(p, "uNearFade"),       glGetUniformLocation(p, "uSeeThrough")};
  }
  sky = {skyProgram.UniformLocation("uInverseViewProjection"),
         skyProgram.UniformLocation("uZenith"), skyProgram.UniformLocation("uHorizon")};
  // Without them the meshes and the UI still draw.
  hasWorldSprites = worldSprites.Init();
  hasWater = water.Init();
  glGenVertexArrays(1, &skyVertexArray);
  const std::uint8_t white[4] = {255, 255, 255, 255};
  // Nearest: one texel needs no filtering, and software GL samples the untextured meshes (all of
  // the game's) with a cheaper shader variant for it.
  whiteTexture = MakeTexture(1, 1, white, GL_NEAREST);
  std::vector<std::uint8_t> pattern = WaterPattern();
  patternTexture = MakeTexture(kPatternSize, kPatternSize, pattern.data());
  return true;
}

void GlRenderer::State::Release() {
  if (skyVertexArray != 0) glDeleteVertexArrays(1, &skyVertexArray);
  if (whiteTexture != 0) glDeleteTextures(1, &whiteTexture);
  if (patternTexture != 0) glDeleteTextures(1, &patternTexture);
  for (auto& [key, entry] : materialTextures) glDeleteTextures(1, &entry.texture);
}

void GlRenderer::State::CollectRenderers() {
  renderers.clear();
  // The visibility pass already knows every renderer; walking every component of every object
  // each frame would cost more than the drawing of a large scene.
  for (Renderer* renderer : Engine::Current().GetSystem<VisibilitySystem>().renderers()) {
    GameObject* object = renderer->gameObject();
    if (object == nullptr || !object->activeInHierarchy() || object->isMarkedForDestroy()) continue;
    if (renderer->isVisible() && renderer->drawnMesh()) renderers.push_back(renderer);
  }
  // The list's order changes as renderers go; a steady order keeps frames reproducible.
  std::sort(renderers.begin(), renderers.end(),
            [](const Renderer* a, const Renderer* b) { return a->instanceId() < b->instanceId(); });
}

GLuint GlRenderer::State::TextureFor(const std::shared_ptr<Material>& material) {
  if (!material) return whiteTexture;
  if (!material->hasPixels()) {
    return material->mainTextureName.empty() ? whiteTexture : patternTexture;
  }
  MaterialTexture& entry = materialTextures[material.get()];
  bool isSame = !entry.material.owner_before(material) && !material.owner_before(entry.material);
  if (entry.texture == 0 || !isSame || entry.version != material->pixelsVersion()) {
    if (entry.texture != 0) glDeleteTextures(1, &entry.texture);
    entry.texture =
        MakeTexture(material->textureWidth(), material->textureHeight(), material->pixels().data());
    entry.material = material;
    entry.version = material->pixelsVersion();
  }
  return entry.texture;
}

void GlRenderer::State::DrawSky(const Camera& camera, Color zenith) {
  glDepthMask(GL_FALSE);
  skyProgram.Use();
  Matrix4x4 inverse = ShakenViewProjection(camera).inverse();
  glUniformMatrix4fv(sky.inverseViewProjection, 1, GL_FALSE, inverse.data());
  Color horizon = HorizonOf(zenith);
  glUniform3f(sky.zenith, zenith.r, zenith.g, zenith.b);
  glUniform3f(sky.horizon, horizon.r, horizon.g, horizon.b);
  glBindVertexArray(skyVertexArray);
  glDrawArrays(GL_TRIANGLES, 0, 3);
  glBindVertexArray(0);
  glDepthMask(GL_TRUE);
  meshInUse = nullptr;
}

void GlRenderer::State::SetPoseUniforms(const ModelPose& pose) {
  glUniform4f(mesh.bend, pose.bend, pose.tail, pose.zMin, pose.zMax);
  glUniform4f(mesh.jawFin, pose.jawAngle, pose.jawHingeY, pose.jawHingeZ, pose.finLift);
  glUniform1f(mesh.finHalfWidth, pose.finHalfWidth);
  glUniformMatrix4fv(mesh.pose, 1, GL_FALSE, pose.rigid.data());
}

void GlRenderer::State::SetSpeckUniform(const Renderer& renderer) {
  const Bounds box = renderer.bounds();
  float factor = 1.0f;
  if (renderer.minimumScreenSize > 0.0f) {
    const float distance = Vector3::Distance(box.center, eye);
    const float drawn = 2.0f * box.extents.magnitude() * pixelsPerMetre / std::max(distance, 1e-3f);
    if (drawn > 1e-4f && drawn < renderer.minimumScreenSize) {
      factor = renderer.minimumScreenSize / drawn;
    }
  }
  glUniform4f(mesh.speck, box.center.x, box.center.y, box.center.z, factor);
}

void GlRenderer::State::UseMesh(const MeshVariant& variant) {
  if (meshInUse == &variant) return;
  variant.program.Use();
  mesh = variant.uniforms;
  meshInUse = &variant;
}

void GlRenderer::State::SetMeshCameraUniforms(const Matrix4x4& viewProjection, Color fogColor,
                                              Vector2 fogRange) {
  // Other painters (the sky, the sprites, the UI) have used their own programs since.
  meshInUse = nullptr;
  for (const MeshVariant* variant : {&fadingMesh, &solidMesh}) {
    UseMesh(*variant);
    glUniformMatrix4fv(mesh.viewProjection, 1, GL_FALSE, viewProjection.data());
    glUniform3f(mesh.lightDirection, kSunDirection.x, kSunDirection.y, kSunDirection.z);
    const Color ambient = RenderSettings::ambientLight();
    glUniform3f(mesh.ambient, ambient.r, ambient.g, ambient.b);
    glUniform3f(mesh.cameraPosition, eye.x, eye.y, eye.z);
    glUniform3f(mesh.fogColor, fogColor.r, fogColor.g, fogColor.b);
    glUniform2f(mesh.fogRange, fogRange.x, fogRange.y);
    glUniform2f(mesh.nearFade, kNearFadeStart, kNearFadeEnd);
  }
}

void GlRenderer::State::DrawItemNow(const DrawItem& item) {
  const GlMeshCache::Entry* entry = meshes.Get(item.renderer->drawnMesh());
  if (entry == nullptr) return;
  // The nearest point of the box: within the fade's reach, the fading program draws it.
  const Bounds box = item.renderer->bounds();
  const Vector3 outside =
      Vector3::Max(Vector3::zero, Vector3::Max(box.min() - eye, eye - box.max()));
  UseMesh(item.isInTheWay || outside.magnitude() < kNearFadeEnd ? fadingMesh : solidMesh);
  Matrix4x4 model = LocalToWorld(item.renderer->transform());
  Matrix4x4 normalMatrix = model.inverse().transpose();
  glUniformMatrix4fv(mesh.model, 1, GL_FALSE, model.data());
  glUniformMatrix4fv(mesh.normalMatrix, 1, GL_FALSE, normalMatrix.data());
  const Material& material = *item.material;
  glUniform4f(mesh.color, material.color.r, material.color.g, material.color.b, material.color.a);
  glUniform4f(mesh.uvTransform, material.mainTextureScale.x, material.mainTextureScale.y,
              material.mainTextureOffset.x, material.mainTextureOffset.y);
  SetPoseUniforms(ModelPose::Of(*item.renderer));
  SetSpeckUniform(*item.renderer);
  glUniform1f(mesh.seeThrough, item.isInTheWay ? 1.0f : 0.0f);
  const Color flash = item.renderer->presentationFlash;
  glUniform4f(mesh.flash, flash.r, flash.g, flash.b, flash.a);
  glBindVertexArray(entry->vertexArray);
  glDrawElements(GL_TRIANGLES, entry->indexCount, GL_UNSIGNED_INT, nullptr);
  ++drawnCount;
}

void GlRenderer::State::DrawCamera(const Camera& camera, bool isFirst, float fogStart,
                                   float fogEnd) {
  std::shared_ptr<Material> skybox = RenderSettings::skybox();
  Color zenith = skybox ? skybox->color : camera.backgroundColor;
  Color fogColor = skybox ? HorizonOf(zenith) : camera.backgroundColor;
  glViewport(0, 0, width, height);
  if (isFirst) {
    glClearColor(camera.backgroundColor.r, camera.backgroundColor.g, camera.backgroundColor.b, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  } else {
    glClear(GL_DEPTH_BUFFER_BIT);
  }
  if (!camera.hasUsableView()) return;
  eye = camera.drawnPosition();
  pixelsPerMetre = static_cast<float>(camera.pixelHeight) /
                   (2.0f * std::tan(camera.fieldOfView * 0.5f * Mathf::Deg2Rad));
  opaque.clear();
  blended.clear();
  waterItems.clear();
  static const Material kDefaultMaterial("Default", Color::white);
  for (Renderer* renderer : renderers) {
    std::shared_ptr<Material> material = renderer->material();
    Material* used = material ? material.get() : const_cast<Material*>(&kDefaultMaterial);
    float distance = Vector3::Distance(renderer->bounds().center, eye);
    if (used->shading == MaterialShading::kWater) {
      waterItems.push_back({renderer, used, distance});
      continue;
    }
    (used->color.a < 1.0f ? blended : opaque)
        .push_back({renderer, used, distance, IsInTheWay(*renderer, camera, eye)});
  }
  std::sort(blended.begin(), blended.end(),
            [](const DrawItem& a, const DrawItem& b) { return a.sortDistance > b.sortDistance; });
  // Near first: what they cover fails the depth test before its fragments are shaded (the sea
  // floor behind the orca, an island behind a creature).
  std::stable_sort(opaque.begin(), opaque.end(), [](const DrawItem& a, const DrawItem& b) {
    return a.sortDistance < b.sortDistance;
  });

  const Vector2 fogRange(camera.farClipPlane * fogStart, camera.farClipPlane * fogEnd);
  SetMeshCameraUniforms(ShakenViewProjection(camera), fogColor, fogRange);
  glActiveTexture(GL_TEXTURE0);
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  // Meshes are built in a left-handed frame and some are open shells: both sides are drawn.
  glDisable(GL_CULL_FACE);
  for (const DrawItem& item : opaque) {
    glBindTexture(GL_TEXTURE_2D, TextureFor(item.renderer->material()));
    DrawItemNow(item);
  }
  if (isFirst && skybox) DrawSky(camera, zenith);
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  glDepthMask(GL_FALSE);
  // The sea lies under everything else that is see-through (foam, a fading creature).
  if (!waterItems.empty()) {
    DrawWater(camera, zenith, fogColor, fogRange);
    meshInUse = nullptr;
  }
  for (const DrawItem& item : blended) {
    glBindTexture(GL_TEXTURE_2D, TextureFor(item.renderer->material()));
    DrawItemNow(item);
  }
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
  glBindVertexArray(0);
  DrawWorldSprites(camera, fogColor, fogStart, fogEnd);
}

void GlRenderer::State::DrawWater(const Camera& camera, Color zenith, Color horizon,
                                  Vector2 fogRange) {
  if (!hasWater) return;
  const Color ambient = RenderSettings::ambientLight();
  water.Begin({ShakenViewProjection(camera), eye, kSunDirection, ambient, zenith, horizon, fogRange,
               Time::time()});
  for (const DrawItem& item : waterItems) {
    const GlMeshCache::Entry* entry = meshes.Get(item.renderer->drawnMesh());
    if (entry == nullptr) continue;
    glBindTexture(GL_TEXTURE_2D, TextureFor(item.renderer->material()));
    water.Draw(entry->vertexArray, entry->indexCount, item.renderer->transform()->position().y,
               *item.material);
    ++drawnCount;
  }
}

void GlRenderer::State::DrawWorldSprites(const Camera& camera, Color fogColor, float fogStart,
                                         float fogEnd) {
  if (!hasWorldSprites) return;
  worldSprites.Draw(camera, fogColor,
                    {camera.farClipPlane * fogStart, camera.farClipPlane * fogEnd});
  drawnBarCount += worldSprites.drawnBarCount();
  drawnParticleCount += worldSprites.drawnParticleCount();
  drawnMarkerCount += worldSprites.drawnMarkerCount();
}

GlRenderer::GlRenderer() : state_(std::make_unique<State>()) {}

GlRenderer::~GlRenderer() {
  // Deleting GL objects without their context would crash; the driver frees them with it.
  if (GlContext::IsCurrent()) {
    state_->Release();
  } else {
    // Every GL call would fail without a context; the driver freed the objects with it, so the
    // wrappers are let go without touching GL.
    Log::Write("GL: renderer ended after its context; its GL objects went with the context");
    static_cast<void>(state_.release());
  }
}

void GlRenderer::AfterLateUpdate() {
  State& s = *state_;
  if (!s.ReadViewportSize()) return;
  float aspect = static_cast<float>(s.width) / static_cast<float>(s.height);
  for (Camera* camera : Camera::allCameras()) {
    camera->aspect = aspect;
    camera->pixelWidth = s.width;
    camera->pixelHeight = s.height;
  }
  UISystem::Get().SetScreenSize({static_cast<float>(s.width), static_cast<float>(s.height)});
}

void GlRenderer::Draw() {
  State& s = *state_;
  s.drawnCount = 0;
  s.drawnBarCount = 0;
  s.drawnParticleCount = 0;
  s.drawnMarkerCount = 0;
  if (!s.ReadViewportSize()) {
    if (!s.hasReportedNoContext) Log::Write("GL: no current context, nothing drawn");
    s.hasReportedNoContext = true;
    return;
  }
  if (!s.Init()) return;
  std::vector<Camera*> cameras = Camera::allCameras();
  std::stable_sort(cameras.begin(), cameras.end(),
                   [](const Camera* a, const Camera* b) { return a->depth < b->depth; });
  s.CollectRenderers();
  if (cameras.empty()) {
    glViewport(0, 0, s.width, s.height);
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  }
  for (size_t i = 0; i < cameras.size(); ++i) {
    s.DrawCamera(*cameras[i], i == 0, fogStartFraction, fogEndFraction);
  }
  s.ui.Paint(s.width, s.height);
  if (++s.framesSincePrune >= 300) {
    s.framesSincePrune = 0;
    s.meshes.Prune();
  }
  s.frameFence.AfterFrame();
}

int GlRenderer::viewportWidth() const { return state_->width; }
int GlRenderer::viewportHeight() const { return state_->height; }
int GlRenderer::drawnRendererCount() const { return state_->drawnCount; }
int GlRenderer::meshUploadCount() const { return state_->meshes.uploadCount(); }
int GlRenderer::paintedWidgetCount() const { return state_->ui.paintedWidgetCount(); }

int GlRenderer::paintedOverlayCount() const { return state_->ui.paintedOverlayCount(); }
int GlRenderer::drawnWorldBarCount() const { return state_->drawnBarCount; }
int GlRenderer::drawnParticleCount() const { return state_->drawnParticleCount; }
int GlRenderer::drawnMarkerCount() const { return state_->drawnMarkerCount; }

}  // namespace engine
