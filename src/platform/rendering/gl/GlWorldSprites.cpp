/*
 * Turns particles, marker rings and health bars into coloured quads on the CPU and draws them in a
 * single call. Draw clears the shared vertex list, lets AddParticles, AddMarkers and AddBars
 * append to it through Quad and Vertex, then uploads it. Nothing is sorted: triangles blend in the
 * order they were appended, so the order of the Add calls decides what covers what. The counters
 * restart from zero at each Draw.
 */
#include "platform/rendering/gl/GlWorldSprites.h"

#include "platform/rendering/gl/GlApi.h"

#include <cmath>
#include <vector>

#include "platform/core/Log.h"
#include "platform/core/Transform.h"
#include "platform/math/Mathf.h"
#include "platform/math/Matrix4x4.h"
#include "platform/math/Vector3.h"
#include "platform/rendering/Camera.h"
#include "platform/rendering/ParticleSystem.h"
#include "platform/rendering/WorldMarker.h"
#include "platform/rendering/gl/GlProgram.h"
#include "platform/ui/HealthBar.h"

namespace engine {

namespace {

const char* const kVertexShader = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec4 aColor;
// xy: where in its quad the corner lies (-1..1), z: 0 for a plain quad, 1 for a soft round spot,
// 2 for a ring.
layout(location = 2) in vec3 aCorner;
uniform mat4 uViewProjection;
out vec3 vWorld;
out vec4 vColor;
out vec3 vCorner;
void main() {
  vWorld = aPosition;
  vColor = aColor;
  vCorner = aCorner;
  gl_Position = uViewProjection * vec4(aPosition, 1.0);
}
)";

// The corner's z picks the shape by threshold. The distance r is 1 at the middle of each quad
// edge, so the quad's corners beyond it are clear for spots and rings. A ring of radius 2 is solid
// from 1.48 to 1.8 (r from 0.74 to 0.9) with soft edges. Fog both tints and thins a sprite, so at
// full fog it is invisible rather than a patch of fog colour.
const char* const kFragmentShader = R"(#version 330 core
in vec3 vWorld;
in vec4 vColor;
in vec3 vCorner;
uniform vec3 uCameraPosition;
uniform vec3 uFogColor;
uniform vec2 uFogRange;
out vec4 outColor;
void main() {
  float fog = clamp((distance(vWorld, uCameraPosition) - uFogRange.x) /
                    max(uFogRange.y - uFogRange.x, 1e-3), 0.0, 1.0);
  float r = length(vCorner.xy);
  float spot = 1.0;
  if (vCorner.z > 1.5) {
    spot = smoothstep(0.66, 0.74, r) * (1.0 - smoothstep(0.9, 1.0, r));
  } else if (vCorner.z > 0.5) {
    spot = 1.0 - smoothstep(0.55, 1.0, r);
  }
  outColor = vec4(mix(vColor.rgb, uFogColor, fog), vColor.a * spot * (1.0 - fog));
}
)";

// Position 3, colour 4, corner and shape 3. Vertex, the attribute offsets in Init and the vertex
// count in Draw all depend on this layout.
constexpr int kFloatsPerVertex = 10;

}  // namespace

struct GlWorldSprites::State {
  GlProgram program;
  GLuint vertexArray = 0;
  GLuint vertexBuffer = 0;
  int viewProjection = -1;
  int cameraPosition = -1;
  int fogColor = -1;
  int fogRange = -1;
  bool isReady = false;
  int barCount = 0;
  int particleCount = 0;
  int markerCount = 0;
  std::vector<float> vertices;

  void Vertex(Vector3 p, Color c, float u, float v, float round) {
    vertices.insert(vertices.end(), {p.x, p.y, p.z, c.r, c.g, c.b, c.a, u, v, round});
  }
  // Two triangles through the corners in order round the quad.
  void Quad(Vector3 a, Vector3 b, Vector3 c, Vector3 d, Color color, float round = 0.0f) {
    // Corners a and c are repeated because the draw has no index buffer: six vertices, 60 floats,
    // per quad.
    Vertex(a, color, -1.0f, -1.0f, round);
    Vertex(b, color, -1.0f, 1.0f, round);
    Vertex(c, color, 1.0f, 1.0f, round);
    Vertex(a, color, -1.0f, -1.0f, round);
    Vertex(c, color, 1.0f, 1.0f, round);
    Vertex(d, color, 1.0f, -1.0f, round);
  }
  void AddBars(Vector3 right, Vector3 up);
  void AddMarkers(Vector3 forward);
  void AddParticles(Vector3 eye, Vector3 right, Vector3 up);
};

