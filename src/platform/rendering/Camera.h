#pragma once
// A view into the scene from its object's transform, looking along the object's forward (+z).
// Every enabled camera on an active object takes part in the visibility pass; a renderer is
// visible when at least one of them sees it: its world box meets the camera's view volume
// (between nearClipPlane and farClipPlane) and, when the renderer's layer has a cull distance
// above 0 in layerCullDistances, the box comes within that distance of the camera (measured to
// the nearest point of the box, so a large object the camera is close to or inside stays
// visible). 0 means only the far plane limits the layer. Camera::main() is the first enabled
// camera tagged "MainCamera", in the order cameras were enabled. Screen points are pixels of
// pixelWidth × pixelHeight with the origin at the bottom-left corner, y up.
#include <array>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Transform.h"
#include "platform/math/Color.h"
#include "platform/math/Matrix4x4.h"
#include "platform/math/Ray.h"
#include "platform/math/Vector3.h"

namespace engine {

class VisibilitySystem;

class Camera : public Component {
 public:
  static constexpr int kLayerCount = 32;

  Camera();
  // A copy (Instantiate) takes every setting; it joins the pass when it is enabled.
  Camera(const Camera& other) = default;
  ~Camera() override;

  // Vertical, in degrees.
  float fieldOfView = 60.0f;
  float nearClipPlane = 0.3f;
  float farClipPlane = 1000.0f;
  // Width over height; the window keeps it and the pixel size in step with its size.
  float aspect = 16.0f / 9.0f;
  int pixelWidth = 1280;
  int pixelHeight = 720;
  // Drawing order: cameras with a lower depth draw first.
  float depth = 0.0f;
  Color backgroundColor{0.19f, 0.30f, 0.47f, 1.0f};
  // World units per layer; 0 (or below) leaves the layer to the far plane.
  std::array<float, kLayerCount> layerCullDistances{};
  // World metres added to the camera's position where it is drawn, and nowhere else: a shake
  // moves the picture only. The transform, the visibility pass, the screen-point conversions and
  // every game rule keep reading the unshaken pose.
  Vector3 presentationOffset;
  // What the picture is about (the orca): renderers marked isSeeThroughWhenInTheWay whose box
  // stands between the camera and this point are drawn see-through, so nothing hides it. Only
  // drawing reads it; null for none.
  Ref<Transform> presentationFocus;

  static Camera* main();
  // Enabled cameras on active objects, in the order they were enabled.
  static std::vector<Camera*> allCameras();

  // False when the settings describe no view volume (near plane not above 0, far plane not
  // beyond it, field of view outside (0, 180) degrees, aspect not above 0); such a camera sees
  // nothing, and the visibility pass says so once in the log.
  bool hasUsableView() const;
  void RemapReferences(const CloneMap& map) override;

  // World to view space (OpenGL convention: the camera looks down -z there).
  Matrix4x4 worldToCameraMatrix() const;
  Matrix4x4 projectionMatrix() const;
  Matrix4x4 viewProjectionMatrix() const { return projectionMatrix() * worldToCameraMatrix(); }
  // The pose the picture is drawn from: the transform's position plus presentationOffset. Only
  // the drawing back end reads these.
  Vector3 drawnPosition() const;
  Matrix4x4 drawnViewProjectionMatrix() const;

  // x, y in pixels; z is the distance in front of the camera along its forward (negative
  // behind it, where x and y are mirrored).
  Vector3 WorldToScreenPoint(Vector3 position) const;
  // Like WorldToScreenPoint with x, y in [0, 1] across the view.
  Vector3 WorldToViewportPoint(Vector3 position) const;
  // The point at screenPoint.z world units in front of the camera (along its forward) that
  // shows at pixel (x, y): the inverse of WorldToScreenPoint.
  Vector3 ScreenToWorldPoint(Vector3 screenPoint) const;
  // From the near plane through the screen point (z is ignored).
  Ray ScreenPointToRay(Vector3 screenPoint) const;
  Ray ViewportPointToRay(Vector3 viewportPoint) const;

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class VisibilitySystem;

  // World offset from the camera to the point of the viewport one unit ahead.
  Vector3 ViewportOffset(Vector3 viewportPoint) const;
  Vector3 ScreenToViewport(Vector3 screenPoint) const;

  VisibilitySystem* system_ = nullptr;
  bool hasReportedUnusableView_ = false;
};

}  // namespace engine
