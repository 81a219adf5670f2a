#include "enemies/CameraCulling.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/rendering/Camera.h"

namespace brine {

void CameraCulling::UpdateCulling() {
  auto* view = GetComponent<engine::Camera>();
  if (!view) {
    engine::Log::Write("CameraCulling - '" + name() + "' has no camera to cull for");
    return;
  }
  view->layerCullDistances.fill(0.0f);
  view->layerCullDistances[kCloseLayer] = closeDistance;
  view->layerCullDistances[kMiddleLayer] = middleDistance;
  view->layerCullDistances[kFarLayer] = farDistance;
  view->layerCullDistances[kBackgroundLayer] = backgroundDistance;
}

}  // namespace brine
