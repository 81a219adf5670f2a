/*
 * Renders the synthesized clips and measures their samples: peak, loudness, length and the step
 * between neighbouring samples. Peak, Rms and StepQuantile turn "audible" and "seamless" into
 * numbers that hold without listening. Determinism is checked by rendering twice with the same
 * arguments and comparing samples. The loop tests compare the jump from the last sample to the
 * first with the steps inside the clip.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>

#include "platform/audio/ClipSynth.h"

namespace engine {
namespace {

// Takes the absolute value, so a negative swing counts as much as a positive one. An empty clip
// gives 0 and would fail the audibility check.
float Peak(const AudioClip& clip) {
  float peak = 0.0f;
  for (float s : clip.samples()) peak = std::max(peak, std::abs(s));
  return peak;
}

struct Maker {
  const char* name;
  std::function<AudioClipPtr()> make;
};

// Holds functions instead of finished clips, so a test can render each one twice. The lambdas fix
// the arguments for the makers that need them.
std::vector<Maker> AllClips() {
  return {
      {"battle start", ClipSynth::BattleStartJingle},
      {"win", ClipSynth::WinJingle},
      {"lose", ClipSynth::LoseJingle},
      {"family", ClipSynth::FamilyFoundJingle},
      {"boss", ClipSynth::BossBeatenJingle},
      {"bite", [] { return ClipSynth::Bite("Bite", 7); }},
      {"swim", [] { return ClipSynth::SwimmingLoop(3); }},
      {"day", [] { return ClipSynth::Ambience(true, 11); }},
      {"night", [] { return ClipSynth::Ambience(false, 11); }},
  };
}

TEST(ClipSynthTest, EveryClipIsDeterministicAudibleAndInRange) {
  for (const Maker& m : AllClips()) {
    SCOPED_TRACE(m.name);
    AudioClipPtr a = m.make();
    AudioClipPtr b = m.make();
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->samples(), b->samples());
    // Equal samples but different ids: each call has to build a new clip, not hand out a cached
    // one.
    EXPECT_NE(a->id(), b->id());
    EXPECT_EQ(a->frequency(), ClipSynth::kSampleRate);
    EXPECT_GT(a->length(), 0.1f);
    EXPECT_LE(Peak(*a), 1.0f);
    EXPECT_GT(Peak(*a), 0.3f);
    EXPECT_TRUE(std::all_of(a->samples().begin(), a->samples().end(),
                            [](float s) { return std::isfinite(s); }));
  }
}

// Largest step between neighbours that a share `quantile` of the steps stay under.
float StepQuantile(const std::vector<float>& s, double quantile) {
  std::vector<float> steps;
  for (size_t i = 1; i < s.size(); ++i) steps.push_back(std::abs(s[i] - s[i - 1]));
  auto at = steps.begin() + static_cast<long>(quantile * static_cast<double>(steps.size() - 1));
  std::nth_element(steps.begin(), at, steps.end());
  return *at;
}

// The range must lie inside s and count must be above zero. Summing in double keeps precision over
// the millions of samples in a minute of sound.
float Rms(const std::vector<float>& s, size_t from, size_t count) {
  double sum = 0.0;
  for (size_t i = from; i < from + count; ++i) sum += static_cast<double>(s[i]) * s[i];
  return static_cast<float>(std::sqrt(sum / static_cast<double>(count)));
}

TEST(ClipSynthTest, MenuTuneIsAMinuteOrMoreOfMusicThatLoopsWithoutASeam) {
  AudioClipPtr tune = ClipSynth::MenuTune(7);
  const std::vector<float>& s = tune->samples();
  EXPECT_EQ(tune->channels(), 1);
  EXPECT_GE(tune->length(), 60.0f);
  EXPECT_LE(tune->length(), 90.0f);
  EXPECT_NEAR(Peak(*tune), 0.8f, 1e-4f);
  EXPECT_TRUE(std::all_of(s.begin(), s.end(), [](float v) { return std::isfinite(v); }));
  EXPECT_EQ(ClipSynth::MenuTune(7)->samples(), s);
  EXPECT_NE(ClipSynth::MenuTune(8)->samples(), s);

  // The jump from the last sample back to the first is an ordinary step of the music, and the
  // music plays on across the loop point instead of fading out and in around it.
  EXPECT_LE(std::abs(s.back() - s.front()), StepQuantile(s, 0.99));
  // Samples in one second, which equals the frame rate because the tune is mono. Half a second at
  // each end is then compared with the whole.
  const size_t second = static_cast<size_t>(tune->frequency());
  const float overall = Rms(s, 0, s.size());
  EXPECT_GT(Rms(s, 0, second / 2), 0.3f * overall);
  EXPECT_GT(Rms(s, s.size() - second / 2, second / 2), 0.3f * overall);
}

TEST(ClipSynthTest, MenuTuneLengthIsKeptBetweenAMinuteAndAMinuteAndAHalf) {
  // The last three requests are out of range, negative and not a number; each must still end up
  // between 60 and 90 s.
  for (float asked : {0.0f, 30.0f, 72.0f, 85.0f, 600.0f, -5.0f, NAN}) {
    SCOPED_TRACE(asked);
    const float length = ClipSynth::MenuTune(1, asked)->length();
    EXPECT_GE(length, 60.0f);
    EXPECT_LE(length, 90.0f);
  }
  // Inside the range the request has to count, so returning one fixed length would fail here.
  EXPECT_GT(ClipSynth::MenuTune(1, 85.0f)->length(), ClipSynth::MenuTune(1, 60.0f)->length());
}

TEST(ClipSynthTest, ClickIsAShortDeterministicTickEndingOnSilence) {
  AudioClipPtr click = ClipSynth::Click(3);
  EXPECT_LT(click->length(), 0.1f);
  EXPECT_GT(click->length(), 0.01f);
  EXPECT_NEAR(Peak(*click), 0.8f, 1e-4f);
  // Ending on exactly zero avoids an audible jump when the voice stops.
  EXPECT_EQ(click->samples().back(), 0.0f);
  EXPECT_EQ(ClipSynth::Click(3)->samples(), click->samples());
}

TEST(ClipSynthTest, SeedsChangeNoiseButNotLength) {
  AudioClipPtr a = ClipSynth::Bite("Bite", 1);
  AudioClipPtr b = ClipSynth::Bite("Bite", 2);
  EXPECT_EQ(a->frameCount(), b->frameCount());
  EXPECT_NE(a->samples(), b->samples());
}

TEST(ClipSynthTest, JingleLengthFollowsBeatsAndTempoIncludingRests) {
  AudioClipPtr clip = ClipSynth::Jingle("j", {{60, 1.0f}, {-1, 1.0f}, {64, 2.0f}}, 120.0f,
                                        ClipSynth::Waveform::kSine);
  // Four beats at 120 per minute, 0.5 s each, make 2 s. The pitch of -1 marks a rest, which takes
  // up its beat like a note.
  EXPECT_NEAR(clip->length(), 2.0f, 1e-3f);
  // The rest (0.5 s to 1 s) is silent, the notes around it are not.
  int rate = clip->frequency();
  const std::vector<float>& s = clip->samples();
  EXPECT_TRUE(std::all_of(s.begin() + rate / 2, s.begin() + rate, [](float v) { return v == 0; }));
  EXPECT_GT(std::abs(*std::max_element(s.begin() + rate, s.end())), 0.3f);
}

TEST(ClipSynthTest, FoldedLoopWrapsAsSmoothlyAsItRunsInside) {
  // 2.3 cycles of a sine: cut plainly it would jump from sin(2.3 turns) back to 0.
  const int length = 2000;
  const int fade = 250;
  std::vector<float> rendered(length + fade);
  for (size_t i = 0; i < rendered.size(); ++i) {
    // The rendering runs 250 samples past the loop length, giving the fold material to blend.
    // Sample 1999 is near sin(0.3 turns) = 0.95 while sample 0 is 0, so a plain cut would jump by
    // about 0.95.
    rendered[i] = std::sin(2.0f * 3.14159265f * 2.3f * static_cast<float>(i) / length);
  }
  std::vector<float> loop = ClipSynth::FoldLoop(rendered, fade);

  ASSERT_EQ(loop.size(), static_cast<size_t>(length));
  float largestStep = 0.0f;
  for (size_t i = 1; i < loop.size(); ++i) {
    largestStep = std::max(largestStep, std::abs(loop[i] - loop[i - 1]));
  }
  float plainCut = std::abs(rendered[length - 1] - rendered[0]);
  EXPECT_GT(plainCut, 0.5f);
  EXPECT_LE(std::abs(loop.back() - loop.front()), largestStep);
  // Past the fade the rendering is untouched.
  EXPECT_EQ(loop[fade], rendered[fade]);
  EXPECT_EQ(loop[length - 1], rendered[length - 1]);
}

TEST(ClipSynthTest, FoldLoopClampsItsFadeToTheRendering) {
  // A fade of 10 on four samples is cut to 2, leaving two for the loop. A negative fade counts as
  // none and returns the input whole.
  EXPECT_EQ(ClipSynth::FoldLoop({1, 2, 3, 4}, 10).size(), 2u);
  EXPECT_EQ(ClipSynth::FoldLoop({1, 2, 3}, -1), (std::vector<float>{1, 2, 3}));
  EXPECT_TRUE(ClipSynth::FoldLoop({}, 3).empty());
}

}  // namespace
}  // namespace engine
