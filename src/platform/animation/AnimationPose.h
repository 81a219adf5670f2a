#pragma once
// What the renderer reads from an Animation each frame: the clips that contribute, with their
// times and effective weights, and the channels blended from them. Effective weights of all
// entries sum to at most 1; the rest is the rest pose.
#include <string>
#include <vector>

#include "platform/animation/PoseValues.h"

namespace engine {

struct AnimationPose {
  struct Entry {
    std::string name;
    // Seconds into the clip and the phase in [0, 1] its curves were read at.
    float time = 0.0f;
    float phase = 0.0f;
    float weight = 0.0f;
  };

  std::vector<Entry> clips;
  PoseValues channels;
};

}  // namespace engine
