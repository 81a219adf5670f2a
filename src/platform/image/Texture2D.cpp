/*
 * Holds an RGBA image as one block of bytes whose length is kept at width * height * 4, which is
 * why the pixel accessors check only coordinates. Every path that replaces the block checks or
 * computes that length first, then bumps the revision so that users of the pixels can notice the
 * change.
 */
#include "platform/image/Texture2D.h"

#include <stb_image_write.h>

#include <algorithm>
#include <string>
#include <utility>

#include "platform/core/Log.h"

namespace engine {

Texture2D::Texture2D(int width, int height) { Resize(width, height); }

Color32 Texture2D::GetPixel(int x, int y) const {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return {};
  // In a texture 4 wide, pixel (1, 2) starts at byte (2 * 4 + 1) * 4 = 36. The cast comes first so
  // that the product is not computed in int.
  const uint8_t* p = &pixels_[(static_cast<std::size_t>(y) * width_ + x) * 4];
  return {p[0], p[1], p[2], p[3]};
}

void Texture2D::SetPixel(int x, int y, Color32 color) {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
  uint8_t* p = &pixels_[(static_cast<std::size_t>(y) * width_ + x) * 4];
  p[0] = color.r;
  p[1] = color.g;
  p[2] = color.b;
  p[3] = color.a;
  ++revision_;
}

bool Texture2D::SetPixels(int width, int height, const std::vector<uint8_t>& rgba) {
  // Negative sizes are refused before the casts, which would turn them into huge numbers.
  if (width < 0 || height < 0 ||
      rgba.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4) {
    return false;
  }
  width_ = width;
  height_ = height;
  pixels_ = rgba;
  ++revision_;
  return true;
}

void Texture2D::Resize(int width, int height) {
  width_ = std::max(0, width);
  height_ = std::max(0, height);
  // Old pixels are not carried over, even when the size stays the same.
  pixels_.assign(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_) * 4, 0);
  ++revision_;
}

bool Texture2D::LoadImage(const uint8_t* data, std::size_t size, std::string* error) {
  // Decoding goes into a local image, so a failure cannot leave the texture half changed.
  PngDecoder::Image image;
  std::string why;
  if (!PngDecoder::Decode(data, size, &image, &why)) {
    Log::Write("Texture2D - LoadImage: " + why);
    if (error != nullptr) *error = why;
    return false;
  }
  TakeImage(std::move(image));
  return true;
}

// Takes over the pixel buffer without copying it; an image whose size and bytes disagree is
// dropped silently.
void Texture2D::TakeImage(PngDecoder::Image&& image) {
  if (image.width < 0 || image.height < 0 ||
      image.rgba.size() !=
          static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height) * 4) {
    return;
  }
  width_ = image.width;
  height_ = image.height;
  pixels_ = std::move(image.rgba);
  ++revision_;
}

namespace {

// The encoder may deliver its output in several pieces, so each is appended to the vector passed
// as context.
void AppendBytes(void* context, void* data, int size) {
  auto* out = static_cast<std::vector<uint8_t>*>(context);
  auto* bytes = static_cast<const uint8_t*>(data);
  out->insert(out->end(), bytes, bytes + size);
}

}  // namespace

std::vector<uint8_t> Texture2D::EncodeToPNG() const {
  std::vector<uint8_t> png;
  if (width_ == 0 || height_ == 0) return png;
  if (!stbi_write_png_to_func(AppendBytes, &png, width_, height_, 4, pixels_.data(), width_ * 4)) {
    Log::Write("Texture2D - EncodeToPNG failed");
    png.clear();
  }
  return png;
}

}  // namespace engine
