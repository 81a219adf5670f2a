/*
 * Plays audio sources inside a running Engine whose AudioSystem holds a NullAudioDevice, then
 * compares what the source reports with the voices the device holds. A test builds a source with
 * MakeSource, calls Play and steps the engine; time, volume changes and delayed destruction are
 * checked after those steps. A source and its device voice are tied together by the id from
 * voice(). gtest builds a new fixture, and so a new Engine, for each test, while Time and Log are
 * reached through static calls.
 */
#include <gtest/gtest.h>

#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/audio/ClipSynth.h"
#include "platform/audio/NullAudioDevice.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Ref.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"

namespace engine {
namespace {

// One engine step in seconds. Playback can only be seen to end on a step, so the timing checks
// allow one frame of lateness.
constexpr double kFrame = 1.0 / 60.0;

// Exact lengths: 1000 frames per second.
AudioClipPtr Clip(float seconds, const std::string& name = "clip") {
  // Clip(0.5f) gives 500 mono samples at 1000 per second, so the length is exactly 0.5 s. The
  // constant 0.1 makes the content irrelevant; these tests look at timing, volume and identity.
  return std::make_shared<AudioClip>(
      name, std::vector<float>(static_cast<size_t>(seconds * 1000.0f), 0.1f), 1000, 1);
}

class AudioSourceTest : public ::testing::Test {
 protected:
  // Runs after the engine member is constructed, so the echo is switched off from here on, not
  // during engine start-up.
  AudioSourceTest() { Log::SetEchoToStderr(false); }

  NullAudioDevice& device() {
    // Looked up on each call, so it follows a device swapped in by SetDevice. The reference cast
    // throws std::bad_cast if the system holds another kind of device, which fails the test at
    // once.
    return dynamic_cast<NullAudioDevice&>(engine.GetSystem<AudioSystem>().device());
  }

  // The returned pointer is not owned by the test. With playOnAwake off, playback waits for the
  // test's own Play call, so elapsed time can be measured from a known moment.
  AudioSource* MakeSource(AudioClipPtr clip, bool loop = false) {
    AudioSource* source = GameObject::Create("Speaker")->AddComponent<AudioSource>();
    source->playOnAwake = false;
    source->clip = std::move(clip);
    source->loop = loop;
    return source;
  }

  // Steps until the predicate holds (at most 20 s); returns the game time that took.
  template <class Done>
  double StepUntil(Done done) {
    double start = Time::timeAsDouble();
    // The predicate is checked before each step, so a source that has already ended yields 0. The
    // cap of 1200 steps, 20 s at 60 per second, keeps a source that never ends from hanging the
    // run; the callers' time checks then fail.
    for (int i = 0; i < 1200 && !done(); ++i) engine.Step();
    return Time::timeAsDouble() - start;
  }

