#pragma once
// Draws the scene into the current GL context (the Window's) in the engine's Draw hook, which only
// windowed engines run. Contract:
// - Each frame, before the visibility pass, every camera gets the viewport's aspect and pixel
//   size and the UISystem its screen size, so culling, screen points and UI layout match what is
//   drawn.
// - For each enabled camera in ascending depth: the first clears to the camera's background
//   colour, later ones clear depth only. Then every visible MeshRenderer on an active object:
//   opaque materials first, nearest first, then (first camera, with a RenderSettings skybox)
//   the sky as a zenith-to-horizon gradient of the skybox's colour wherever no opaque mesh
//   was drawn, then those with alpha below 1 back to front, blended. Lighting is one fixed sun
//   plus the scene's ambient light, worked out per vertex; fog fades far geometry into the
//   horizon colour. A named texture stands for the built-in water pattern (so a scrolling uv
//   offset shows); a material's own pixels are uploaded once per pixels version.
// - A mesh under an Animation is posed by every channel of its pose (see ModelPose).
// - Water materials (MaterialShading::kWater) are drawn by GlWater after the opaque meshes and
//   before the other blended ones. Meshes dissolve (screen-door) within a couple of metres of
//   the lens instead of being cut open by the near plane; a renderer with a minimumScreenSize
//   is drawn grown about its centre when it would come out smaller on screen.
// - After each camera's meshes, its particles, top-view markers and world health bars
//   (GlWorldSprites).
// - Then the UI, with GlUiPainter.
// - GL objects are made on the first Draw and deleted with the system, which therefore must end
//   (with its Engine) while the window's context exists; without a current context it skips
//   drawing and says so once.
#include <memory>

#include "platform/core/EngineSystem.h"

namespace engine {

class GlRenderer : public EngineSystem {
 public:
  // AfterLateUpdate must come before the visibility pass (priority 0).
  static constexpr int kPriority = -10;

  GlRenderer();
  ~GlRenderer() override;

  int priority() const override { return kPriority; }
  void AfterLateUpdate() override;
  void Draw() override;

  // Fog starts and is complete at these fractions of a camera's far plane.
  float fogStartFraction = 0.45f;
  float fogEndFraction = 1.0f;

  int viewportWidth() const;
  int viewportHeight() const;
  // Mesh renderers drawn by the last Draw, over all cameras.
  int drawnRendererCount() const;
  // Meshes uploaded to the GPU so far (re-uploads included).
  int meshUploadCount() const;
  int paintedWidgetCount() const;
  // Screen health bars and radars painted by the last Draw.
  int paintedOverlayCount() const;
  // World health bars and particles drawn by the last Draw, over all cameras.
  int drawnWorldBarCount() const;
  int drawnParticleCount() const;
  // Top-view rings (WorldMarker) drawn by the last Draw, over all cameras.
  int drawnMarkerCount() const;

 private:
  struct State;
  std::unique_ptr<State> state_;
};

}  // namespace engine
