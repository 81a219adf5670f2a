#include "scenes/CameraCullingSetup.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/rendering/Camera.h"

namespace brine {

void CameraCullingSetup::Attach(engine::GameObject* camera) {
  auto* view = camera->GetComponent<engine::Camera>();
  if (view == nullptr) {
    engine::Log::Write("CameraCullingSetup - '" + camera->name() + "' has no camera to cull for");
    return;
  }
  // WIRING PENDING (enemies/CameraCulling): until the CameraCulling component lands, the table
  // it would write at creation is written here; then this becomes AddComponent<CameraCulling>()
  // with these four distances as its closeDistance, middleDistance, farDistance and
  // backgroundDistance.
  view->layerCullDistances.fill(0.0f);
  view->layerCullDistances[20] = kCloseDistance;
  view->layerCullDistances[21] = kMiddleDistance;
  view->layerCullDistances[22] = kFarDistance;
  view->layerCullDistances[23] = kBackgroundDistance;
}

}  // namespace brine
