#include "platform/audio/ClipSynth.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace engine {
namespace {

constexpr float kTwoPi = 2.0f * std::numbers::pi_v<float>;
constexpr float kRate = static_cast<float>(ClipSynth::kSampleRate);

// xorshift32: tiny, fast and the same everywhere, unlike std distributions.
class Noise {
 public:
  explicit Noise(uint32_t seed) : state_(seed != 0 ? seed : 0x9E3779B9u) {}
  // Uniform in [-1, 1].
  float Next() {
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    return static_cast<float>(state_) / 2147483648.0f - 1.0f;
  }

 private:
  uint32_t state_;
};

class LowPass {
 public:
  explicit LowPass(float cutoffHz) { SetCutoff(cutoffHz); }
  void SetCutoff(float cutoffHz) { alpha_ = 1.0f - std::exp(-kTwoPi * cutoffHz / kRate); }
  float Process(float x) { return y_ += alpha_ * (x - y_); }

 private:
  float alpha_ = 0.0f;
  float y_ = 0.0f;
};

int Frames(float seconds) { return std::max(1, static_cast<int>(std::lround(seconds * kRate))); }

float Oscillator(ClipSynth::Waveform waveform, float phase) {
  float p = phase - std::floor(phase);
  switch (waveform) {
    case ClipSynth::Waveform::kSine:
      return std::sin(kTwoPi * p);
    case ClipSynth::Waveform::kSquare:
      return p < 0.5f ? 0.6f : -0.6f;
    case ClipSynth::Waveform::kTriangle:
      return 4.0f * std::abs(p - 0.5f) - 1.0f;
    case ClipSynth::Waveform::kSaw:
      return 0.7f * (2.0f * p - 1.0f);
  }
  return 0.0f;
}

void NormalisePeak(std::vector<float>& samples, float peak) {
  float max = 0.0f;
  for (float s : samples) max = std::max(max, std::abs(s));
  if (max <= 0.0f) return;
  for (float& s : samples) s *= peak / max;
}

// A slow periodic level that repeats exactly `cycles` times over `length` frames.
float Swell(int frame, int length, int cycles, float depth) {
  float s = std::sin(std::numbers::pi_v<float> * static_cast<float>(cycles) * frame / length);
  return 1.0f - depth + depth * s * s;
}

AudioClipPtr MakeMono(const std::string& name, std::vector<float> samples) {
  return std::make_shared<AudioClip>(name, std::move(samples), ClipSynth::kSampleRate, 1);
}

}  // namespace

std::vector<float> ClipSynth::FoldLoop(const std::vector<float>& rendered, int fadeFrames) {
  int size = static_cast<int>(rendered.size());
  int fade = std::clamp(fadeFrames, 0, size / 2);
  int length = size - fade;
  std::vector<float> out(rendered.begin(), rendered.begin() + length);
  for (int i = 0; i < fade; ++i) {
    float t = (static_cast<float>(i) + 0.5f) / static_cast<float>(fade);
    float in = std::sin(0.5f * std::numbers::pi_v<float> * t);
    float over = std::cos(0.5f * std::numbers::pi_v<float> * t);
    out[i] = rendered[i] * in + rendered[length + i] * over;
  }
  return out;
}

AudioClipPtr ClipSynth::Jingle(const std::string& name, const std::vector<Note>& notes,
                               float beatsPerMinute, Waveform waveform) {
  float secondsPerBeat = 60.0f / std::max(beatsPerMinute, 1.0f);
  std::vector<float> out;
  for (const Note& note : notes) {
    int frames = Frames(std::max(note.beats, 0.0f) * secondsPerBeat);
    if (note.midiNote < 0.0f) {
      out.insert(out.end(), frames, 0.0f);
      continue;
    }
    float hz = 440.0f * std::pow(2.0f, (note.midiNote - 69.0f) / 12.0f);
    int attack = std::min(frames, Frames(0.01f));
    int release = std::min(frames, Frames(0.06f));
    for (int i = 0; i < frames; ++i) {
      float env = 0.75f + 0.25f * std::exp(-8.0f * i / kRate);
      if (i < attack) env *= static_cast<float>(i) / attack;
      if (i >= frames - release) env *= static_cast<float>(frames - i) / release;
      float phase = hz * i / kRate;
      out.push_back(env * (Oscillator(waveform, phase) + 0.3f * std::sin(kTwoPi * 2.0f * phase)));
    }
  }
  NormalisePeak(out, 0.8f);
  return MakeMono(name, std::move(out));
}

AudioClipPtr ClipSynth::BattleStartJingle() {
  return Jingle("BattleStart", {{72, 0.5f}, {76, 0.5f}, {79, 0.5f}, {84, 1.5f}}, 160.0f,
                Waveform::kSquare);
}

AudioClipPtr ClipSynth::WinJingle() {
  return Jingle("Win", {{67, 0.5f}, {72, 0.5f}, {76, 0.5f}, {79, 1.0f}, {76, 0.5f}, {79, 2.0f}},
                150.0f, Waveform::kTriangle);
}

AudioClipPtr ClipSynth::LoseJingle() {
  return Jingle("Lose", {{67, 1.0f}, {66, 1.0f}, {65, 1.0f}, {64, 3.0f}}, 100.0f,
                Waveform::kTriangle);
}

