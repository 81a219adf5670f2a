/*
 * Works out which renderers at least one usable camera can see and tells their objects when that
 * answer changes. A pass turns the cameras into views, refreshes the packed entries that are out
 * of date, tests each entry against the views, and raises the collected events last. renderers_,
 * entries_ and meshChecks_ run in parallel and are joined by index, so adding and removing must
 * change all three together and keep each renderer's slot_ equal to its index.
 */
#include "platform/rendering/VisibilitySystem.h"

#include <algorithm>
#include <string>

#include "platform/core/ChangeStamps.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Transform.h"
#include "platform/rendering/Camera.h"
#include "platform/rendering/Mesh.h"
#include "platform/rendering/Renderer.h"

namespace engine {

void VisibilitySystem::AfterLateUpdate() { UpdateVisibility(); }

void VisibilitySystem::OnSceneUnloaded() { skybox_.reset(); }

void VisibilitySystem::UpdateVisibility() {
  views_.clear();
  for (Camera* camera : cameras_) {
    // A skipped camera adds no view, so with no usable camera at all every renderer turns
    // invisible in this pass.
    if (!camera->hasUsableView()) {
      ReportUnusableView(*camera);
      continue;
    }
    // Arms the report again, so a camera that recovers and later breaks is logged a second time.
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
  const ChangeStamps& stamps = Engine::Current().changeStamps();
  for (size_t i = 0; i < entries_.size(); ++i) {
    Entry& entry = entries_[i];
    if (!IsEntryCurrent(i, stamps)) ReadEntry(i, stamps);
    const bool isVisible = ShouldBeVisible(entry);
    // entry.isVisible still holds the last pass's answer, because ReadEntry leaves it alone;
    // reading an entry again therefore raises no event by itself.
    if (isVisible == entry.isVisible) continue;
    entry.isVisible = isVisible;
    renderers_[i]->isVisible_ = isVisible;
    // Held as a Ref because a handler run for an earlier change may destroy a renderer that is
    // still waiting in this list.
    changes_.push_back({Ref<Renderer>(renderers_[i]), isVisible});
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

bool VisibilitySystem::IsEntryCurrent(size_t index, const ChangeStamps& stamps) const {
  const Entry& entry = entries_[index];
  // An unmoved stamp is taken as proof that layer, pose and candidacy are unchanged, so whatever
  // changes one of them has to move the stamp or the old entry stays in use.
  if (!entry.isCurrent || stamps.stamp(entry.stampSlot) != entry.stamp) return false;
  // A renderer that is no candidate is never tested, so its mesh need not be looked at.
  if (!entry.isCandidate || !entry.hasMeshCheck) return true;
  // The mesh is a plain field of the renderer and a mesh's box changes with its vertices, so
  // these are the two things read from outside the system every pass.
  const MeshCheck& check = meshChecks_[index];
  const Mesh* mesh = check.field->get();
  return mesh == check.mesh && (mesh == nullptr || IsSameBoxExactly(mesh->bounds(), check.bounds));
}

void VisibilitySystem::ReadEntry(size_t index, const ChangeStamps& stamps) {
  const Renderer& renderer = *renderers_[index];
  Entry& entry = entries_[index];
  const GameObject* object = renderer.gameObject();
  // Cleared first, so that the early return for a renderer without an object leaves the entry to
  // be read again next pass.
  entry.isCurrent = false;
  entry.isCandidate =
      object != nullptr && renderer.isActiveAndEnabled() && !object->isMarkedForDestroy();
  if (object == nullptr) return;
  entry.stampSlot = object->transform()->changeStampSlot();
  if (entry.stampSlot >= 0) entry.stamp = stamps.stamp(entry.stampSlot);
  entry.layer = static_cast<uint8_t>(object->layer());
  entry.hasMeshCheck = renderer.hasPoseKeyedBounds();
  if (entry.hasMeshCheck) {
    MeshCheck& check = meshChecks_[index];
    check.field = &renderer.drawnMesh();
    check.mesh = check.field->get();
    check.bounds = check.mesh ? check.mesh->bounds() : Bounds{};
  }
  // The box of a renderer that is no candidate keeps its old value, which ShouldBeVisible never
  // reaches.
  if (entry.isCandidate) entry.bounds = renderer.bounds();
  // Other boxes may move with anything, so such a renderer is read again every pass.
  entry.isCurrent = entry.stampSlot >= 0 && (!entry.isCandidate || entry.hasMeshCheck);
}

bool VisibilitySystem::ShouldBeVisible(const Entry& entry) const {
  if (!entry.isCandidate) return false;
  for (const CameraView& view : views_) {
    const float sqrCull = view.sqrCullDistances[entry.layer];
    // Both sides are squared, which saves a root: a cull distance of 50 is stored as 2500, so a
    // box at squared distance 3600 is skipped. Only this camera is ruled out; another may still
    // see the box.
    if (sqrCull > 0.0f && entry.bounds.SqrDistance(view.position) > sqrCull) continue;
    if (view.frustum.Intersects(entry.bounds)) return true;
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
  // The new entry starts as neither current nor visible, so the next pass reads it, and being seen
  // then counts as a change.
  entries_.emplace_back();
  meshChecks_.emplace_back();
}

void VisibilitySystem::RemoveRenderer(Renderer* renderer) {
  const int slot = renderer->slot_;
  // A renderer that was already removed has slot -1 and stops here, so removing twice does no
  // harm.
  if (slot < 0 || slot >= rendererCount() || renderers_[static_cast<size_t>(slot)] != renderer) {
    return;
  }
  // The last renderer fills the gap, which avoids shifting the arrays: removing slot 1 of 4 moves
  // slot 3 into 1.
  Renderer* last = renderers_.back();
  renderers_[static_cast<size_t>(slot)] = last;
  entries_[static_cast<size_t>(slot)] = entries_.back();
  meshChecks_[static_cast<size_t>(slot)] = meshChecks_.back();
  last->slot_ = slot;
  renderers_.pop_back();
  entries_.pop_back();
  meshChecks_.pop_back();
  // Has to come after last->slot_ is set, because the removed renderer may itself be the last one.
  renderer->slot_ = -1;
}

}  // namespace engine
