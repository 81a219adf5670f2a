#pragma once
// Desktop keys and gamepad buttons for the gameplay screen's buttons, so a run can be played
// without pointing at them: Space or the pad's south button bites, H or west calls the family,
// C or north switches the view, P or Start pauses and resumes. Escape (and the pad's Back
// button, its counterpart) leaves for the menu as the run controller already does for Escape.
// Every key goes through the same GameplayClickHandler operation the on-screen button calls,
// so the run's rules about when each one acts stay in one place. Needs a GameplayClickHandler
// on the same object; without one it logs once and does nothing.
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace brine {

class GameplayClickHandler;

class GameplayKeys : public engine::Component {
 public:
  void Start() override;
  void Update() override;

 private:
  void TogglePause();

  engine::Ref<GameplayClickHandler> handler_;
};

}  // namespace brine
