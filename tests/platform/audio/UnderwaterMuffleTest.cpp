// The underwater muffle: the low-pass's numbers on noise and on a low tone, and the audio
// system easing it in and out on the sources heard through it. The SDL mixer's own output is
// measured in SdlMixerAudioDeviceTest.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/audio/LowPassFilter.h"
#include "platform/audio/NullAudioDevice.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"

namespace engine {
namespace {

constexpr int kRate = 44100;

// Stereo frames: white noise (a fixed LCG) or a sine of the given frequency, both channels alike.
std::vector<int16_t> Noise(int frames) {
  std::vector<int16_t> samples(static_cast<size_t>(frames) * 2);
  uint32_t state = 12345u;
  for (int i = 0; i < frames; ++i) {
    state = state * 1664525u + 1013904223u;
    const int16_t value = static_cast<int16_t>(static_cast<int32_t>(state >> 16) - 32768) / 4;
    samples[static_cast<size_t>(i) * 2] = samples[static_cast<size_t>(i) * 2 + 1] = value;
  }
  return samples;
}

std::vector<int16_t> Sine(int frames, float hz) {
  std::vector<int16_t> samples(static_cast<size_t>(frames) * 2);
  for (int i = 0; i < frames; ++i) {
    const double phase = 6.283185307 * hz * i / kRate;
    const auto value = static_cast<int16_t>(std::lround(8000.0 * std::sin(phase)));
    samples[static_cast<size_t>(i) * 2] = samples[static_cast<size_t>(i) * 2 + 1] = value;
  }
  return samples;
}

// Energy of the left channel and of its first difference (which weighs each frequency by its
// square, so it is mostly the high end), skipping the filter's first settling frames.
struct Energy {
  double total = 0.0;
  double high = 0.0;
};

Energy Measure(const std::vector<int16_t>& samples) {
  Energy energy;
  for (size_t i = 2 * 512; i + 2 < samples.size(); i += 2) {
    const double x = samples[i];
    const double step = static_cast<double>(samples[i + 2]) - x;
    energy.total += x * x;
    energy.high += step * step;
  }
  return energy;
}

TEST(LowPassFilterTest, MuffleCutsTheHighEndAndKeepsTheLowTone) {
  struct Case {
    float muffle;
    // High-end energy of noise kept, at most and at least (fractions of the input's).
    double noiseHighAtMost;
    double noiseHighAtLeast;
    // Energy of a 100 Hz tone kept, at least.
    double toneAtLeast;
  };
  const Case cases[] = {
      {0.0f, 1.0, 1.0, 1.0},
      {0.5f, 0.2, 0.005, 0.95},
      {1.0f, 0.01, 0.0, 0.8},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.muffle);
    std::vector<int16_t> noise = Noise(kRate / 2);
    std::vector<int16_t> tone = Sine(kRate / 2, 100.0f);
    const Energy noiseIn = Measure(noise);
    const Energy toneIn = Measure(tone);
    LowPassFilter filter;
    filter.SetMuffle(c.muffle, kRate);
    // In buffers, as the mixer hands them over: the state carries across.
    for (size_t at = 0; at < noise.size(); at += 2048) {
      const size_t frames = std::min<size_t>(1024, (noise.size() - at) / 2);
      filter.Process(noise.data() + at, static_cast<int>(frames), 2);
    }
    LowPassFilter toneFilter;
    toneFilter.SetMuffle(c.muffle, kRate);
    toneFilter.Process(tone.data(), kRate / 2, 2);
    const double noiseHigh = Measure(noise).high / noiseIn.high;
    const double toneKept = Measure(tone).total / toneIn.total;
    EXPECT_LE(noiseHigh, c.noiseHighAtMost + 1e-9);
    EXPECT_GE(noiseHigh, c.noiseHighAtLeast - 1e-9);
    EXPECT_GE(toneKept, c.toneAtLeast - 1e-9);
    if (c.muffle == 0.0f) {
      EXPECT_EQ(noise, Noise(kRate / 2)) << "clear water changed the sound";
    }
  }
}

TEST(LowPassFilterTest, CutoffFallsInEvenOctavesAndBadMufflesAreClamped) {
  LowPassFilter filter;
  const std::vector<std::pair<float, float>> cases = {
      {0.0f, LowPassFilter::kClearCutoffHz},
      {1.0f, LowPassFilter::kMuffledCutoffHz},
      {0.5f, std::sqrt(LowPassFilter::kClearCutoffHz * LowPassFilter::kMuffledCutoffHz)},
      {7.0f, LowPassFilter::kMuffledCutoffHz},
      {-1.0f, LowPassFilter::kClearCutoffHz},
      {std::nanf(""), LowPassFilter::kClearCutoffHz},
  };
  for (const auto& [muffle, cutoff] : cases) {
    SCOPED_TRACE(muffle);
    filter.SetMuffle(muffle, kRate);
    EXPECT_NEAR(filter.cutoffHz(), cutoff, cutoff * 1e-4);
  }
}

class AudioMuffleTest : public ::testing::Test {
 protected:
  AudioMuffleTest() { Log::SetEchoToStderr(false); }

  AudioSource* Loop(bool isMuffledUnderwater) {
    AudioSource* source = GameObject::Create("Speaker")->AddComponent<AudioSource>();
    source->playOnAwake = false;
    source->clip = std::make_shared<AudioClip>("loop", std::vector<float>(1000, 0.1f), 1000, 1);
    source->loop = true;
    source->isMuffledUnderwater = isMuffledUnderwater;
    source->Play();
    return source;
  }
  float MuffleOf(const AudioSource* source) {
    auto& device = dynamic_cast<NullAudioDevice&>(engine.GetSystem<AudioSystem>().device());
    const NullAudioDevice::Voice* voice = device.FindVoice(source->voice());
    return voice != nullptr ? voice->muffle : -1.0f;
  }

  Engine engine;
};

TEST_F(AudioMuffleTest, DivingEasesTheWorldsSoundsIntoTheMuffleAndSurfacingEasesItOut) {
  AudioSystem& audio = engine.GetSystem<AudioSystem>();
  audio.muffleSeconds = 0.3f;
  AudioSource* sea = Loop(true);
  AudioSource* tune = Loop(false);
  engine.Step();
  EXPECT_EQ(MuffleOf(sea), 0.0f);

  audio.SetMuffled(true);
  // Real time: a paused game dives as smoothly.
  Time::SetTimeScale(0.0f);
  engine.StepSeconds(0.1);
  EXPECT_GT(MuffleOf(sea), 0.2f);
  EXPECT_LT(MuffleOf(sea), 0.5f);
  EXPECT_EQ(MuffleOf(tune), 0.0f) << "the screen's sounds are not under water";
  engine.StepSeconds(0.3);
  EXPECT_EQ(MuffleOf(sea), 1.0f);
  // A sound starting under water is muffled from its first frame.
  AudioSource* bite = Loop(true);
  engine.Step();
  EXPECT_EQ(MuffleOf(bite), 1.0f);

  audio.SetMuffled(false);
  engine.StepSeconds(0.1);
  EXPECT_LT(MuffleOf(sea), 0.8f);
  EXPECT_GT(MuffleOf(sea), 0.5f);
  engine.StepSeconds(0.3);
  EXPECT_EQ(MuffleOf(sea), 0.0f);
  EXPECT_EQ(audio.muffle(), 0.0f);
}

}  // namespace
}  // namespace engine
