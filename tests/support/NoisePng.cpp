#include "support/NoisePng.h"

#include "platform/image/Texture2D.h"

namespace engine_test {

std::vector<uint8_t> NoisePng(int size, uint32_t seed) {
  std::vector<uint8_t> rgba(static_cast<size_t>(size) * size * 4);
  // xorshift never leaves 0.
  uint32_t state = (seed ^ 0x9e3779b9u) != 0 ? seed ^ 0x9e3779b9u : 1u;
  for (uint8_t& byte : rgba) {
    // xorshift32: the same bytes for the same seed on every machine.
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    byte = static_cast<uint8_t>(state >> 24);
  }
  engine::Texture2D texture;
  texture.SetPixels(size, size, rgba);
  return texture.EncodeToPNG();
}

}  // namespace engine_test
