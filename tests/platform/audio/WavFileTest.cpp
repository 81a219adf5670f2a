/*
 * Checks the WAV encoder byte by byte against the standard header, and the decoder against encoded
 * clips, a hand-built float file and damaged copies. U32At and U16At read header fields in
 * little-endian order whatever the host's own order. The damaged cases start from a good encoding
 * and mostly alter a single field, so a refusal can be traced to that field.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "platform/audio/ClipSynth.h"
#include "platform/audio/WavFile.h"

namespace engine {
namespace {

// Widens each byte to 32 bits before shifting, so a high top byte does not overflow a signed int.
// The caller must make sure that at + 3 is inside the buffer.
uint32_t U32At(const std::vector<uint8_t>& b, size_t at) {
  return uint32_t{b[at]} | uint32_t{b[at + 1]} << 8 | uint32_t{b[at + 2]} << 16 |
         uint32_t{b[at + 3]} << 24;
}

uint16_t U16At(const std::vector<uint8_t>& b, size_t at) {
  return static_cast<uint16_t>(b[at] | b[at + 1] << 8);
}

TEST(WavFileTest, HeaderIsTheCanonicalPcmLayoutThatMixerLoadsFromMemory) {
  AudioClip clip("stereo", std::vector<float>{0.0f, 0.5f, -0.5f, 1.0f, 0.25f, -1.0f}, 44100, 2);
  std::vector<uint8_t> bytes = WavFile::Encode(clip);

  // A 44-byte header plus six 16-bit samples. This must be an ASSERT, as the reads below index the
  // buffer without checks.
  ASSERT_EQ(bytes.size(), 44u + 12u);
  EXPECT_EQ(std::memcmp(bytes.data(), "RIFF", 4), 0);
  // The RIFF size leaves out its own tag and size field: 56 - 8 = 48.
  EXPECT_EQ(U32At(bytes, 4), bytes.size() - 8);
  EXPECT_EQ(std::memcmp(bytes.data() + 8, "WAVEfmt ", 8), 0);
  EXPECT_EQ(U32At(bytes, 16), 16u);
  EXPECT_EQ(U16At(bytes, 20), 1u);  // PCM
  EXPECT_EQ(U16At(bytes, 22), 2u);
  EXPECT_EQ(U32At(bytes, 24), 44100u);
  EXPECT_EQ(U32At(bytes, 28), 44100u * 2 * 2);  // byte rate
  EXPECT_EQ(U16At(bytes, 32), 4u);              // block align
  EXPECT_EQ(U16At(bytes, 34), 16u);
  EXPECT_EQ(std::memcmp(bytes.data() + 36, "data", 4), 0);
  EXPECT_EQ(U32At(bytes, 40), 12u);
  // Sample 3 (1.0) starts at data byte 6 and sample 5 (-1.0) at byte 10. Scaling is symmetric, so
  // full negative is -32767 and not -32768.
  EXPECT_EQ(static_cast<int16_t>(U16At(bytes, 44 + 6)), 32767);
  EXPECT_EQ(static_cast<int16_t>(U16At(bytes, 44 + 10)), -32767);
}

TEST(WavFileTest, RoundTripKeepsRateChannelsLengthAndSamples) {
  AudioClipPtr original = ClipSynth::WinJingle();
  AudioClipPtr decoded = WavFile::Decode(WavFile::Encode(*original), "Win");

  ASSERT_NE(decoded, nullptr);
  EXPECT_EQ(decoded->frequency(), original->frequency());
  EXPECT_EQ(decoded->channels(), original->channels());
  EXPECT_EQ(decoded->frameCount(), original->frameCount());
  EXPECT_FLOAT_EQ(decoded->length(), original->length());
  ASSERT_EQ(decoded->samples().size(), original->samples().size());
  for (size_t i = 0; i < original->samples().size(); ++i) {
    // Rounding to 16 bits may shift a sample, by at most one step of 1 / 32767.
    ASSERT_NEAR(decoded->samples()[i], original->samples()[i], 1.0f / 32767.0f) << "sample " << i;
  }
  // Once quantised, a second trip changes nothing.
  EXPECT_EQ(decoded->ToInt16(), WavFile::Decode(WavFile::Encode(*decoded), "again")->ToInt16());
}

TEST(WavFileTest, SkipsUnknownChunksAndReadsFloatData) {
  // The RIFF size stays 0, so decoding must not depend on it.
  std::vector<uint8_t> bytes = {'R', 'I', 'F', 'F', 0, 0, 0, 0, 'W', 'A', 'V', 'E'};
  auto put32 = [&](uint32_t v) {
    for (int i = 0; i < 4; ++i) bytes.push_back(static_cast<uint8_t>(v >> (8 * i)));
  };
  auto put16 = [&](uint16_t v) {
    bytes.push_back(static_cast<uint8_t>(v));
    bytes.push_back(static_cast<uint8_t>(v >> 8));
  };
  // An odd-sized LIST chunk exercises the pad byte.
  bytes.insert(bytes.end(), {'L', 'I', 'S', 'T'});
  // The size says 3 although four bytes follow: the pad byte is not counted, and a reader that
  // ignores it would look for the next chunk one byte early.
  put32(3);
  bytes.insert(bytes.end(), {'a', 'b', 'c', 0});
  bytes.insert(bytes.end(), {'f', 'm', 't', ' '});
  put32(16);
  // Format 3 is IEEE float. Then come one channel, 8000 Hz, 8000 * 4 = 32000 bytes per second, 4
  // bytes per frame and 32 bits per sample.
  put16(3);
  put16(1);
  put32(8000);
  put32(32000);
  put16(4);
  put16(32);
  bytes.insert(bytes.end(), {'d', 'a', 't', 'a'});
  put32(8);
  for (float f : {0.25f, -0.75f}) {
    uint32_t bits;
    std::memcpy(&bits, &f, 4);
    put32(bits);
  }

  AudioClipPtr clip = WavFile::Decode(bytes, "float");
  ASSERT_NE(clip, nullptr);
  EXPECT_EQ(clip->frequency(), 8000);
  // Exact equality works because 0.25 and -0.75 have exact float representations and nothing is
  // rescaled.
  EXPECT_EQ(clip->samples(), (std::vector<float>{0.25f, -0.75f}));
}

TEST(WavFileTest, MalformedBytesAreRefusedWithoutReadingPastTheBuffer) {
  std::vector<uint8_t> good = WavFile::Encode(*ClipSynth::BattleStartJingle());
  struct Case {
    const char* name;
    std::vector<uint8_t> bytes;
  };
  // The 12-byte case ends before the first chunk. The 100-byte case keeps the full header but only
  // 56 data bytes, fewer than its data chunk declares.
  std::vector<Case> cases = {
      {"empty", {}},
      {"not riff", std::vector<uint8_t>(good.size(), 'x')},
      {"header only", std::vector<uint8_t>(good.begin(), good.begin() + 12)},
      {"truncated data", std::vector<uint8_t>(good.begin(), good.begin() + 100)},
  };
  std::vector<uint8_t> hugeChunk = good;
  // Sets the fmt chunk size to 0xFFFFFFFF, so a bounds check that adds it to an offset in 32 bits
  // would wrap around.
  hugeChunk[16] = hugeChunk[17] = hugeChunk[18] = hugeChunk[19] = 0xFF;
  cases.push_back({"chunk size past the end", hugeChunk});
  std::vector<uint8_t> eightBit = good;
  // Low byte of the bits per sample; the high byte is already 0, so the field now reads 8.
  eightBit[34] = 8;
  cases.push_back({"8-bit samples", eightBit});
  std::vector<uint8_t> noChannels = good;
  noChannels[22] = 0;
  cases.push_back({"zero channels", noChannels});

  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(WavFile::Decode(c.bytes, c.name), nullptr);
  }
}

}  // namespace
}  // namespace engine
