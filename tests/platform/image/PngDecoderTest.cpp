/*
 * Feeds the PNG decoder files built byte by byte, so that each one breaks a single rule or uses a
 * feature the engine's own encoder is not asked for. Small helpers write chunks, checksums and an
 * uncompressed zlib stream, and Png joins them into a file. The first test expects a refusal with
 * a telling message and an untouched output; the second expects exact pixels from interlaced,
 * 16-bit and largest allowed images. Checksums are computed for real even where a length is
 * forged, so that a refusal comes from the intended mistake.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/image/PngDecoder.h"
#include "platform/image/Texture2D.h"

namespace {

using Bytes = std::vector<uint8_t>;

// Most significant byte first, the order PNG uses for lengths, sizes and checksums: 0x7fff0000
// becomes 7f ff 00 00.
void PutBigEndian(Bytes* out, uint32_t value) {
  for (int shift = 24; shift >= 0; shift -= 8) out->push_back(static_cast<uint8_t>(value >> shift));
}

// The CRC that PNG puts after each chunk, computed bit by bit. It runs from the given offset to
// the end, so the chunk must be the last thing written.
uint32_t Crc32(const Bytes& bytes, std::size_t from) {
  uint32_t crc = 0xffffffffu;
  for (std::size_t i = from; i < bytes.size(); ++i) {
    crc ^= bytes[i];
    // The subtraction gives all ones when the low bit is set and zero otherwise, which mixes in
    // the polynomial without a branch.
    for (int bit = 0; bit < 8; ++bit) crc = (crc >> 1) ^ (0xedb88320u & (0u - (crc & 1u)));
  }
  return ~crc;
}

// One chunk; declaredLength stands in for the real length when a test forges it.
void PutChunk(Bytes* png, const char* type, const Bytes& data, int64_t declaredLength = -1) {
  // A negative length means the real one. The parameter is 64 bits wide so that any 32-bit length
  // can still be forged.
  PutBigEndian(png, declaredLength < 0 ? static_cast<uint32_t>(data.size())
                                       : static_cast<uint32_t>(declaredLength));
  // Taken after the length is written, because the CRC covers a chunk's type and data but not its
  // length.
  std::size_t start = png->size();
  png->insert(png->end(), type, type + 4);
  png->insert(png->end(), data.begin(), data.end());
  PutBigEndian(png, Crc32(*png, start));
}

// The 13 bytes of an IHDR chunk: two sizes of four bytes, then five single bytes. The two zeros
// are the compression and filter methods, for which PNG defines no other value.
Bytes Header(uint32_t width, uint32_t height, uint8_t depth, uint8_t colourType,
             uint8_t interlace = 0) {
  Bytes data;
  PutBigEndian(&data, width);
  PutBigEndian(&data, height);
  data.insert(data.end(), {depth, colourType, 0, 0, interlace});
  return data;
}

// raw in one stored deflate block: a zlib stream written by hand, so a test controls every
// scanline byte (interlaced passes, 16-bit samples).
Bytes StoredZlib(const Bytes& raw) {
  // Two bytes of zlib header, then a byte that marks the block as both the last one and stored
  // without compression.
  Bytes out = {0x78, 0x01, 0x01};
  // A stored block gives its length in 16 bits, so raw must not be longer than 65535 bytes.
  auto length = static_cast<uint16_t>(raw.size());
  // Low byte first, unlike the rest of the file, and followed by the length's complement: 2
  // becomes 02 00 fd ff.
  out.insert(out.end(), {static_cast<uint8_t>(length), static_cast<uint8_t>(length >> 8),
                         static_cast<uint8_t>(~length), static_cast<uint8_t>(~length >> 8)});
  out.insert(out.end(), raw.begin(), raw.end());
  uint32_t a = 1, b = 0;
  // Adler-32, the checksum that closes a zlib stream. For the bytes 0 and 200, a goes 1, 1, 201
  // and b goes 0, 1, 202.
  for (uint8_t byte : raw) {
    a = (a + byte) % 65521;
    b = (b + a) % 65521;
  }
  PutBigEndian(&out, (b << 16) | a);
  return out;
}

Bytes Png(const Bytes& header, const Bytes& imageData, bool hasEnd = true) {
  Bytes png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  PutChunk(&png, "IHDR", header);
  PutChunk(&png, "IDAT", imageData);
  if (hasEnd) PutChunk(&png, "IEND", {});
  return png;
}

// The compressed image data of a PNG made by the engine's own encoder.
Bytes ImageDataOf(const Bytes& png) {
  Bytes data;
  // Starts behind the 8-byte signature. A chunk takes 12 bytes besides its data: length, type and
  // CRC. The lengths are believed, so this is only for files the encoder made.
  for (std::size_t offset = 8; offset + 12 <= png.size();) {
    uint32_t length = (uint32_t{png[offset]} << 24) | (uint32_t{png[offset + 1]} << 16) |
                      (uint32_t{png[offset + 2]} << 8) | png[offset + 3];
    if (std::string(png.begin() + offset + 4, png.begin() + offset + 8) == "IDAT") {
      // Image data may be spread over several chunks that form one stream, so they are joined in
      // file order.
      data.insert(data.end(), png.begin() + offset + 8, png.begin() + offset + 8 + length);
    }
    offset += 12 + length;
  }
  return data;
}

// Sets only pixel (0, 0) by hand; its blue value of 7 is what the last check of this file looks
// for.
Bytes EncodedSolid(int width, int height) {
  engine::Texture2D texture(width, height);
  texture.SetPixel(0, 0, {9, 8, 7, 255});
  return texture.EncodeToPNG();
}

TEST(PngDecoderTest, RefusesAnythingButASoundSmallPngAndSaysWhy) {
  // The smallest sound image: one filter byte and one grey sample.
  Bytes onePixel = Png(Header(1, 1, 8, 0), StoredZlib({0, 200}));
  // 117 bytes whose image data chunk claims 2 GB: read unchecked, the decoder reserved it all.
  Bytes claimsGigabytes = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  PutChunk(&claimsGigabytes, "IHDR", Header(1, 1, 8, 0));
  PutChunk(&claimsGigabytes, "IDAT", Bytes(60, 0), 0x7fff0000);
  PutChunk(&claimsGigabytes, "IEND", {});
  // The header promises one grey pixel, 2 bytes with its filter byte, but the stream holds a 300 x
  // 300 image.
  Bytes bomb = Png(Header(1, 1, 8, 0), ImageDataOf(EncodedSolid(300, 300)));
  Bytes secondHeader = onePixel;
  // Takes off the 12 bytes of the empty IEND chunk, so that the second header stands before the
  // end and not behind it.
  secondHeader.resize(secondHeader.size() - 12);
  PutChunk(&secondHeader, "IHDR", Header(1, 1, 8, 0));
  PutChunk(&secondHeader, "IEND", {});
  // A whole 1 x 1 BMP, a format the underlying decoder also reads.
  Bytes bmp = {'B', 'M', 58, 0, 0, 0, 0, 0, 0,  0, 54, 0, 0, 0, 40, 0, 0,   0, 1, 0,
               0,   0,   1,  0, 0, 0, 1, 0, 24, 0, 0,  0, 0, 0, 4,  0, 0,   0, 0, 0,
               0,   0,   0,  0, 0, 0, 0, 0, 0,  0, 0,  0, 0, 0, 0,  0, 255, 0};
  struct Case {
    std::string name;
    Bytes bytes;
    std::string why;
  };
  // Two cases need counting. The cut at 50 bytes falls inside the data chunk, which starts at byte
  // 33 and ends at 58. A 2 x 2 grey image needs two rows of 1 + 2 bytes, 6 in all, and gets 3.
  const std::vector<Case> cases = {
      {"empty", {}, "no image data"},
      {"captive portal page", Bytes{'<', 'h', 't', 'm', 'l', '>'}, "not a PNG file"},
      {"bmp", bmp, "not a PNG file"},
      {"8192 x 8192 header", Png(Header(8192, 8192, 8, 6), StoredZlib({0})),
       "the image of 8192x8192 is larger than 512x512"},
      {"513 wide", EncodedSolid(513, 2), "the image of 513x2 is larger than 512x512"},
      {"chunk claims 2 GB", claimsGigabytes, "claims 2147418112 bytes, past the end of the file"},
      {"no IEND", Png(Header(1, 1, 8, 0), StoredZlib({0, 200}), false), "cut off"},
      {"cut in a chunk", Bytes(onePixel.begin(), onePixel.begin() + 50), "past the end"},
      {"data first", Bytes(onePixel.begin(), onePixel.begin() + 8), "no image header"},
      {"second header", secondHeader, "second image header"},
      {"zero width", Png(Header(0, 1, 8, 0), StoredZlib({0})), "no pixels"},
      {"bad depth", Png(Header(1, 1, 3, 2), StoredZlib({0, 1, 2, 3})), "colour type 2 with 3 bits"},
      {"inflates past the image", bomb, "inflates past the 2 bytes"},
      {"too little data", Png(Header(2, 2, 8, 0), StoredZlib({0, 1, 2})), "holds 3 of the 6"},
      {"file too large", Bytes(engine::PngDecoder::kMaxBytes + 1, 0), "is larger than"},
  };
  EXPECT_EQ(claimsGigabytes.size(), 117u);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    engine::PngDecoder::Image image;
    // A marker value: a refused decode must not have written to the caller's image.
    image.width = 77;
    std::string error;
    EXPECT_FALSE(engine::PngDecoder::Decode(c.bytes.data(), c.bytes.size(), &image, &error));
    EXPECT_NE(error.find(c.why), std::string::npos) << error;
    EXPECT_EQ(image.width, 77);
  }
}

TEST(PngDecoderTest, DecodesInterlacedAndSixteenBitImages) {
  // 3 x 3 grey, interlaced: the seven passes hold (0,0) | (2,0) | (0,2) (2,2) | (1,0) and (1,2)
  // on two rows | row 1 whole. Each row starts with filter byte 0.
  auto grey = [](int x, int y) { return static_cast<uint8_t>(10 * y + x + 1); };
  // The second and third passes have no pixels in an image this small and add nothing, not even a
  // filter byte. That leaves 6 rows and 9 pixels, 15 bytes.
  Bytes passes = {0, grey(0, 0), 0, grey(2, 0), 0,          grey(0, 2), grey(2, 2), 0, grey(1, 0),
                  0, grey(1, 2), 0, grey(0, 1), grey(1, 1), grey(2, 1)};
  Bytes interlaced = Png(Header(3, 3, 8, 0, 1), StoredZlib(passes));
  engine::PngDecoder::Image image;
  std::string error;
  ASSERT_TRUE(engine::PngDecoder::Decode(interlaced.data(), interlaced.size(), &image, &error))
      << error;
  ASSERT_EQ(image.width, 3);
  ASSERT_EQ(image.height, 3);
  for (int y = 0; y < 3; ++y) {
    for (int x = 0; x < 3; ++x) {
      SCOPED_TRACE(std::to_string(x) + "," + std::to_string(y));
      // Rows follow each other from the top, four bytes a pixel: (2, 1) starts at (1 * 3 + 2) * 4
      // = 20.
      const uint8_t* pixel = &image.rgba[(y * 3 + x) * 4];
      EXPECT_EQ(pixel[0], grey(x, y));
      EXPECT_EQ(pixel[3], 255);
    }
  }

  // 16 bits a sample, RGBA: the top byte of each sample is kept.
  Bytes deep =
      Png(Header(1, 1, 16, 6), StoredZlib({0, 0x12, 0x34, 0x56, 0x78, 0x9a, 0xbc, 0xff, 0xff}));
  // Reuses the image of the 3 x 3 decode; the comparison below also shows that none of its bytes
  // remain.
  ASSERT_TRUE(engine::PngDecoder::Decode(deep.data(), deep.size(), &image, &error)) << error;
  EXPECT_EQ(image.rgba, (Bytes{0x12, 0x56, 0x9a, 0xff}));

  // Exactly at the size limit, which is still allowed; the first test has 513 refused.
  Bytes largest = EncodedSolid(512, 512);
  ASSERT_TRUE(engine::PngDecoder::Decode(largest.data(), largest.size(), &image, &error)) << error;
  EXPECT_EQ(image.width, 512);
  EXPECT_EQ(image.rgba[2], 7);
}

}  // namespace
