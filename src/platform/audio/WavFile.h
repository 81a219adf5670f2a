#pragma once
// RIFF/WAVE bytes for clips. Encode writes 16-bit PCM, the form every SDL_mixer build loads from
// memory; Decode reads 16-bit PCM and 32-bit float files and refuses anything else (or anything
// truncated) with a log line and a null result, never reading past the buffer.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/audio/AudioClip.h"

namespace engine {

class WavFile {
 public:
  static std::vector<uint8_t> Encode(const AudioClip& clip);
  static AudioClipPtr Decode(const std::vector<uint8_t>& bytes, const std::string& name);
};

}  // namespace engine