void GlWorldSprites::State::AddBars(Vector3 right, Vector3 up) {
  for (const HealthBar* bar : HealthBar::drawnWorldBars()) {
    const Vector3 centre = bar->transform()->position();
    const Vector3 halfWidth = right * (bar->worldSize.x * 0.5f);
    const Vector3 halfHeight = up * (bar->worldSize.y * 0.5f);
    const Vector3 left = centre - halfWidth;
    Quad(left - halfHeight, left + halfHeight, centre + halfWidth + halfHeight,
         centre + halfWidth - halfHeight, bar->backgroundColor);
    const float fraction = bar->fraction();
    if (fraction > 0.0f) {
      // A little inset, so the background frames the fill.
      const Vector3 inset = halfHeight * 0.7f;
      // With a worldSize of 1 by 0.2 the fill starts 0.03 from the left and is 0.94 long when
      // full, which leaves 0.03 on the right as well. The inset above leaves the same 0.03 at top
      // and bottom.
      const Vector3 start = left + right * (bar->worldSize.y * 0.15f);
      const Vector3 end = start + right * ((bar->worldSize.x - bar->worldSize.y * 0.3f) * fraction);
      Quad(start - inset, start + inset, end + inset, end - inset, bar->color());
    }
    ++barCount;
  }
}

// The camera's forward.y is minus the sine of its downward pitch: with a minimum of 30 degrees, a
// ring shows once -forward.y reaches 0.5. Skipped markers are not counted.
void GlWorldSprites::State::AddMarkers(Vector3 forward) {
  for (const WorldMarker* marker : WorldMarker::drawnMarkers()) {
    // Seen from above only: the top view, not the chase view.
    if (-forward.y < std::sin(marker->minimumCameraPitch * Mathf::Deg2Rad)) continue;
    const Vector3 centre = marker->transform()->position() + Vector3(0.0f, marker->height, 0.0f);
    const Vector3 x(marker->radius, 0.0f, 0.0f);
    const Vector3 z(0.0f, 0.0f, marker->radius);
    Quad(centre - x - z, centre - x + z, centre + x + z, centre + x - z, marker->color, 2.0f);
    ++markerCount;
  }
}

void GlWorldSprites::State::AddParticles(Vector3 eye, Vector3 right, Vector3 up) {
  for (const ParticleSystem* system : ParticleSystem::playingSystems()) {
    for (const ParticleSystem::Particle& p : system->particles()) {
      const float half = system->SizeOf(p) * 0.5f;
      const Color color = system->ColorOf(p);
      switch (system->shape) {
        case ParticleShape::kBillboard: {
          const Vector3 r = right * half;
          const Vector3 u = up * half;
          Quad(p.position - r - u, p.position - r + u, p.position + r + u, p.position + r - u,
               color, 1.0f);
          break;
        }
        case ParticleShape::kStreak: {
          // The strip runs from the particle back along its path: at 10 units a second and a
          // streakSeconds of 0.05 it is 0.5 long.
          const Vector3 tail = p.position - p.velocity * system->streakSeconds;
          // Square to both the motion and the line to the eye, so the strip turns its full width
          // to the camera.
          Vector3 side = Vector3::Cross(p.velocity, eye - p.position);
          // A particle at rest, or one flying straight at the eye or away from it, has no such
          // direction, and a near-zero vector cannot be normalised into a usable side.
          if (side.sqrMagnitude() < 1e-8f) side = right;
          side = side.normalized() * half;
          Quad(tail - side, p.position - side, p.position + side, tail + side, color);
          break;
        }
        case ParticleShape::kFlat: {
          const Vector3 x(half, 0.0f, 0.0f);
          const Vector3 z(0.0f, 0.0f, half);
          Quad(p.position - x - z, p.position - x + z, p.position + x + z, p.position + x - z,
               color, 1.0f);
          break;
        }
      }
      ++particleCount;
    }
  }
}

