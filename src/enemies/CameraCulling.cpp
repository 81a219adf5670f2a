#include "enemies/CameraCulling.h"

#include "platform/core/Assert.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/rendering/Camera.h"

namespace brine {

void CameraCulling::UpdateCulling() {
  auto* view = GetComponent<engine::Camera>();
  // Put on a camera's object by the scene: without one it is a builder's slip.
  if (!BRINE_ASSERT(view, "CameraCulling - '" + name() + "' has no camera to cull for")) return;
  view->layerCullDistances.fill(0.0f);
  view->layerCullDistances[kCloseLayer] = closeDistance;
  view->layerCullDistances[kMiddleLayer] = middleDistance;
  view->layerCullDistances[kFarLayer] = farDistance;
  view->layerCullDistances[kBackgroundLayer] = backgroundDistance;
}

}  // namespace brine
