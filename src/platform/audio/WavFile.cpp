/*
 * Turns a clip into the bytes of a 16-bit PCM WAV in memory, and reads such bytes, or 32-bit float
 * ones, back into a clip. Both directions move numbers one byte at a time in little-endian order,
 * so neither depends on the host's byte order or the buffer's alignment. Decoding walks the
 * chunks, remembers the format and hands the first data chunk to MakeClip, which picks the sample
 * conversion. A rejection at either stage leaves through Refuse.
 */
#include "platform/audio/WavFile.h"

#include <cstring>

#include "platform/core/Log.h"

namespace engine {
namespace {

constexpr uint16_t kFormatPcm = 1;
constexpr uint16_t kFormatFloat = 3;

void PutU32(std::vector<uint8_t>& out, uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

void PutU16(std::vector<uint8_t>& out, uint16_t v) {
  out.push_back(static_cast<uint8_t>(v));
  out.push_back(static_cast<uint8_t>(v >> 8));
}

void PutTag(std::vector<uint8_t>& out, const char* tag) { out.insert(out.end(), tag, tag + 4); }

uint32_t GetU32(const uint8_t* p) {
  // Each byte is widened to unsigned before shifting: as a plain int, a top byte of 0x80 or more
  // would not fit after the shift by 24.
  return uint32_t{p[0]} | uint32_t{p[1]} << 8 | uint32_t{p[2]} << 16 | uint32_t{p[3]} << 24;
}

uint16_t GetU16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | p[1] << 8); }

struct Format {
  uint16_t code = 0;
  uint16_t channels = 0;
  uint32_t sampleRate = 0;
  uint16_t bitsPerSample = 0;
};

AudioClipPtr Refuse(const std::string& name, const std::string& why) {
  Log::Write("WAV '" + name + "' not loaded: " + why);
  return nullptr;
}

AudioClipPtr MakeClip(const std::string& name, const Format& fmt, const uint8_t* data,
                      size_t size) {
  if (fmt.code == kFormatPcm && fmt.bitsPerSample == 16) {
    // The division drops an incomplete last sample: 5 bytes give 2 samples.
    std::vector<int16_t> samples(size / 2);
    for (size_t i = 0; i < samples.size(); ++i) {
      samples[i] = static_cast<int16_t>(GetU16(data + 2 * i));
    }
    return std::make_shared<AudioClip>(name, samples, fmt.sampleRate, fmt.channels);
  }
  if (fmt.code == kFormatFloat && fmt.bitsPerSample == 32) {
    std::vector<float> samples(size / 4);
    for (size_t i = 0; i < samples.size(); ++i) {
      uint32_t bits = GetU32(data + 4 * i);
      std::memcpy(&samples[i], &bits, sizeof bits);
    }
    return std::make_shared<AudioClip>(name, std::move(samples), fmt.sampleRate, fmt.channels);
  }
  return Refuse(name, "format " + std::to_string(fmt.code) + " with " +
                          std::to_string(fmt.bitsPerSample) +
                          " bits is not supported (16-bit PCM or 32-bit float expected)");
}

}  // namespace

std::vector<uint8_t> WavFile::Encode(const AudioClip& clip) {
  std::vector<int16_t> pcm = clip.ToInt16();
  auto dataSize = static_cast<uint32_t>(pcm.size() * 2);
  auto channels = static_cast<uint16_t>(clip.channels());
  auto rate = static_cast<uint32_t>(clip.frequency());
  std::vector<uint8_t> out;
  out.reserve(44 + dataSize);
  PutTag(out, "RIFF");
  // The RIFF size leaves out its own tag and size field: the 44 header bytes less those 8 make 36.
  PutU32(out, 36 + dataSize);
  PutTag(out, "WAVE");
  PutTag(out, "fmt ");
  PutU32(out, 16);
  PutU16(out, kFormatPcm);
  PutU16(out, channels);
  PutU32(out, rate);
  // Bytes per second: 44100 Hz in stereo gives 44100 * 2 * 2 = 176400.
  PutU32(out, rate * channels * 2);
  PutU16(out, static_cast<uint16_t>(channels * 2));
  PutU16(out, 16);
  PutTag(out, "data");
  PutU32(out, dataSize);
  for (int16_t s : pcm) PutU16(out, static_cast<uint16_t>(s));
  return out;
}

AudioClipPtr WavFile::Decode(const std::vector<uint8_t>& bytes, const std::string& name) {
  if (bytes.size() < 12 || std::memcmp(bytes.data(), "RIFF", 4) != 0 ||
      std::memcmp(bytes.data() + 8, "WAVE", 4) != 0) {
    return Refuse(name, "no RIFF/WAVE header");
  }
  Format fmt;
  bool hasFormat = false;
  size_t pos = 12;
  // Chunks are walked by their declared sizes, each checked against what is left, so a lying
  // size cannot move the cursor outside the buffer.
  while (bytes.size() - pos >= 8) {
    const uint8_t* chunk = bytes.data() + pos;
    uint32_t size = GetU32(chunk + 4);
    // The loop condition guarantees the 8 header bytes, so this cannot wrap below zero.
    size_t left = bytes.size() - pos - 8;
    if (size > left) return Refuse(name, "chunk larger than the file");
    if (std::memcmp(chunk, "fmt ", 4) == 0) {
      if (size < 16) return Refuse(name, "format chunk too short");
      // Offsets count from the chunk's tag, so the fields start at 8. The byte rate at 16 and
      // block size at 20 are skipped.
      fmt = {GetU16(chunk + 8), GetU16(chunk + 10), GetU32(chunk + 12), GetU16(chunk + 22)};
      hasFormat = true;
    } else if (std::memcmp(chunk, "data", 4) == 0) {
      if (!hasFormat) return Refuse(name, "data before the format chunk");
      if (fmt.channels == 0 || fmt.sampleRate == 0) return Refuse(name, "no channels or rate");
      return MakeClip(name, fmt, chunk + 8, size);
    }
    // Chunks are padded to an even size.
    pos += 8 + size + (size & 1);
    // An odd-sized last chunk without its padding byte puts pos one past the end; the unsigned
    // subtraction in the loop condition would then wrap to a huge value.
    if (pos > bytes.size()) break;
  }
  return Refuse(name, "no data chunk");
}

}  // namespace engine
