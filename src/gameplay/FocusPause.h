#pragma once
// Pauses a run in progress when the application loses focus or goes to the background (a phone
// call, another window, a minimised or hidden window), the way the pause button does, so stamina
// does not drain while nobody is looking; the pause panel is there when the player comes back
// and the run resumes only from it. Listens to the engine's "OnApplicationPause".
#include "platform/core/Component.h"

namespace brine {

class FocusPause : public engine::Component {
 public:
  FocusPause();

  void OnApplicationPause(bool paused);
};

}  // namespace brine
