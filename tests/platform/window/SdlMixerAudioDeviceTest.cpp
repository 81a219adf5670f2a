#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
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

}  // namespace