  Engine engine;
};

TEST_F(AudioSourceTest, OneShotEndsAfterItsClipLengthInGameTimeNotEarlier) {
  AudioSource* source = MakeSource(Clip(0.5f));
  source->Play();
  // Kept from while the source plays, so the lookup after the end asks about this same voice.
  VoiceId voice = source->voice();
  ASSERT_NE(device().FindVoice(voice), nullptr);

  double played = StepUntil([&] { return !source->isPlaying(); });

  // 0.5 s is 30 frames. Rounding in the summed frame times may push the end to frame 31, hence a
  // full frame of slack above but only a rounding margin below.
  EXPECT_GE(played, 0.5 - 1e-6);
  EXPECT_LE(played, 0.5 + kFrame + 1e-6);
  EXPECT_EQ(device().FindVoice(voice), nullptr);
  EXPECT_EQ(engine.GetSystem<AudioSystem>().playingCount(), 0);
}

TEST_F(AudioSourceTest, PitchShortensThePlaybackInGameTime) {
  AudioSource* source = MakeSource(Clip(0.5f));
  source->pitch = 2.0f;
  source->Play();
  double played = StepUntil([&] { return !source->isPlaying(); });
  // At double pitch the 0.5 s clip lasts 0.5 / 2 = 0.25 s, or 15 frames.
  EXPECT_NEAR(played, 0.25, kFrame + 1e-6);
}

TEST_F(AudioSourceTest, TimeScaleZeroHoldsAOneShotAndPausesTheDevice) {
  AudioSource* source = MakeSource(Clip(0.5f));
  source->Play();
  // Six steps put the playback about 0.1 s in, so a position that wrongly restarted at zero would
  // show up below.
  engine.Step(6);
  float before = source->time();

  Time::SetTimeScale(0.0f);
  // Three seconds is far longer than what remains of the clip, so a source still counting real
  // time would have ended here.
  engine.StepSeconds(3.0);
  EXPECT_TRUE(source->isPlaying());
  EXPECT_FLOAT_EQ(source->time(), before);
  EXPECT_TRUE(device().isPaused());

  Time::SetTimeScale(1.0f);
  double rest = StepUntil([&] { return !source->isPlaying(); });
  EXPECT_FALSE(device().isPaused());
  // The position before the pause, about 0.1 s, plus the game time after it, about 0.4 s, must
  // make up the whole clip; the pause itself adds nothing.
  EXPECT_NEAR(before + rest, 0.5, kFrame + 1e-6);
}

TEST_F(AudioSourceTest, LoopingSourceKeepsItsOneVoiceAndWrapsItsTime) {
  AudioSource* source = MakeSource(Clip(0.5f), true);
  source->Play();
  // 2.2 s covers four full passes of the 0.5 s clip and 0.2 s of a fifth.
  engine.StepSeconds(2.2);

  ASSERT_TRUE(source->isPlaying());
  EXPECT_GE(source->time(), 0.0f);
  EXPECT_LT(source->time(), 0.5f);
  const NullAudioDevice::Voice* voice = device().FindVoice(source->voice());
  ASSERT_NE(voice, nullptr);
  EXPECT_TRUE(voice->isLooping);
  // One play call for all the passes: the looping is left to the voice, not done by playing the
  // clip again.
  EXPECT_EQ(device().playCount(), 1);
}

// Linear gain falls from 1 at the minimum to 0 at the maximum: for 1 to 11 at distance 6 it is (11
// - 6) / (11 - 1) = 0.5. Logarithmic gain is minimum over distance, 2 / 4 = 0.5, and stops falling
// at the maximum, so distances 20 and 40 both give 2 / 20 = 0.1. Closer than the minimum, both
// modes stay at 1.
TEST_F(AudioSourceTest, RolloffGainAtDistances) {
  AudioSource* source = MakeSource(Clip(0.5f));
  struct Case {
    AudioRolloffMode mode;
    float minDistance, maxDistance, distance, gain;
  };
  const Case cases[] = {
      {AudioRolloffMode::kLinear, 1, 11, 0, 1.0f},
      {AudioRolloffMode::kLinear, 1, 11, 1, 1.0f},
      {AudioRolloffMode::kLinear, 1, 11, 6, 0.5f},
      {AudioRolloffMode::kLinear, 1, 11, 11, 0.0f},
      {AudioRolloffMode::kLinear, 1, 11, 50, 0.0f},
      // A range with max below min must not divide by zero.
      {AudioRolloffMode::kLinear, 5, 2, 6, 0.0f},
      {AudioRolloffMode::kLogarithmic, 2, 20, 1, 1.0f},
      {AudioRolloffMode::kLogarithmic, 2, 20, 4, 0.5f},
      {AudioRolloffMode::kLogarithmic, 2, 20, 20, 0.1f},
      {AudioRolloffMode::kLogarithmic, 2, 20, 40, 0.1f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << static_cast<int>(c.mode) << " d=" << c.distance);
    source->rolloffMode = c.mode;
    source->minDistance = c.minDistance;
    source->maxDistance = c.maxDistance;
    EXPECT_NEAR(source->RolloffGain(c.distance), c.gain, 1e-6f);
  }
}

TEST_F(AudioSourceTest, DeviceVolumeFollowsTheDistanceToTheListener) {
  GameObject* camera = GameObject::Create("Main Camera");
  AudioSource* source = MakeSource(Clip(2.0f));
  source->rolloffMode = AudioRolloffMode::kLinear;
  source->maxDistance = 11.0f;
  source->volume = 0.8f;
  source->transform()->SetPosition({6, 0, 0});
  // Finds the voice afresh on each call and dereferences it unchecked, so the source must still be
  // playing. The 2 s clip easily outlasts the four steps below.
  auto deviceVolume = [&] { return device().FindVoice(source->voice())->volume; };

  // No listener: nothing to be far from.
  source->Play();
  EXPECT_FLOAT_EQ(deviceVolume(), 0.8f);

  camera->AddComponent<AudioListener>();
  engine.Step();
  // The camera was not moved and the source is 6 away, with minDistance left at its default. Half
  // gain on a volume of 0.8 gives 0.4, which fits a range of 1 to 11.
  EXPECT_NEAR(deviceVolume(), 0.4f, 1e-5f);

  source->transform()->SetPosition({0, 0, 11});
  engine.Step();
  EXPECT_NEAR(deviceVolume(), 0.0f, 1e-5f);

  // With no spatial blend the distance stops counting: the source still sits at the maximum
  // distance, yet its full 0.8 returns.
  source->spatialBlend = 0.0f;
  engine.Step();
  EXPECT_NEAR(deviceVolume(), 0.8f, 1e-5f);

  source->mute = true;
  engine.Step();
  EXPECT_EQ(deviceVolume(), 0.0f);
}

TEST_F(AudioSourceTest, TemporarySourcesDestroyedAfterTheirClipLengthPlayToTheEnd) {
  // The jingle pattern: a source added to the camera, played, destroyed after its length; and a
  // temporary object carrying the source, destroyed the same way. Both may overlap.
  GameObject* camera = GameObject::Create("Main Camera");
  camera->AddComponent<AudioListener>();
  AudioClipPtr jingle = ClipSynth::WinJingle();
  AudioSource* onCamera = camera->AddComponent<AudioSource>();
  onCamera->playOnAwake = false;
  onCamera->clip = jingle;
  onCamera->volume = 0.75f;
  onCamera->Play();
  // Destroys just the component, while the second case destroys the whole object. Both delays
  // equal the clip length, so the end of playback and the destruction fall together.
  Object::Destroy(onCamera, jingle->length());
  AudioSource* onTemp = MakeSource(jingle);
  onTemp->Play();
  Object::Destroy(onTemp->gameObject(), jingle->length());
  // The raw pointers can't be used once their targets are destroyed. A Ref can still be tested
  // then and turns false.
  Ref<AudioSource> cameraRef(onCamera);
  Ref<GameObject> tempRef(onTemp->gameObject());
  EXPECT_EQ(device().activeVoiceCount(), 2);

  // Stops about three frames short of the end, where both must still sound; the 0.1 s below then
  // carries them about three frames past it.
  engine.StepSeconds(jingle->length() - 0.05);
  ASSERT_TRUE(cameraRef && tempRef);
  EXPECT_TRUE(cameraRef->isPlaying());
  EXPECT_TRUE(tempRef->GetComponent<AudioSource>()->isPlaying());

  engine.StepSeconds(0.1);
  EXPECT_FALSE(cameraRef);
  EXPECT_FALSE(tempRef);
  EXPECT_TRUE(camera->isAlive());
  EXPECT_EQ(device().activeVoiceCount(), 0);
  EXPECT_EQ(engine.GetSystem<AudioSystem>().playingCount(), 0);
}

TEST_F(AudioSourceTest, DestroyingOrDeactivatingAPlayingSourceStopsItsVoice) {
  AudioSource* destroyed = MakeSource(Clip(5.0f), true);
  AudioSource* deactivated = MakeSource(Clip(5.0f), true);
  destroyed->Play();
  deactivated->Play();
  // Takes effect during the steps below, after which the destroyed pointer must not be touched.
  // Both clips loop, so neither voice could have ended by itself.
  Object::Destroy(destroyed->gameObject());
  deactivated->gameObject()->SetActive(false);
  engine.Step(2);

  EXPECT_FALSE(deactivated->isPlaying());
  EXPECT_EQ(device().activeVoiceCount(), 0);
  EXPECT_EQ(engine.GetSystem<AudioSystem>().playingCount(), 0);

  // Coming back with play-on-awake restarts it from the start.
  deactivated->playOnAwake = true;
  deactivated->gameObject()->SetActive(true);
  // Checked without a step in between: playback has to start within SetActive itself.
  EXPECT_TRUE(deactivated->isPlaying());
  EXPECT_EQ(deactivated->time(), 0.0f);
}

TEST_F(AudioSourceTest, PlayAgainRestartsWithTheNewClip) {
  AudioClipPtr day = Clip(4.0f, "day");
  AudioClipPtr night = Clip(4.0f, "night");
  AudioSource* background = MakeSource(day, true);
  background->Play();
  engine.StepSeconds(1.0);

  background->clip = night;
  // Assigning clip only sets what the next Play will use; the running voice keeps the old one.
  EXPECT_EQ(background->playingClip(), day);
  background->Play();

  EXPECT_EQ(background->playingClip(), night);
  EXPECT_EQ(background->time(), 0.0f);
  // The old voice must be released by the restart, or day and night would sound together.
  EXPECT_EQ(device().activeVoiceCount(), 1);
  EXPECT_EQ(device().FindVoice(background->voice())->clip, night);
}

TEST_F(AudioSourceTest, PlayWithoutClipOrOnAnInactiveObjectLogsAndPlaysNothing) {
  // Captured lines live in the static Log, so they are cleared first to keep earlier output from
  // satisfying the checks below.
  Log::ClearCaptured();
  AudioSource* noClip = MakeSource(nullptr);
  noClip->Play();
  AudioSource* inactive = MakeSource(Clip(1.0f));
  inactive->gameObject()->SetActive(false);
  inactive->Play();

  EXPECT_FALSE(noClip->isPlaying());
  EXPECT_FALSE(inactive->isPlaying());
  // Both calls are turned down before they reach the device.
  EXPECT_EQ(device().playCount(), 0);
  EXPECT_TRUE(Log::CapturedContains("no clip"));
  EXPECT_TRUE(Log::CapturedContains("not active and enabled"));
}

TEST_F(AudioSourceTest, InstantiatedCopyKeepsSettingsButNotThePlayback) {
  AudioSource* original = MakeSource(Clip(3.0f), true);
  original->volume = 0.65f;
  original->Play();
  AudioSource* copy = Object::Instantiate(original);

  ASSERT_NE(copy, nullptr);
  EXPECT_FALSE(copy->isPlaying());
  EXPECT_EQ(copy->clip, original->clip);
  EXPECT_FLOAT_EQ(copy->volume, 0.65f);
  EXPECT_TRUE(copy->loop);
  // The single voice is the original's; copying must not open a second one.
  EXPECT_EQ(device().activeVoiceCount(), 1);
}

TEST_F(AudioSourceTest, ANewDeviceTakesOverThePlayingSources) {
  AudioSource* loop = MakeSource(Clip(3.0f), true);
  loop->volume = 0.5f;
  loop->Play();
  auto replacement = std::make_unique<NullAudioDevice>();
  // Taken before the move, since the system owns the device afterwards and the unique_ptr here is
  // empty.
  NullAudioDevice* fresh = replacement.get();
  engine.GetSystem<AudioSystem>().SetDevice(std::move(replacement));

  // The id is read again after the swap, so the test does not require the new device to reuse the
  // old one.
  ASSERT_NE(fresh->FindVoice(loop->voice()), nullptr);
  EXPECT_TRUE(fresh->FindVoice(loop->voice())->isLooping);
  EXPECT_FLOAT_EQ(fresh->FindVoice(loop->voice())->volume, 0.5f);
  // Stopping must act on the new device, or the taken-over voice would stay active there.
  loop->Stop();
  EXPECT_EQ(fresh->activeVoiceCount(), 0);
}

}  // namespace
}  // namespace engine

