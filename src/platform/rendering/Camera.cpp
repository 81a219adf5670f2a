/*
 * Keeps a camera on the visibility system's list while it is enabled, and converts points between
 * the world, the viewport and pixels. The static lookups read that same list, so a disabled camera
 * is found by neither. Pixel conversions go through the viewport's 0 to 1 range first, and the way
 * back to the world rests on ViewportOffset, which both the rays and ScreenToWorldPoint scale by a
 * distance.
 */
#include "platform/rendering/Camera.h"

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/math/Mathf.h"
#include "platform/rendering/VisibilitySystem.h"

namespace engine {

// Needs a current engine, unlike main() and allCameras(), which also answer without one. The
// pointer is kept, so enabling, disabling and destruction need no further lookup.
Camera::Camera() : system_(&Engine::Current().GetSystem<VisibilitySystem>()) {}

void Camera::RemapReferences(const CloneMap& map) {
  presentationFocus = map.Remap(presentationFocus);
}

// OnDisable runs before an object is destroyed, but a camera destroyed by the engine's end
// must not stay listed either.
Camera::~Camera() { system_->RemoveCamera(this); }

Camera* Camera::main() {
  Engine* engine = Engine::TryCurrent();
  if (engine == nullptr) return nullptr;
  for (Camera* camera : engine->GetSystem<VisibilitySystem>().cameras()) {
    if (camera->CompareTag("MainCamera")) return camera;
  }
  return nullptr;
}

std::vector<Camera*> Camera::allCameras() {
  Engine* engine = Engine::TryCurrent();
  if (engine == nullptr) return {};
  return engine->GetSystem<VisibilitySystem>().cameras();
}

void Camera::OnEnable() { system_->AddCamera(this); }

void Camera::OnDisable() { system_->RemoveCamera(this); }

bool Camera::hasUsableView() const {
  // Written so that NaN settings fail every comparison and count as unusable.
  const bool hasPlanes = nearClipPlane > 0.0f && farClipPlane > nearClipPlane;
  const bool hasAngle = fieldOfView > 0.0f && fieldOfView < 180.0f;
  // An infinite far plane would pass the test against the near plane, so it is ruled out here.
  return hasPlanes && hasAngle && aspect > 0.0f && farClipPlane < Mathf::Infinity;
}

Matrix4x4 Camera::worldToCameraMatrix() const {
  return Matrix4x4::WorldToCamera(transform()->position(), transform()->rotation());
}

Vector3 Camera::drawnPosition() const { return transform()->position() + presentationOffset; }

Matrix4x4 Camera::drawnViewProjectionMatrix() const {
  return projectionMatrix() * Matrix4x4::WorldToCamera(drawnPosition(), transform()->rotation());
}

Matrix4x4 Camera::projectionMatrix() const {
  return Matrix4x4::Perspective(fieldOfView, aspect, nearClipPlane, farClipPlane);
}

Vector3 Camera::WorldToViewportPoint(Vector3 position) const {
  const Vector3 ndc = viewProjectionMatrix().MultiplyPoint(position);
  // Measured along forward instead of taken from the projected depth, so that ScreenToWorldPoint
  // can use it as its distance.
  const float ahead = Vector3::Dot(position - transform()->position(), transform()->forward());
  // Maps -1..1 to 0..1: an ndc x of -1 gives 0, 0 gives 0.5 and 1 gives 1.
  return {(ndc.x + 1.0f) * 0.5f, (ndc.y + 1.0f) * 0.5f, ahead};
}

Vector3 Camera::WorldToScreenPoint(Vector3 position) const {
  const Vector3 viewport = WorldToViewportPoint(position);
  return {viewport.x * pixelWidth, viewport.y * pixelHeight, viewport.z};
}

Vector3 Camera::ViewportOffset(Vector3 viewportPoint) const {
  // With a 90 degree view the half height one unit ahead is 1; at aspect 2, viewport (1, 0.5) then
  // becomes local (2, 0, 1).
  const float halfHeight = Mathf::Tan(fieldOfView * 0.5f * Mathf::Deg2Rad);
  // The point on the plane one unit in front of the camera, in the camera's own frame.
  const Vector3 local{(viewportPoint.x * 2.0f - 1.0f) * halfHeight * aspect,
                      (viewportPoint.y * 2.0f - 1.0f) * halfHeight, 1.0f};
  return transform()->rotation() * local;
}

Vector3 Camera::ScreenToViewport(Vector3 screenPoint) const {
  // A size of 0 or below counts as one pixel, which avoids a division by zero.
  const float width = pixelWidth > 0 ? static_cast<float>(pixelWidth) : 1.0f;
  const float height = pixelHeight > 0 ? static_cast<float>(pixelHeight) : 1.0f;
  return {screenPoint.x / width, screenPoint.y / height, screenPoint.z};
}

Ray Camera::ViewportPointToRay(Vector3 viewportPoint) const {
  const Vector3 direction = ViewportOffset(viewportPoint);
  // The offset reaches exactly one unit along forward, so scaling it by the near distance lands on
  // the near plane even at the edges of the view.
  return Ray(transform()->position() + direction * nearClipPlane, direction);
}

Ray Camera::ScreenPointToRay(Vector3 screenPoint) const {
  return ViewportPointToRay(ScreenToViewport(screenPoint));
}

Vector3 Camera::ScreenToWorldPoint(Vector3 screenPoint) const {
  return transform()->position() + ViewportOffset(ScreenToViewport(screenPoint)) * screenPoint.z;
}

}  // namespace engine
