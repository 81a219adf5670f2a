#include "platform/rendering/gl/GlScreenshot.h"

#include "platform/rendering/gl/GlApi.h"

#include <algorithm>

#include "platform/core/Log.h"
#include "platform/image/PngStreamWriter.h"

namespace engine {

namespace {

// Rows read back at once when saving: 32 rows of a 4K frame are a third of a megabyte.
constexpr int kStripRows = 32;

// Rows of any width must come back unpadded, from the frame just drawn.
void PrepareReadBack() {
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadBuffer(GL_BACK);
}

// GL rows run bottom-up, PNG rows top-down: strips are read from the top, each row last first.
void WriteRows(PngStreamWriter& png, int width, int height) {
  const size_t rowBytes = static_cast<size_t>(width) * 3;
  std::vector<std::uint8_t> strip(rowBytes * kStripRows);
  PrepareReadBack();
  for (int top = height; top > 0; top -= kStripRows) {
    const int rows = std::min(kStripRows, top);
    glReadPixels(0, top - rows, width, rows, GL_RGB, GL_UNSIGNED_BYTE, strip.data());
    for (int row = rows - 1; row >= 0; --row) {
      if (!png.WriteRow(strip.data() + static_cast<size_t>(row) * rowBytes)) return;
    }
  }
}

}  // namespace

std::vector<std::uint8_t> GlScreenshot::ReadBackBuffer(int width, int height) {
  if (width < 1 || height < 1) return {};
  std::vector<std::uint8_t> pixels(static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
  PrepareReadBack();
  glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
  return pixels;
}

bool GlScreenshot::WritePng(const std::string& path, int width, int height) {
  if (width < 1 || height < 1) {
    Log::Error("Screenshot: nothing to save, the window is " + std::to_string(width) + " x " +
               std::to_string(height));
    return false;
  }
  // Without alpha (a frame is opaque) and a strip of rows at a time: a 1280 x 720 shot is taken
  // at the end of a run, when the program is at its largest, and whole-image copies would add
  // megabytes to its peak.
  PngStreamWriter png;
  if (png.Open(path, width, height, 3)) WriteRows(png, width, height);
  if (png.Finish()) return true;
  Log::Error("Screenshot: could not write '" + path + "': " + png.error());
  return false;
}

}  // namespace engine
