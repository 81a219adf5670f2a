/*
 * Turns PNG bytes into RGBA pixels in two stages: a walk over the chunks that only checks and
 * collects, then stb's decode of the same original bytes. The walk takes the image's size and
 * format from the header, from which the exact length of the unpacked scanlines is computed. The
 * joined image data is inflated once as a trial against that length, and the result serves no
 * other purpose. The stages must keep this order, since each relies on limits the one before has
 * established. Every failure goes through one helper that records the reason and returns false.
 */
#include "platform/image/PngDecoder.h"

#include <stb_image.h>

#include <algorithm>
#include <cstring>
#include <utility>

namespace engine {

namespace {

constexpr uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
// The largest chunk length the format allows.
constexpr uint32_t kMaxChunkLength = 0x7fffffffu;

// Each byte is widened to uint32_t before its shift, because a plain uint8_t would promote to int
// and a high top byte would shift into the sign bit. Bytes 00 00 02 00 give 512.
uint32_t ReadBigEndian(const uint8_t* p) {
  return (static_cast<uint32_t>(p[0]) << 24) | (static_cast<uint32_t>(p[1]) << 16) |
         (static_cast<uint32_t>(p[2]) << 8) | static_cast<uint32_t>(p[3]);
}

// Always returns false, so a check can report and leave in one statement. A caller that wants no
// reason may pass a null error.
bool Fail(std::string* error, const std::string& why) {
  if (error != nullptr) *error = why;
  return false;
}

struct Header {
  uint32_t width = 0;
  uint32_t height = 0;
  int bitDepth = 0;
  int colourType = 0;
  int interlace = 0;
};

// Samples per pixel of a colour type; 0 for a type the format does not have.
int ChannelsOf(int colourType) {
  switch (colourType) {
    case 0:
      return 1;
    case 2:
      return 3;
    // A palette image stores one index per pixel, however many channels its colours have.
    case 3:
      return 1;
    case 4:
      return 2;
    case 6:
      return 4;
    default:
      return 0;
  }
}

bool IsAllowedDepth(int colourType, int depth) {
  switch (colourType) {
    case 0:
      return depth == 1 || depth == 2 || depth == 4 || depth == 8 || depth == 16;
    case 3:
      return depth == 1 || depth == 2 || depth == 4 || depth == 8;
    // Types 2, 4 and 6 land here, but so does an unknown type, which is why ReadHeader asks
    // ChannelsOf first.
    default:
      return depth == 8 || depth == 16;
  }
}

// Bytes of filtered scanlines (a filter byte in front of each row) of a width x height image.
std::size_t ScanlineBytes(std::size_t width, std::size_t height, std::size_t bitsPerPixel) {
  // An empty interlace pass has no rows at all, so it must not be charged the filter byte per row
  // that the formula below would add.
  if (width == 0 || height == 0) return 0;
  // Rows are padded to whole bytes: 10 pixels of 1 bit take (10 + 7) / 8 = 2 bytes, plus the
  // filter byte, so 3 per row.
  return height * ((width * bitsPerPixel + 7) / 8 + 1);
}

// What the image data must inflate to: one image, or the seven passes of an interlaced one.
std::size_t InflatedBytes(const Header& header) {
  std::size_t bitsPerPixel = static_cast<std::size_t>(ChannelsOf(header.colourType)) *
                             static_cast<std::size_t>(header.bitDepth);
  if (header.interlace == 0) return ScanlineBytes(header.width, header.height, bitsPerPixel);
  // Each pass is first column, first row, column step, row step.
  static constexpr int kPasses[7][4] = {{0, 0, 8, 8}, {4, 0, 8, 8}, {0, 4, 4, 8}, {2, 0, 4, 4},
                                        {0, 2, 2, 4}, {1, 0, 2, 2}, {0, 1, 1, 2}};
  std::size_t total = 0;
  for (const auto& pass : kPasses) {
    std::size_t x0 = pass[0], y0 = pass[1], dx = pass[2], dy = pass[3];
    // Counts the columns x0, x0 + dx, ... inside the image, rounding up. For width 5, the second
    // pass (x0 4, dx 8) has (5 - 4 + 7) / 8 = 1 column; for width 4 the comparison gives 0 and
    // keeps the unsigned subtraction from wrapping.
    std::size_t width = header.width > x0 ? (header.width - x0 + dx - 1) / dx : 0;
    std::size_t height = header.height > y0 ? (header.height - y0 + dy - 1) / dy : 0;
    total += ScanlineBytes(width, height, bitsPerPixel);
  }
  return total;
}

// Reads body[0] to body[12] unchecked, so the caller must have made sure that the chunk holds 13
// bytes.
bool ReadHeader(const uint8_t* body, Header* header, int maxDimension, std::string* error) {
  header->width = ReadBigEndian(body);
  header->height = ReadBigEndian(body + 4);
  header->bitDepth = body[8];
  header->colourType = body[9];
  header->interlace = body[12];
  if (header->width == 0 || header->height == 0) return Fail(error, "the image has no pixels");
  if (header->width > static_cast<uint32_t>(maxDimension) ||
      header->height > static_cast<uint32_t>(maxDimension)) {
    return Fail(error, "the image of " + std::to_string(header->width) + "x" +
                           std::to_string(header->height) + " is larger than " +
                           std::to_string(maxDimension) + "x" + std::to_string(maxDimension));
  }
  if (ChannelsOf(header->colourType) == 0 ||
      !IsAllowedDepth(header->colourType, header->bitDepth)) {
    return Fail(error, "the image header has colour type " + std::to_string(header->colourType) +
                           " with " + std::to_string(header->bitDepth) +
                           " bits, which PNG does not define");
  }
  if (body[10] != 0 || body[11] != 0 || header->interlace > 1) {
    return Fail(error,
                "the image header names a compression, filter or interlace method that "
                "PNG does not define");
  }
  return true;
}

}  // namespace

bool PngDecoder::Decode(const uint8_t* data, std::size_t size, Image* image, std::string* error,
                        int maxDimension) {
  if (data == nullptr || size == 0) return Fail(error, "no image data");
  // This bound also keeps size within int for the cast in the stb call below.
  if (size > kMaxBytes) {
    return Fail(error, "the file of " + std::to_string(size) + " bytes is larger than " +
                           std::to_string(kMaxBytes) + " bytes");
  }
  if (size < sizeof kSignature || std::memcmp(data, kSignature, sizeof kSignature) != 0) {
    return Fail(error, "not a PNG file (no PNG signature)");
  }

  Header header;
  bool hasHeader = false;
  bool hasEnd = false;
  std::vector<uint8_t> imageData;
  std::size_t offset = sizeof kSignature;
  while (offset < size && !hasEnd) {
    std::string at = " at byte " + std::to_string(offset);
    // Length, type and the CRC that follows the chunk's data.
    if (size - offset < 12) return Fail(error, "the chunk" + at + " is cut off");
    uint32_t length = ReadBigEndian(data + offset);
    // The length is compared with what remains instead of being added to offset, so it cannot
    // overflow; the check above guarantees that size - offset - 12 does not wrap.
    if (length > kMaxChunkLength || length > size - offset - 12) {
      return Fail(error, "the chunk" + at + " claims " + std::to_string(length) +
                             " bytes, past the end of the file");
    }
    const uint8_t* type = data + offset + 4;
    const uint8_t* body = data + offset + 8;
    if (!std::all_of(type, type + 4,
                     [](uint8_t c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); })) {
      return Fail(error, "the chunk" + at + " has no valid type");
    }
    std::string name(type, type + 4);
    if (!hasHeader) {
      if (name != "IHDR" || length != 13) {
        return Fail(error, "the file does not start with an image header");
      }
      if (!ReadHeader(body, &header, maxDimension, error)) return false;
      hasHeader = true;
    } else if (name == "IDAT") {
      // The chunks are consecutive pieces of one zlib stream, so they are joined before inflating.
      // Chunk types not named here, such as the palette, are stepped over and left to stb, which
      // gets the whole file.
      imageData.insert(imageData.end(), body, body + length);
    } else if (name == "IEND") {
      hasEnd = true;
    } else if (name == "IHDR") {
      return Fail(error, "the file holds a second image header" + at);
    }
    // A header chunk at offset 8 with 13 bytes of data leads to 8 + 12 + 13 = 33. The length check
    // keeps offset from passing size.
    offset += 12 + static_cast<std::size_t>(length);
  }
  if (!hasHeader) return Fail(error, "the file has no image header");
  if (!hasEnd) return Fail(error, "the file ends before its IEND chunk (cut off)");
  if (imageData.empty()) return Fail(error, "the file holds no image data");

