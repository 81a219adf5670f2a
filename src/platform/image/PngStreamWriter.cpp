/*
 * Encodes pixel rows into a PNG file without ever holding the image. Each row is filtered in every
 * supported way, the cheapest result goes through zlib, and compressed bytes leave as data chunks
 * whenever the output buffer fills. Everything lives in one State, which Open replaces, WriteRow
 * feeds and Finish closes, in that order. Failures deep in the chain are recorded in State rather
 * than returned, and the public steps pick them up there. Output gathers in a temporary file that
 * is renamed at the end or removed along with the State.
 */
#include "platform/image/PngStreamWriter.h"

#include <zlib.h>

#include <cstdio>
#include <cstdlib>
#include <vector>

namespace engine {

namespace {

constexpr uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
// Compressed bytes gathered before they go out as one data chunk.
constexpr size_t kChunkBytes = 64 * 1024;
constexpr int kFilterCount = 5;

// PNG stores its integers high byte first whatever the machine's own order: 1920 (0x780) becomes
// 00 00 07 80.
void PutBigEndian(uint8_t* out, uint32_t value) {
  out[0] = static_cast<uint8_t>(value >> 24);
  out[1] = static_cast<uint8_t>(value >> 16);
  out[2] = static_cast<uint8_t>(value >> 8);
  out[3] = static_cast<uint8_t>(value);
}

// Picks whichever neighbour lies nearest to left + up - upLeft. With 10, 20 and 15 the estimate is
// 15, so upLeft wins at distance 0. Ties go to left, then up; a decoder repeats the same choice,
// so the order of the tests must stay.
uint8_t Paeth(int left, int up, int upLeft) {
  const int estimate = left + up - upLeft;
  const int toLeft = std::abs(estimate - left);
  const int toUp = std::abs(estimate - up);
  const int toUpLeft = std::abs(estimate - upLeft);
  if (toLeft <= toUp && toLeft <= toUpLeft) return static_cast<uint8_t>(left);
  return static_cast<uint8_t>(toUp <= toUpLeft ? up : upLeft);
}

// The row filtered one way into out (filter byte first); returns how far from zero its bytes
// are, the usual guess at which filter compresses best.
long FilterRow(int filter, const uint8_t* row, const uint8_t* previous, size_t bytes, int stride,
               uint8_t* out) {
  out[0] = static_cast<uint8_t>(filter);
  long cost = 0;
  for (size_t i = 0; i < bytes; ++i) {
    // The left neighbour is one whole pixel back, so red is predicted from red; the first pixel of
    // a row has none and counts it as 0.
    const int left = i >= static_cast<size_t>(stride) ? row[i - stride] : 0;
    const int up = previous[i];
    const int upLeft = i >= static_cast<size_t>(stride) ? previous[i - stride] : 0;
    int predicted = 0;
    if (filter == 1) predicted = left;
    if (filter == 2) predicted = up;
    if (filter == 3) predicted = (left + up) / 2;
    if (filter == 4) predicted = Paeth(left, up, upLeft);
    // The difference wraps modulo 256, which a decoder undoes by adding modulo 256: 5 predicted as
    // 10 is stored as 251.
    const auto value = static_cast<uint8_t>(row[i] - predicted);
    out[i + 1] = value;
    // Read as signed, 251 is -5 and costs 5, so a small step down is as cheap as a small step up.
    cost += std::abs(static_cast<int>(static_cast<int8_t>(value)));
  }
  return cost;
}

}  // namespace

// Must stay at one address while the compressor is open, because zlib keeps a pointer back to its
// z_stream; the unique_ptr that owns it sees to that.
struct PngStreamWriter::State {
  std::string path;
  std::string temporaryPath;
  std::FILE* file = nullptr;
  z_stream zip{};
  bool isZipOpen = false;
  bool hasFailed = false;
  std::string error;
  int height = 0;
  int stride = 0;
  int rowsWritten = 0;
  size_t rowBytes = 0;
  std::vector<uint8_t> previous;
  std::vector<uint8_t> best;
  std::vector<uint8_t> candidate;
  std::vector<uint8_t> compressed;

  ~State() {
    if (isZipOpen) deflateEnd(&zip);
    // Finish clears file once it has closed it, so a file still open here belongs to an unfinished
    // image and is deleted.
    if (file != nullptr) {
      std::fclose(file);
      std::remove(temporaryPath.c_str());
    }
  }

  // Keeps the first reason, since later failures tend to follow from it, and returns false so that
  // callers can return the call itself.
  bool Fail(const std::string& why) {
    if (!hasFailed) error = why;
    hasFailed = true;
    return false;
  }

  void WriteChunk(const char* type, const uint8_t* data, size_t size) {
    uint8_t head[8];
    PutBigEndian(head, static_cast<uint32_t>(size));
    for (int i = 0; i < 4; ++i) head[4 + i] = static_cast<uint8_t>(type[i]);
    // The checksum covers the type and the data but not the length before them.
    uLong crc = crc32(0L, head + 4, 4);
    // An empty chunk skips this call: given a null pointer, crc32 answers its starting value and
    // the checksum of the type would be lost.
    if (size > 0) crc = crc32(crc, data, static_cast<uInt>(size));
    uint8_t tail[4];
    PutBigEndian(tail, static_cast<uint32_t>(crc));
    bool isWritten = std::fwrite(head, 1, sizeof head, file) == sizeof head;
    if (size > 0) isWritten = isWritten && std::fwrite(data, 1, size, file) == size;
    isWritten = isWritten && std::fwrite(tail, 1, sizeof tail, file) == sizeof tail;
    if (!isWritten) Fail("the disk refused the bytes");
  }

