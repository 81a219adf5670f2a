#pragma once
// PNG bytes to RGBA pixels, for images that come from outside the program (downloaded and cached
// icons). Touches no engine state, so any thread may call it.
// Before stb sees the bytes, the decoder checks what a hostile or damaged file could abuse:
// the PNG signature (no other format is read, whatever stb knows), the length of every chunk
// against the end of the data, an image header first and an IEND chunk at the end, a size of at
// most maxDimension either way, and that the image data inflates to no more than the image
// needs. Memory thus stays near the size of the image, whatever the bytes claim.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace engine {

class PngDecoder {
 public:
  // Largest width or height accepted by default: icons.
  static constexpr int kMaxDimension = 512;
  // Larger files are refused unread; a 512 x 512 image needs far less.
  static constexpr std::size_t kMaxBytes = 4u * 1024u * 1024u;

  struct Image {
    int width = 0;
    int height = 0;
    // width * height * 4 bytes, top row first.
    std::vector<uint8_t> rgba;
  };

  // False, with the reason in *error and *image untouched, for anything but a sound PNG of at
  // most maxDimension x maxDimension pixels.
  static bool Decode(const uint8_t* data, std::size_t size, Image* image, std::string* error,
                     int maxDimension = kMaxDimension);
};

}  // namespace engine
