#pragma once
// A figure behind the menu that loops through its animations forever: it cross-fades to
// animNames[index], waits animLengths[index] seconds of game time (the clip's own length where
// that is -1), then SwitchAnimation moves index on, back to 0 after the last name.
// Bad scene values (no names, unknown clips, a missing animation player) stop the loop with a log
// line instead of spinning every frame.
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace engine {
class Animation;
}  // namespace engine

namespace brine {

class MainModel : public engine::Component {
 public:
  // The names its methods are scheduled and sent by.
  static constexpr const char* kSwitchAnimation = "SwitchAnimation";

  // The animLengths value that means "the clip's own length".
  static constexpr float kClipLength = -1.0f;
  // Seconds of game time of each cross-fade.
  static constexpr float kCrossFadeSeconds = 0.3f;

  MainModel();

  std::vector<std::string> animNames;
  // Seconds, one per name.
  std::vector<float> animLengths;
  // Taken from this object (or its children) at start when the scene leaves it unset.
  engine::Ref<engine::Animation> anim;
  int index = 0;

  void SwitchAnimation();

 protected:
  void Start() override;
  void RemapReferences(const engine::CloneMap& map) override;

 private:
  void Play();
  // Seconds to stay on animNames[index]; negative when the loop cannot go on.
  float WaitFor(const std::string& name) const;
};

}  // namespace brine
