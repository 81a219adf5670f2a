#include "platform/rendering/VisibilitySystem.h"

#include <algorithm>
#include <string>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Transform.h"
#include "platform/rendering/Camera.h"
#include "platform/rendering/Renderer.h"

namespace engine {

void VisibilitySystem::AfterLateUpdate() { UpdateVisibility(); }

void VisibilitySystem::OnSceneUnloaded() { skybox_.reset(); }

void VisibilitySystem::UpdateVisibility() {
  views_.clear();
  for (Camera* camera : cameras_) {
    if (!camera->hasUsableView()) {
      ReportUnusableView(*camera);
      continue;
    }
    camera->hasReportedUnusableView_ = false;
    CameraView view{
        Frustum::FromMatrix(camera->viewProjectionMatrix()), camera->transform()->position(), {}};
    for (int layer = 0; layer < Camera::kLayerCount; ++layer) {
      const float d = camera->layerCullDistances[static_cast<size_t>(layer)];
      // NaN and negative distances fall back to the far plane, like 0.
      view.sqrCullDistances[static_cast<size_t>(layer)] = d > 0.0f ? d * d : 0.0f;
    }
    views_.push_back(view);
  }

  // Decide every renderer first and raise events afterwards, so handlers that enable, move or
  // add renderers cannot change what this pass sees.
  changes_.clear();
  for (Renderer* renderer : renderers_) {
    const bool isVisible = ShouldBeVisible(*renderer);
    if (isVisible == renderer->isVisible_) continue;
    renderer->isVisible_ = isVisible;
    changes_.push_back({Ref<Renderer>(renderer), isVisible});
  }
  for (const Change& change : changes_) {
    Renderer* renderer = change.renderer.get();
    if (renderer == nullptr || renderer->gameObject() == nullptr) continue;
    GameObject* object = renderer->gameObject();
    if (object->isMarkedForDestroy()) continue;
    if (change.isVisible) {
      object->DispatchBecameVisible();
    } else {
      object->DispatchBecameInvisible();
    }
  }
  changes_.clear();
}

void VisibilitySystem::ReportUnusableView(Camera& camera) {
  if (camera.hasReportedUnusableView_) return;
  camera.hasReportedUnusableView_ = true;
  Log::Write("Camera '" + camera.name() + "' sees nothing: near " +
             std::to_string(camera.nearClipPlane) + ", far " + std::to_string(camera.farClipPlane) +
             ", field of view " + std::to_string(camera.fieldOfView) + ", aspect " +
             std::to_string(camera.aspect) +
             " (needs 0 < near < far, 0 < field of view < 180, aspect > 0)");
}

bool VisibilitySystem::ShouldBeVisible(const Renderer& renderer) const {
  const GameObject* object = renderer.gameObject();
  if (object == nullptr || !renderer.isActiveAndEnabled() || object->isMarkedForDestroy()) {
    return false;
  }
  const Bounds bounds = renderer.bounds();
  const auto layer = static_cast<size_t>(object->layer());
  for (const CameraView& view : views_) {
    const float sqrCull = view.sqrCullDistances[layer];
    if (sqrCull > 0.0f && bounds.SqrDistance(view.position) > sqrCull) continue;
    if (view.frustum.Intersects(bounds)) return true;
  }
  return false;
}

void VisibilitySystem::AddCamera(Camera* camera) {
  if (std::find(cameras_.begin(), cameras_.end(), camera) == cameras_.end()) {
    cameras_.push_back(camera);
  }
}

void VisibilitySystem::RemoveCamera(Camera* camera) { std::erase(cameras_, camera); }

void VisibilitySystem::AddRenderer(Renderer* renderer) {
  renderer->slot_ = static_cast<int>(renderers_.size());
  renderers_.push_back(renderer);
}

void VisibilitySystem::RemoveRenderer(Renderer* renderer) {
  const int slot = renderer->slot_;
  if (slot < 0 || slot >= rendererCount() || renderers_[static_cast<size_t>(slot)] != renderer) {
    return;
  }
  Renderer* last = renderers_.back();
  renderers_[static_cast<size_t>(slot)] = last;
  last->slot_ = slot;
  renderers_.pop_back();
  renderer->slot_ = -1;
}

}  // namespace engine