AudioClipPtr ClipSynth::FamilyFoundJingle() {
  return Jingle("FamilyFound", {{76, 0.5f}, {79, 0.5f}, {81, 0.5f}, {88, 1.5f}}, 140.0f,
                Waveform::kSine);
}

AudioClipPtr ClipSynth::BossBeatenJingle() {
  return Jingle(
      "BossBeaten",
      {{60, 0.5f}, {60, 0.5f}, {67, 0.5f}, {72, 1.0f}, {-1, 0.5f}, {76, 0.5f}, {84, 2.0f}}, 150.0f,
      Waveform::kSquare);
}

AudioClipPtr ClipSynth::Bite(const std::string& name, uint32_t seed, float seconds) {
  int frames = Frames(std::max(seconds, 0.05f));
  Noise noise(seed);
  LowPass filter(6000.0f);
  std::vector<float> out(frames);
  int attack = Frames(0.004f);
  for (int i = 0; i < frames; ++i) {
    float t = static_cast<float>(i) / frames;
    // The snap darkens as it dies away, which reads as teeth closing rather than a hiss.
    filter.SetCutoff(6000.0f * (1.0f - t) + 400.0f);
    float env = std::exp(-6.0f * t) * std::min(1.0f, static_cast<float>(i) / attack);
    float thump = std::sin(kTwoPi * 90.0f * i / kRate) * std::exp(-10.0f * t);
    out[i] = env * filter.Process(noise.Next()) + 0.6f * thump;
  }
  // Ends on silence, so a source stopped at its end makes no click.
  out.back() = 0.0f;
  NormalisePeak(out, 0.9f);
  return MakeMono(name, std::move(out));
}

AudioClipPtr ClipSynth::Thud(const std::string& name, uint32_t seed, float seconds) {
  int frames = Frames(std::max(seconds, 0.05f));
  Noise noise(seed);
  LowPass filter(300.0f);
  std::vector<float> out(frames);
  int attack = Frames(0.003f);
  double phase = 0.0;
  for (int i = 0; i < frames; ++i) {
    float t = static_cast<float>(i) / frames;
    // The pitch falls from 110 to 45 Hz: a blow landing, not a note.
    float frequency = 45.0f + 65.0f * std::exp(-5.0f * t);
    phase += kTwoPi * frequency / kRate;
    float env = std::exp(-7.0f * t) * std::min(1.0f, static_cast<float>(i) / attack);
    out[i] = env * (static_cast<float>(std::sin(phase)) + 0.35f * filter.Process(noise.Next()));
  }
  out.back() = 0.0f;
  NormalisePeak(out, 0.9f);
  return MakeMono(name, std::move(out));
}

AudioClipPtr ClipSynth::SwimmingLoop(uint32_t seed, float seconds) {
  int length = Frames(std::max(seconds, 0.5f));
  int fade = length / 8;
  Noise noise(seed);
  LowPass low(900.0f);
  LowPass lower(500.0f);
  // Warms the filters up, so the loop holds no start-up transient.
  for (int i = 0; i < length / 4; ++i) lower.Process(low.Process(noise.Next()));
  int strokes = std::max(1, static_cast<int>(std::lround(seconds)));
  std::vector<float> signal(length + fade);
  for (int i = 0; i < length + fade; ++i) {
    signal[i] = lower.Process(low.Process(noise.Next())) * Swell(i, length, strokes, 0.6f);
  }
  std::vector<float> out = ClipSynth::FoldLoop(signal, fade);
  NormalisePeak(out, 0.7f);
  return MakeMono("SwimmingLoop", std::move(out));
}

AudioClipPtr ClipSynth::Ambience(bool isDay, uint32_t seed, float seconds) {
  int length = Frames(std::max(seconds, 1.0f));
  int fade = length / 8;
  Noise noise(seed);
  LowPass waves(isDay ? 1200.0f : 350.0f);
  for (int i = 0; i < length / 4; ++i) waves.Process(noise.Next());
  int swells = std::max(1, static_cast<int>(std::lround(seconds / 4.0f)));
  // A whole number of drone periods over the loop keeps the drone seamless too.
  float droneHz = std::round(55.0f * length / kRate) * kRate / length;
  std::vector<float> signal(length + fade);
  for (int i = 0; i < length + fade; ++i) {
    signal[i] = waves.Process(noise.Next()) * Swell(i, length, swells, 0.5f);
    if (!isDay) signal[i] += 0.05f * std::sin(kTwoPi * droneHz * i / kRate);
  }
  std::vector<float> out = ClipSynth::FoldLoop(signal, fade);
  if (isDay) {
    // Distant calls sit outside the folded region, so they never get cut by the cross-fade.
    int callFrames = Frames(0.3f);
    for (int call = 0; call < 3 && fade + callFrames < length; ++call) {
      int start = fade + static_cast<int>((noise.Next() * 0.5f + 0.5f) *
                                          static_cast<float>(length - fade - callFrames));
      float phase = 0.0f;
      for (int i = 0; i < callFrames; ++i) {
        float t = static_cast<float>(i) / callFrames;
        phase += (1800.0f - 600.0f * t) / kRate;
        out[start + i] +=
            0.03f * std::sin(std::numbers::pi_v<float> * t) * std::sin(kTwoPi * phase);
      }
    }
  }
  NormalisePeak(out, 0.6f);
  return MakeMono(isDay ? "DayAmbience" : "NightAmbience", std::move(out));
}

}  // namespace engine
