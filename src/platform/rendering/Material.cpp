/*
 * Stores a material's pixel texture and raises its version on every accepted change, so that a
 * holder of an uploaded copy can tell it is out of date.
 */
#include "platform/rendering/Material.h"

#include "platform/core/Log.h"

namespace engine {

bool Material::SetPixels(int width, int height, std::vector<std::uint8_t> rgba) {
  const bool hasSize = width > 0 && height > 0;
  // Widened before multiplying, so large sizes do not overflow int; 2x2 needs 16 bytes.
  const auto expected = hasSize ? static_cast<size_t>(width) * static_cast<size_t>(height) * 4 : 0;
  if (!hasSize || rgba.size() != expected) {
    Log::Write("Material '" + name + "': texture of " + std::to_string(width) + "x" +
               std::to_string(height) + " needs " + std::to_string(expected) + " RGBA bytes, got " +
               std::to_string(rgba.size()) + "; texture unchanged");
    return false;
  }
  textureWidth_ = width;
  textureHeight_ = height;
  pixels_ = std::move(rgba);
  ++pixelsVersion_;
  return true;
}

void Material::ClearPixels() {
  textureWidth_ = 0;
  textureHeight_ = 0;
  pixels_.clear();
  // Clearing counts as a change even when there were no pixels.
  ++pixelsVersion_;
}

}  // namespace engine
