#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "WindowTestSupport.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/SdlMixerAudioDevice.h"
#include "platform/core/Log.h"

namespace {

engine::AudioClipPtr Tone(const char* name, float seconds = 0.5f) {
  const int rate = 22050;
  std::vector<float> samples(static_cast<size_t>(rate * seconds), 0.25f);
  return std::make_shared<engine::AudioClip>(name, std::move(samples), rate, 1);
}

// White noise at a quarter of full scale (a fixed LCG), so the high end is rich.
engine::AudioClipPtr Noise(const char* name, float seconds = 1.0f) {
  const int rate = 44100;
  std::vector<float> samples(static_cast<size_t>(rate * seconds));
  uint32_t state = 99u;
  for (float& sample : samples) {
    state = state * 1664525u + 1013904223u;
    sample = (static_cast<float>(state >> 8) / 16777216.0f * 2.0f - 1.0f) * 0.25f;
  }
  return std::make_shared<engine::AudioClip>(name, std::move(samples), rate, 1);
}

// What SDL's disk driver wrote of the mixer's output: 16-bit stereo frames, left channel only.
std::vector<int16_t> LeftChannel(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  const std::vector<char> bytes{std::istreambuf_iterator<char>(in),
                                std::istreambuf_iterator<char>()};
  std::vector<int16_t> left;
  for (size_t at = 0; at + 4 <= bytes.size(); at += 4) {
    left.push_back(static_cast<int16_t>(static_cast<uint8_t>(bytes[at]) |
                                        (static_cast<uint8_t>(bytes[at + 1]) << 8)));
  }
  return left;
}

// First-difference energy over energy: about 2 for white noise, near 0 once the highs are cut.
double HighShare(const std::vector<int16_t>& samples) {
  double total = 0.0;
  double high = 0.0;
  for (size_t i = 0; i + 1 < samples.size(); ++i) {
    const double x = samples[i];
    const double step = static_cast<double>(samples[i + 1]) - x;
    total += x * x;
    high += step * step;
  }
  return total > 0.0 ? high / total : 0.0;
}

class SdlMixerAudioDeviceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Log::SetEchoToStderr(false);
    engine::Log::ClearCaptured();
    engine_test::UseOffscreenDrivers();
  }
};

// Looping clips keep playing until stopped, so nothing here depends on how fast time passes.
TEST_F(SdlMixerAudioDeviceTest, PlaysSetsVolumeAndStopsAClipOnTheDummyDriver) {
  engine::SdlMixerAudioDevice device;
  ASSERT_TRUE(device.isOpen());
  engine::AudioClipPtr clip = Tone("tone");
  engine::VoiceId voice = device.Play(clip, true, 0.5f, 1.0f);
  ASSERT_NE(voice, 0u);
  EXPECT_TRUE(device.IsPlaying(voice));
  EXPECT_NEAR(device.VolumeOf(voice), 0.5f, 0.01f);
  device.SetVolume(voice, 2.0f);
  EXPECT_NEAR(device.VolumeOf(voice), 1.0f, 0.01f);

  // The second voice of the same clip shares its cached chunk.
  engine::VoiceId second = device.Play(clip, true, 1.0f, 1.0f);
  EXPECT_EQ(device.cachedClipCount(), 1);

  device.Stop(voice);
  EXPECT_FALSE(device.IsPlaying(voice));
  EXPECT_TRUE(device.IsPlaying(second));
  device.Stop(second);
}

TEST_F(SdlMixerAudioDeviceTest, StaleVoiceNeverStopsTheSoundNowOnItsChannel) {
  engine::SdlMixerAudioDevice device;
  ASSERT_TRUE(device.isOpen());
  engine::VoiceId old = device.Play(Tone("old"), true, 1.0f, 1.0f);
  device.Stop(old);
  // The freed channel is the first free one again.
  engine::VoiceId current = device.Play(Tone("new"), true, 1.0f, 1.0f);
  ASSERT_NE(current, 0u);
  device.Stop(old);
  device.SetVolume(old, 0.0f);
  EXPECT_TRUE(device.IsPlaying(current));
  EXPECT_NEAR(device.VolumeOf(current), 1.0f, 0.01f);
}

