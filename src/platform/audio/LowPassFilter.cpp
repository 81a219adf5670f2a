/*
 * Turns a muffle amount into a cutoff and then into the smoothing factor alpha_, which Process
 * applies in two chained stages per channel, overwriting the samples in place.
 */
#include "platform/audio/LowPassFilter.h"

#include <algorithm>
#include <cmath>
#include <iterator>

namespace engine {

float LowPassFilter::ClampMuffle(float muffle) {
  // NaN is the one value unequal to itself; std::clamp alone would let it through.
  return muffle == muffle ? std::clamp(muffle, 0.0f, 1.0f) : 0.0f;
}

float LowPassFilter::CutoffFor(float clampedMuffle) {
  // Halfway is the geometric mean: muffle 0.5 gives sqrt(18000 * 500) = 3000 Hz.
  return kClearCutoffHz * std::pow(kMuffledCutoffHz / kClearCutoffHz, clampedMuffle);
}

void LowPassFilter::SetMuffle(float muffle, int sampleRate) {
  muffle_ = ClampMuffle(muffle);
  cutoffHz_ = CutoffFor(muffle_);
  if (muffle_ <= 0.0f || sampleRate <= 0) {
    alpha_ = 1.0f;
    return;
  }
  constexpr float kTwoPi = 6.2831853f;
  // At 500 Hz and 44100 samples per second this is about 0.069, so each sample closes some 7% of a
  // stage's gap to its input.
  alpha_ = 1.0f - std::exp(-kTwoPi * cutoffHz_ / static_cast<float>(sampleRate));
}

void LowPassFilter::Process(int16_t* samples, int frames, int channels) {
  if (samples == nullptr || frames <= 0 || channels <= 0) return;
  const int filtered = std::min(channels, kMaxChannels);
  if (alpha_ >= 1.0f) {
    // Clear water: nothing to do, but the stages follow the signal so a dive starts smoothly.
    for (int c = 0; c < filtered; ++c) {
      stage1_[c] = stage2_[c] = samples[(frames - 1) * channels + c];
    }
    return;
  }
  for (int frame = 0; frame < frames; ++frame) {
    for (int c = 0; c < filtered; ++c) {
      int16_t& sample = samples[frame * channels + c];
      stage1_[c] += alpha_ * (static_cast<float>(sample) - stage1_[c]);
      stage2_[c] += alpha_ * (stage1_[c] - stage2_[c]);
      // Only the output is rounded; the stages keep their fractions.
      sample = static_cast<int16_t>(std::clamp(std::lround(stage2_[c]), -32768L, 32767L));
    }
  }
}

void LowPassFilter::Reset() {
  std::fill(std::begin(stage1_), std::end(stage1_), 0.0f);
  std::fill(std::begin(stage2_), std::end(stage2_), 0.0f);
}

}  // namespace engine
