#pragma once
// The underwater muffle: a two-pole low-pass (two one-pole stages in a row, 12 dB per octave) over
// interleaved 16-bit samples, one state per output channel. Contract:
// - Muffle 0 passes the samples through untouched; muffle 1 cuts everything above about
//   kMuffledCutoffHz. In between the cutoff moves evenly in octaves, so an eased muffle sounds
//   like an even dive.
// - Process keeps its state between calls, so a stream cut into buffers filters as one; Reset
//   forgets it (a new sound on the voice).
// - Plain arithmetic, no allocation: safe on the audio thread.
#include <cstdint>

namespace engine {

class LowPassFilter {
 public:
  static constexpr int kMaxChannels = 2;
  static constexpr float kClearCutoffHz = 18000.0f;
  static constexpr float kMuffledCutoffHz = 500.0f;

  // muffle in [0, 1] (clamped; NaN counts as 0).
  static float ClampMuffle(float muffle);
  // The cutoff of a clamped muffle: kClearCutoffHz at 0 down to kMuffledCutoffHz at 1.
  static float CutoffFor(float clampedMuffle);
  void SetMuffle(float muffle, int sampleRate);
  float muffle() const { return muffle_; }
  float cutoffHz() const { return cutoffHz_; }
  // frames of `channels` interleaved samples (at most kMaxChannels are filtered).
  void Process(int16_t* samples, int frames, int channels);
  void Reset();

 private:
  float muffle_ = 0.0f;
  float cutoffHz_ = kClearCutoffHz;
  // Smoothing factor of each stage: 1 passes the input through.
  float alpha_ = 1.0f;
  float stage1_[kMaxChannels] = {};
  float stage2_[kMaxChannels] = {};
};

}  // namespace engine
