#include "scenes/CameraCullingSetup.h"

#include "enemies/CameraCulling.h"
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
  auto* culling = camera->AddComponent<CameraCulling>();
  culling->closeDistance = kCloseDistance;
  culling->middleDistance = kMiddleDistance;
  culling->farDistance = kFarDistance;
  culling->backgroundDistance = kBackgroundDistance;
  // Inside a scene builder the component's own start writes the table after these are set;
  // written now too, for a camera rigged while the scene already runs.
  culling->UpdateCulling();
}

}  // namespace brine
