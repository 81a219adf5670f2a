#include "platform/rendering/gl/GlScreenshot.h"

#include "platform/rendering/gl/GlApi.h"
#include <stb_image_write.h>

#include "platform/core/Log.h"

namespace engine {

namespace {

std::vector<std::uint8_t> ReadBack(int width, int height, GLenum format, size_t channels) {
  if (width < 1 || height < 1) return {};
  std::vector<std::uint8_t> pixels(static_cast<size_t>(width) * static_cast<size_t>(height) *
                                   channels);
  // Rows of any width must come back unpadded.
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadBuffer(GL_BACK);
  glReadPixels(0, 0, width, height, format, GL_UNSIGNED_BYTE, pixels.data());
  return pixels;
}

}  // namespace

std::vector<std::uint8_t> GlScreenshot::ReadBackBuffer(int width, int height) {
  return ReadBack(width, height, GL_RGBA, 4);
}

bool GlScreenshot::WritePng(const std::string& path, int width, int height) {
  // Without alpha: a frame is opaque, and the encoder's copies are a quarter smaller (a 1280 x
  // 720 shot is drawn at the end of a run, when the program is at its largest).
  std::vector<std::uint8_t> pixels = ReadBack(width, height, GL_RGB, 3);
  if (pixels.empty()) {
    Log::Error("Screenshot: nothing to save, the window is " + std::to_string(width) + " x " +
               std::to_string(height));
    return false;
  }
  // GL rows run bottom-up, PNG rows top-down.
  stbi_flip_vertically_on_write(1);
  int isWritten = stbi_write_png(path.c_str(), width, height, 3, pixels.data(), width * 3);
  stbi_flip_vertically_on_write(0);
  if (isWritten == 0) {
    Log::Error("Screenshot: could not write '" + path + "'");
    return false;
  }
  return true;
}

}  // namespace engine
