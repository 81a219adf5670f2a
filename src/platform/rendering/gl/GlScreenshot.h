#pragma once
// Reads back what was drawn into the current GL context's back buffer. Call it after drawing and
// before the window swaps: after a swap the back buffer's contents are undefined.
#include <cstdint>
#include <string>
#include <vector>

namespace engine {

class GlScreenshot {
 public:
  // RGBA bytes, width × height × 4, rows from the bottom up (GL order). Empty for sizes below 1.
  static std::vector<std::uint8_t> ReadBackBuffer(int width, int height);
  // The back buffer as an RGB PNG, top row first, read back and encoded a strip of rows at a
  // time. False, with a log line, when it cannot be written; a file already at path stays then.
  static bool WritePng(const std::string& path, int width, int height);
};

}  // namespace engine
