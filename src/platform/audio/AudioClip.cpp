/*
 * Builds clips from float or 16-bit samples and converts them back to 16-bit. The 16-bit
 * constructor converts and then delegates, so both routes pass the same check, which leaves whole
 * frames and a positive rate and channel count. The frame count and length divide by those two
 * without testing them again.
 */
#include "platform/audio/AudioClip.h"

#include <algorithm>
#include <atomic>
#include <cmath>

#include "platform/core/Log.h"

namespace engine {
namespace {

uint64_t NextClipId() {
  // Atomic, so clips made on several threads at once still get different ids.
  static std::atomic<uint64_t> next{1};
  return next++;
}

// The same scale both ways, so int16 samples survive a round trip through float exactly.
std::vector<float> ToFloat(const std::vector<int16_t>& samples) {
  std::vector<float> out(samples.size());
  // Only -32768 falls below -1 after the division, so a lower bound is enough.
  for (size_t i = 0; i < samples.size(); ++i)
    out[i] = std::max(-1.0f, static_cast<float>(samples[i]) / 32767.0f);
  return out;
}

}  // namespace

AudioClip::AudioClip(std::string name, std::vector<float> samples, int sampleRate, int channels)
    : name_(std::move(name)),
      samples_(std::move(samples)),
      sampleRate_(sampleRate),
      channels_(channels),
      id_(NextClipId()) {
  if (sampleRate_ <= 0 || channels_ <= 0) {
    Log::Write("AudioClip '" + name_ + "': sample rate " + std::to_string(sampleRate_) +
               " and channels " + std::to_string(channels_) + " must be positive; clip is empty");
    samples_.clear();
    sampleRate_ = std::max(sampleRate_, 1);
    channels_ = std::max(channels_, 1);
    return;
  }
  // Five stereo samples become four: 5 - 5 % 2, which is two whole frames.
  samples_.resize(samples_.size() - samples_.size() % static_cast<size_t>(channels_));
}

AudioClip::AudioClip(std::string name, const std::vector<int16_t>& samples, int sampleRate,
                     int channels)
    : AudioClip(std::move(name), ToFloat(samples), sampleRate, channels) {}

int AudioClip::frameCount() const { return static_cast<int>(samples_.size()) / channels_; }

float AudioClip::length() const {
  return static_cast<float>(frameCount()) / static_cast<float>(sampleRate_);
}

std::vector<int16_t> AudioClip::ToInt16() const {
  std::vector<int16_t> out(samples_.size());
  for (size_t i = 0; i < samples_.size(); ++i) {
    // Without the clamp, 1.5 would round to 49151, outside the range of int16_t.
    float s = std::clamp(samples_[i], -1.0f, 1.0f);
    out[i] = static_cast<int16_t>(std::lround(s * 32767.0f));
  }
  return out;
}

}  // namespace engine
