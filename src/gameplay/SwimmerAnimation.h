#pragma once
// Animation by clip for every swimmer, the orca, its family and the creatures: the list of a
// model's clip names that animation numbers index, the cross-fade to a clip and the clip's
// length. Stateless; each swimmer keeps its own list and says how it plays.
#include <string>
#include <vector>

namespace engine {
class Animation;
}  // namespace engine

namespace brine {

class SwimmerAnimation {
 public:
  // Seconds a cross-fade takes.
  static constexpr float kFade = 0.3f;

  // How a cross-fade treats a clip that is already playing.
  enum class Replay {
    // Fades to it anew (the orca and the creatures: a new state shows its clip from the start).
    kRestart,
    // Leaves it running (family members ask for their clip on every physics step).
    kKeepGoing,
  };

  // names becomes the animation's clip names in its enumeration order (empty without one).
  static void CollectClipNames(const engine::Animation* animation, std::vector<std::string>* names);
  // The name at index, or null outside the list.
  static const std::string* ClipAt(const std::vector<std::string>& names, int index);
  // Cross-fades to clipName when the animation holds it; its length in seconds at speed 1, or 0
  // when there is no such clip (or no animation).
  static float CrossFade(engine::Animation* animation, const std::string& clipName, Replay replay);
  // The clip's length in seconds at speed 1; 0 without such a clip.
  static float ClipLength(const engine::Animation* animation, const std::string& clipName);
};

}  // namespace brine
