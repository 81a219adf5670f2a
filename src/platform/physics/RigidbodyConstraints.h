#pragma once
// Axes along or about which the physics may not move a body. Code may still move and turn it.
#include <cstdint>

namespace engine {

enum class RigidbodyConstraints : uint32_t {
  kNone = 0,
  kFreezePositionX = 1u << 1,
  kFreezePositionY = 1u << 2,
  kFreezePositionZ = 1u << 3,
  kFreezeRotationX = 1u << 4,
  kFreezeRotationY = 1u << 5,
  kFreezeRotationZ = 1u << 6,
  kFreezePosition = (1u << 1) | (1u << 2) | (1u << 3),
  kFreezeRotation = (1u << 4) | (1u << 5) | (1u << 6),
  kFreezeAll = kFreezePosition | kFreezeRotation,
};

constexpr RigidbodyConstraints operator|(RigidbodyConstraints a, RigidbodyConstraints b) {
  return static_cast<RigidbodyConstraints>(static_cast<uint32_t>(a) | static_cast<uint32_t>(b));
}
constexpr RigidbodyConstraints operator&(RigidbodyConstraints a, RigidbodyConstraints b) {
  return static_cast<RigidbodyConstraints>(static_cast<uint32_t>(a) & static_cast<uint32_t>(b));
}
// True when every flag of mask is set in flags.
constexpr bool HasAll(RigidbodyConstraints flags, RigidbodyConstraints mask) {
  return (flags & mask) == mask;
}

}  // namespace engine
