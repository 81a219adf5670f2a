#pragma once
// The channels a procedural clip drives. The renderer deforms a low-poly model with them: bends
// and rolls the body, beats the tail, opens the jaw, flaps the fins, moves the body up and down.
// Values are unitless (about -1..1, 0 is the rest pose) except where noted; the renderer scales
// them per model.
#include <array>
#include <cstddef>

namespace engine {

enum class PoseChannel {
  kBodyBend,
  kBodyPitch,
  kBodyRoll,
  kTailBeat,
  kJawOpen,
  kFinFlap,
  // Metres up (positive) or down along the model's up axis.
  kHeave,
  kCount
};

constexpr size_t kPoseChannelCount = static_cast<size_t>(PoseChannel::kCount);

struct PoseValues {
  std::array<float, kPoseChannelCount> values{};

  float& operator[](PoseChannel channel) { return values[static_cast<size_t>(channel)]; }
  float operator[](PoseChannel channel) const { return values[static_cast<size_t>(channel)]; }
};

}  // namespace engine
