#pragma once
// An RGBA image in memory: 8 bits per channel, rows stored top row first. The renderer uploads
// it and re-uploads when revision() changes; headless runs only keep the pixels.
// LoadImage replaces size and pixels with a decoded PNG of at most PngDecoder::kMaxDimension
// either way (PNG only, checked as PngDecoder says); anything else leaves the texture exactly as
// it was and is reported in the log. It decodes on the calling thread: game code loads images
// through ImageLoader, which decodes on a worker.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/image/PngDecoder.h"

namespace engine {

struct Color32 {
  uint8_t r = 0, g = 0, b = 0, a = 0;
  bool operator==(const Color32&) const = default;
};

class Texture2D {
 public:
  // Transparent black pixels; negative sizes are taken as 0.
  Texture2D(int width = 0, int height = 0);

  int width() const { return width_; }
  int height() const { return height_; }
  // width * height * 4 bytes.
  const std::vector<uint8_t>& pixels() const { return pixels_; }
  // Bumped by every change of size or pixels.
  uint64_t revision() const { return revision_; }

  // Outside the image: reads transparent black, writes nothing.
  Color32 GetPixel(int x, int y) const;
  void SetPixel(int x, int y, Color32 color);
  // Replaces the pixels; false (texture unchanged) when rgba does not hold width*height*4 bytes.
  bool SetPixels(int width, int height, const std::vector<uint8_t>& rgba);
  void Resize(int width, int height);

  // *error (when given) says why it failed.
  bool LoadImage(const uint8_t* data, std::size_t size, std::string* error = nullptr);
  bool LoadImage(const std::vector<uint8_t>& data, std::string* error = nullptr) {
    return LoadImage(data.data(), data.size(), error);
  }
  // Takes an image decoded elsewhere (ImageLoader's workers).
  void TakeImage(PngDecoder::Image&& image);
  // PNG bytes of the image; empty for an empty texture.
  std::vector<uint8_t> EncodeToPNG() const;

 private:
  int width_ = 0;
  int height_ = 0;
  std::vector<uint8_t> pixels_;
  uint64_t revision_ = 0;
};

}  // namespace engine