namespace engine {
namespace {

// The player's music and effects volumes must reach the voices already playing, each bus its own.
TEST_F(AudioSourceTest, MasterVolumesScaleOnlyTheirOwnBusAndReachPlayingVoices) {
  AudioSource* music = MakeSource(Clip(5.0f), true);
  music->bus = AudioBus::kMusic;
  music->spatialBlend = 0.0f;
  music->volume = 0.5f;
  AudioSource* effect = MakeSource(Clip(5.0f), true);
  effect->spatialBlend = 0.0f;
  music->Play();
  effect->Play();
  AudioSystem& system = engine.GetSystem<AudioSystem>();
  system.SetMasterVolume(AudioBus::kMusic, 0.4f);
  system.SetMasterVolume(AudioBus::kEffects, 2.0f);
  engine.Step();
  // Source volume times bus volume: 0.5 * 0.4 = 0.2. The effect asked for a bus volume of 2.0,
  // which is clamped to 1, so it stays at its own full volume. Spatial blend is 0 on both, so
  // distance plays no part.
  EXPECT_FLOAT_EQ(device().FindVoice(music->voice())->volume, 0.2f);
  EXPECT_FLOAT_EQ(device().FindVoice(effect->voice())->volume, 1.0f);
  EXPECT_FLOAT_EQ(system.masterVolume(AudioBus::kEffects), 1.0f);
  system.SetMasterVolume(AudioBus::kEffects, 0.0f);
  engine.Step();
  EXPECT_FLOAT_EQ(device().FindVoice(effect->voice())->volume, 0.0f);
  EXPECT_FLOAT_EQ(device().FindVoice(music->voice())->volume, 0.2f);
}

}  // namespace
}  // namespace engine