  // stb grows its output as long as the stream goes on; inflating into a buffer of exactly the
  // size the header implies proves the stream fits before stb decodes it.
  std::size_t expected = InflatedBytes(header);
  // stb takes both lengths as int. At the default limit the need is far lower: 512 x 512 at 64
  // bits per pixel is 512 * 4097 = 2097664 bytes, but a caller may raise maxDimension.
  if (expected > static_cast<std::size_t>(INT32_MAX) ||
      imageData.size() > static_cast<std::size_t>(INT32_MAX)) {
    return Fail(error, "the image data is too large");
  }
  std::vector<char> inflated(expected);
  int inflatedSize = stbi_zlib_decode_buffer(inflated.data(), static_cast<int>(expected),
                                             reinterpret_cast<const char*>(imageData.data()),
                                             static_cast<int>(imageData.size()));
  if (inflatedSize < 0) {
    return Fail(error, "the image data is damaged or inflates past the " +
                           std::to_string(expected) + " bytes the image needs");
  }
  // A stream that ends early inflates without an error, so its length is compared too: a 1 x 1
  // RGBA image of 8 bits needs 5 bytes, and 4 are refused.
  if (static_cast<std::size_t>(inflatedSize) < expected) {
    return Fail(error, "the image data holds " + std::to_string(inflatedSize) + " of the " +
                           std::to_string(expected) + " bytes the image needs");
  }
  inflated = {};

  int width = 0;
  int height = 0;
  int channels = 0;
  // The last argument asks for four channels whatever the file holds, which the size computed
  // below depends on; channels receives the file's own count and is not used.
  stbi_uc* decoded =
      stbi_load_from_memory(data, static_cast<int>(size), &width, &height, &channels, 4);
  if (decoded == nullptr) {
    const char* reason = stbi_failure_reason();
    return Fail(error, std::string("the PNG cannot be decoded (") +
                           (reason != nullptr ? reason : "unknown reason") + ")");
  }
  std::size_t bytes = static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4;
  // The caller's image is first written here, after the last check that can fail, so a refused
  // file leaves it as it was.
  image->width = width;
  image->height = height;
  image->rgba.assign(decoded, decoded + bytes);
  stbi_image_free(decoded);
  return true;
}

}  // namespace engine
