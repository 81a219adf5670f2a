#include "platform/rendering/gl/GlScreenshot.h"

#include "platform/rendering/gl/GlApi.h"
#include <stb_image_write.h>

#include "platform/core/Log.h"

namespace engine {

std::vector<std::uint8_t> GlScreenshot::ReadBackBuffer(int width, int height) {
  if (width < 1 || height < 1) return {};
  std::vector<std::uint8_t> pixels(static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
  // Rows of any width must come back unpadded.
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadBuffer(GL_BACK);
  glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
  return pixels;
}

bool GlScreenshot::WritePng(const std::string& path, int width, int height) {
  std::vector<std::uint8_t> pixels = ReadBackBuffer(width, height);
  if (pixels.empty()) {
    Log::Error("Screenshot: nothing to save, the window is " + std::to_string(width) + " x " +
               std::to_string(height));
    return false;
  }
  // GL rows run bottom-up, PNG rows top-down.
  stbi_flip_vertically_on_write(1);
  int isWritten = stbi_write_png(path.c_str(), width, height, 4, pixels.data(), width * 4);
  stbi_flip_vertically_on_write(0);
  if (isWritten == 0) {
    Log::Error("Screenshot: could not write '" + path + "'");
    return false;
  }
  return true;
}

}  // namespace engine