TEST_F(SdlMixerAudioDeviceTest, NullAndEmptyClipsGiveNoVoice) {
  engine::SdlMixerAudioDevice device;
  EXPECT_EQ(device.Play(nullptr, false, 1.0f, 1.0f), 0u);
  auto empty = std::make_shared<engine::AudioClip>("empty", std::vector<float>{}, 22050, 1);
  EXPECT_EQ(device.Play(empty, false, 1.0f, 1.0f), 0u);
}

TEST_F(SdlMixerAudioDeviceTest, NoSoundDeviceMeansSilenceNotAStop) {
  setenv("SDL_AUDIODRIVER", "no_such_driver", 1);
  engine::SdlMixerAudioDevice device;
  EXPECT_FALSE(device.isOpen());
  EXPECT_TRUE(engine::Log::CapturedContains("playing silently"));
  engine::VoiceId voice = device.Play(Tone("tone"), true, 0.7f, 1.0f);
  EXPECT_NE(voice, 0u);
  EXPECT_TRUE(device.IsPlaying(voice));
  EXPECT_NEAR(device.VolumeOf(voice), 0.7f, 1e-6f);
  device.SetPaused(true);
  EXPECT_TRUE(device.isPaused());
  device.Stop(voice);
  EXPECT_FALSE(device.IsPlaying(voice));
}

// The mixer's real output, written to a file by SDL's disk driver: the same noise loop, clear and
// then muffled on its channel, loses most of its high end and keeps its sound.
TEST_F(SdlMixerAudioDeviceTest, AMuffledChannelLosesTheHighEndInTheMixersOutput) {
  const std::filesystem::path folder =
      std::filesystem::temp_directory_path() / ("brine-muffle-" + std::to_string(getpid()));
  std::filesystem::create_directories(folder);
  struct Case {
    const char* name;
    float muffle;
  };
  double clearShare = 0.0;
  for (const Case& c : {Case{"clear", 0.0f}, Case{"muffled", 1.0f}}) {
    SCOPED_TRACE(c.name);
    const std::filesystem::path file = folder / (std::string(c.name) + ".raw");
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", file.c_str(), 1);
    std::vector<int16_t> output;
    {
      engine::SdlMixerAudioDevice device;
      if (!device.isOpen()) GTEST_SKIP() << "SDL has no disk audio driver here";
      const engine::VoiceId voice = device.Play(Noise("noise"), true, 1.0f, 1.0f);
      ASSERT_NE(voice, 0u);
      device.SetMuffle(voice, c.muffle);
      EXPECT_FLOAT_EQ(device.MuffleOf(voice), c.muffle);
      // The driver writes in real time; a quarter of a second is plenty, ten seconds a failure.
      const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
      while (std::chrono::steady_clock::now() < deadline) {
        std::error_code error;
        if (std::filesystem::file_size(file, error) >= 4u * 44100u / 4u && !error) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
      }
      device.Stop(voice);
    }
    output = LeftChannel(file);
    ASSERT_GE(output.size(), 44100u / 4u);
    // The first buffers may hold silence from before the sound started; the share is a ratio,
    // so they only dilute both cases alike.
    const double share = HighShare(output);
    if (c.muffle == 0.0f) {
      clearShare = share;
      EXPECT_GT(share, 1.0) << "white noise carries its high end";
    } else {
      EXPECT_LT(share, clearShare * 0.05) << "clear " << clearShare << ", muffled " << share;
      double energy = 0.0;
      for (int16_t sample : output) energy += static_cast<double>(sample) * sample;
      EXPECT_GT(energy, 0.0) << "muffled is not silent";
    }
  }
  std::filesystem::remove_all(folder);
}

}  // namespace
