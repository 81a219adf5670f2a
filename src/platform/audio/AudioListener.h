#pragma once
// The ears of the scene, usually on the main camera: sources attenuate by their distance to the
// active and enabled listener. With several, the one enabled last hears; with none, sources play
// at their own volume.
#include "platform/core/Component.h"

namespace engine {

class AudioListener : public Component {
 protected:
  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace engine