  // Runs the compressor over what it was given, sending each full buffer out as a data chunk;
  // with Z_FINISH, until the stream ends.
  void Compress(int flush) {
    for (;;) {
      const int result = deflate(&zip, flush);
      const size_t produced = compressed.size() - zip.avail_out;
      // Z_BUF_ERROR is let through: it only means that a round had nothing left to do, as can
      // happen after a buffer filled exactly.
      if (result == Z_STREAM_ERROR) {
        Fail("the compressor failed");
        return;
      }
      // While rows are coming, room left in the buffer shows that zlib has taken all its input, so
      // the row buffer may be reused once this returns.
      const bool isDone = flush == Z_FINISH ? result == Z_STREAM_END : zip.avail_out > 0;
      // A partly filled buffer waits for the next row, unless the stream has ended.
      if (zip.avail_out == 0 || (flush == Z_FINISH && isDone && produced > 0)) {
        WriteChunk("IDAT", compressed.data(), produced);
        zip.next_out = compressed.data();
        zip.avail_out = static_cast<uInt>(compressed.size());
      }
      if (isDone || hasFailed) return;
    }
  }
};

PngStreamWriter::PngStreamWriter() : state_(std::make_unique<State>()) {}

PngStreamWriter::~PngStreamWriter() = default;

const std::string& PngStreamWriter::error() const { return state_->error; }

bool PngStreamWriter::Open(const std::string& path, int width, int height, int channels) {
  // Dropping the old State first closes and removes an unfinished earlier file and clears its
  // error, so one writer can be opened again.
  state_ = std::make_unique<State>();
  State& s = *state_;
  s.path = path;
  if (width < 1 || height < 1 || (channels != 3 && channels != 4)) {
    return s.Fail(std::to_string(width) + " x " + std::to_string(height) + " with " +
                  std::to_string(channels) + " channels is no image");
  }
  s.temporaryPath = path + ".part";
  s.file = std::fopen(s.temporaryPath.c_str(), "wb");
  if (s.file == nullptr) return s.Fail("the file cannot be created");
  if (deflateInit(&s.zip, Z_DEFAULT_COMPRESSION) != Z_OK) return s.Fail("no compressor");
  // Set only after deflateInit succeeds, so the destructor never ends a compressor that was not
  // started.
  s.isZipOpen = true;
  s.height = height;
  s.stride = channels;
  s.rowBytes = static_cast<size_t>(width) * static_cast<size_t>(channels);
  // The first row has no row above it, and PNG has the filters take zeros in its place.
  s.previous.assign(s.rowBytes, 0);
  s.best.resize(s.rowBytes + 1);
  s.candidate.resize(s.rowBytes + 1);
  s.compressed.resize(kChunkBytes);
  s.zip.next_out = s.compressed.data();
  s.zip.avail_out = static_cast<uInt>(s.compressed.size());

  // The last three bytes stay 0: standard compression, standard filtering, no interlacing.
  uint8_t header[13] = {};
  PutBigEndian(header, static_cast<uint32_t>(width));
  PutBigEndian(header + 4, static_cast<uint32_t>(height));
  header[8] = 8;                         // bits a channel
  header[9] = channels == 4 ? 6 : 2;     // colour type: RGBA or RGB
  if (std::fwrite(kSignature, 1, sizeof kSignature, s.file) != sizeof kSignature) {
    return s.Fail("the disk refused the bytes");
  }
  s.WriteChunk("IHDR", header, sizeof header);
  return !s.hasFailed;
}

bool PngStreamWriter::WriteRow(const uint8_t* row) {
  State& s = *state_;
  if (s.hasFailed) return false;
  if (!s.isZipOpen) return s.Fail("no file was opened");
  if (s.rowsWritten >= s.height) return s.Fail("more rows than the image has");
  long bestCost = -1;
  for (int filter = 0; filter < kFilterCount; ++filter) {
    const long cost =
        FilterRow(filter, row, s.previous.data(), s.rowBytes, s.stride, s.candidate.data());
    // A tie keeps the lower filter number. The swap saves the winner without copying; the next
    // filter overwrites the loser.
    if (bestCost < 0 || cost < bestCost) {
      bestCost = cost;
      s.best.swap(s.candidate);
    }
  }
  s.zip.next_in = s.best.data();
  s.zip.avail_in = static_cast<uInt>(s.best.size());
  s.Compress(Z_NO_FLUSH);
  // Keeps the raw row, not the filtered one, because the next row's predictions are made from real
  // pixel values.
  s.previous.assign(row, row + s.rowBytes);
  ++s.rowsWritten;
  return !s.hasFailed;
}

bool PngStreamWriter::Finish() {
  State& s = *state_;
  if (s.hasFailed) return false;
  if (!s.isZipOpen) return s.Fail("no file was opened");
  if (s.rowsWritten != s.height) {
    return s.Fail(std::to_string(s.rowsWritten) + " of " + std::to_string(s.height) +
                  " rows were given");
  }
  s.Compress(Z_FINISH);
  s.WriteChunk("IEND", nullptr, 0);
  // Whatever the outcome, the writer is done: later calls find nothing open.
  deflateEnd(&s.zip);
  s.isZipOpen = false;
  // Closing flushes what stdio still buffers, so a full disk may show up only here; the rename has
  // to wait for this result.
  const bool isClosed = std::fclose(s.file) == 0;
  s.file = nullptr;
  if (s.hasFailed || !isClosed || std::rename(s.temporaryPath.c_str(), s.path.c_str()) != 0) {
    std::remove(s.temporaryPath.c_str());
    return s.Fail("the finished file could not be stored");
  }
  return true;
}

}  // namespace engine