GlWorldSprites::GlWorldSprites() : state_(std::make_unique<State>()) {}

GlWorldSprites::~GlWorldSprites() {
  if (state_->vertexArray != 0) glDeleteVertexArrays(1, &state_->vertexArray);
  if (state_->vertexBuffer != 0) glDeleteBuffers(1, &state_->vertexBuffer);
}

bool GlWorldSprites::Init() {
  State& s = *state_;
  if (!s.program.Build("world sprites", kVertexShader, kFragmentShader)) {
    Log::Write("GL: world sprites could not start; bars and particles will not be drawn");
    return false;
  }
  s.viewProjection = s.program.UniformLocation("uViewProjection");
  s.cameraPosition = s.program.UniformLocation("uCameraPosition");
  s.fogColor = s.program.UniformLocation("uFogColor");
  s.fogRange = s.program.UniformLocation("uFogRange");
  glGenVertexArrays(1, &s.vertexArray);
  glGenBuffers(1, &s.vertexBuffer);
  glBindVertexArray(s.vertexArray);
  // glVertexAttribPointer records the buffer bound at that moment, so the buffer must be bound
  // before the calls below. The offsets are 0, 12 and 28 bytes in a stride of 40.
  glBindBuffer(GL_ARRAY_BUFFER, s.vertexBuffer);
  const GLsizei stride = kFloatsPerVertex * sizeof(float);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, nullptr);
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, stride,
                        reinterpret_cast<const void*>(3 * sizeof(float)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 3, GL_FLOAT, GL_FALSE, stride,
                        reinterpret_cast<const void*>(7 * sizeof(float)));
  glBindVertexArray(0);
  s.isReady = true;
  return true;
}

void GlWorldSprites::Draw(const Camera& camera, Color fogColor, Vector2 fogRange) {
  State& s = *state_;
  // Reset before the ready check, so the counts read 0 when Init failed.
  s.barCount = 0;
  s.particleCount = 0;
  s.markerCount = 0;
  if (!s.isReady) return;
  const Transform* view = camera.transform();
  // The shaken pose, so particles and bars move with the meshes they belong to.
  const Vector3 eye = camera.drawnPosition();
  s.vertices.clear();
  s.AddParticles(eye, view->right(), view->up());
  s.AddMarkers(view->forward());
  // Bars last: drawn over the particles around them.
  s.AddBars(view->right(), view->up());
  if (s.vertices.empty()) return;

  s.program.Use();
  const Matrix4x4 viewProjection = camera.drawnViewProjectionMatrix();
  glUniformMatrix4fv(s.viewProjection, 1, GL_FALSE, viewProjection.data());
  glUniform3f(s.cameraPosition, eye.x, eye.y, eye.z);
  glUniform3f(s.fogColor, fogColor.r, fogColor.g, fogColor.b);
  glUniform2f(s.fogRange, fogRange.x, fogRange.y);
  glBindVertexArray(s.vertexArray);
  // The vertex array does not remember this binding, and glBufferData needs it.
  glBindBuffer(GL_ARRAY_BUFFER, s.vertexBuffer);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(s.vertices.size() * sizeof(float)),
               s.vertices.data(), GL_STREAM_DRAW);
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  // Sprites are tested against the meshes but must not hide one another, since they are not sorted
  // by depth.
  glDepthMask(GL_FALSE);
  // Flat quads can be seen from below, so neither side is culled.
  glDisable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(s.vertices.size() / kFloatsPerVertex));
  glDisable(GL_BLEND);
  // Put back because glClear obeys the depth mask: left off, the next depth clear would do
  // nothing. Culling stays off and the depth function stays at GL_LEQUAL after this call.
  glDepthMask(GL_TRUE);
  glBindVertexArray(0);
}

int GlWorldSprites::drawnBarCount() const { return state_->barCount; }
int GlWorldSprites::drawnParticleCount() const { return state_->particleCount; }
int GlWorldSprites::drawnMarkerCount() const { return state_->markerCount; }

}  // namespace engine
