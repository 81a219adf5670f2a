#pragma once
// What a desktop player needs to know that a phone player's thumbs find by themselves: the key of
// each gameplay button, in a small caption beside it, and a line of the controls shown for the
// first seconds of a run. Phones (--platform android|iphone) see neither. The scene sets the
// captions and the hint; the hint appears when the run is first in progress and goes after
// hintSeconds of game time, and the component then stops updating.
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"

namespace brine {

class DesktopHints : public engine::Component {
 public:
  std::vector<engine::Ref<engine::GameObject>> keyCaptions;
  engine::Ref<engine::GameObject> controlsHint;
  // Seconds of game time the controls hint stays.
  float hintSeconds = 8.0f;

 protected:
  void Start() override;
  void Update() override;
  void RemapReferences(const engine::CloneMap& map) override;

 private:
  // Game time the hint appeared; negative until then.
  float shownAt_ = -1.0f;
};

}  // namespace brine
