#pragma once
// Writes a PNG file a row at a time, so saving a large frame never holds the whole image, its
// filtered copy and its compressed copy at once: only the current and previous rows and the
// compressor's window are kept. Rows are filtered as they come (for each row the filter whose
// bytes sum smallest) and compressed into the file as they fill the output buffer.
// Contract:
// - The file is written under a temporary name beside the path and takes the path's name only
//   when Finish succeeds, so a failed or abandoned write leaves whatever was there intact.
// - Open, then exactly height rows of width * channels bytes, top row first, then Finish.
//   Each step answers false once anything has failed (a size that is no image, a file that
//   cannot be made, a refused write, a row too many or too few); error() says what. The
//   writer logs nothing itself: its caller knows what the file was for.
// - Not copyable; an unfinished writer removes its temporary file when it ends.
#include <cstdint>
#include <memory>
#include <string>

namespace engine {

class PngStreamWriter {
 public:
  PngStreamWriter();
  ~PngStreamWriter();
  PngStreamWriter(const PngStreamWriter&) = delete;
  PngStreamWriter& operator=(const PngStreamWriter&) = delete;

  // channels is 3 (RGB) or 4 (RGBA). False for a size below 1, other channel counts, or a file
  // that cannot be created.
  bool Open(const std::string& path, int width, int height, int channels);
  // One row of width * channels bytes. False once anything has failed.
  bool WriteRow(const uint8_t* row);
  // Ends the file and gives it its name. False unless every row was written.
  bool Finish();
  // Why the last step failed; empty while all went well.
  const std::string& error() const;

 private:
  struct State;
  std::unique_ptr<State> state_;
};

}  // namespace engine
