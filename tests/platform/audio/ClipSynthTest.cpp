#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>

#include "platform/audio/ClipSynth.h"

namespace engine {
namespace {

float Peak(const AudioClip& clip) {
  float peak = 0.0f;
  for (float s : clip.samples()) peak = std::max(peak, std::abs(s));
  return peak;
}

struct Maker {
  const char* name;
  std::function<AudioClipPtr()> make;
};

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
    EXPECT_NE(a->id(), b->id());
    EXPECT_EQ(a->frequency(), ClipSynth::kSampleRate);
    EXPECT_GT(a->length(), 0.1f);
    EXPECT_LE(Peak(*a), 1.0f);
    EXPECT_GT(Peak(*a), 0.3f);
    EXPECT_TRUE(std::all_of(a->samples().begin(), a->samples().end(),
                            [](float s) { return std::isfinite(s); }));
  }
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
  EXPECT_NEAR(clip->length(), 2.0f, 1e-3f);
  // The rest (0.5 s to 1 s) is silent, the notes around it are not.
  int rate = clip->frequency();
  const std::vector<float>& s = clip->samples();
  EXPECT_TRUE(std::all_of(s.begin() + rate / 2, s.begin() + rate, [](float v) { return v == 0; }));
  EXPECT_GT(std::abs(*std::max_element(s.begin() + rate, s.end())), 0.3f);
}

TEST(ClipSynthTest, LoopsWrapWithoutAClick) {
  for (const Maker& m : AllClips()) {
    std::string name = m.name;
    if (name != "swim" && name != "day" && name != "night") continue;
    SCOPED_TRACE(name);
    AudioClipPtr clip = m.make();
    const std::vector<float>& s = clip->samples();
    double sumSquares = 0.0;
    for (size_t i = 1; i < s.size(); ++i) sumSquares += std::pow(s[i] - s[i - 1], 2.0);
    float rmsStep = static_cast<float>(std::sqrt(sumSquares / static_cast<double>(s.size() - 1)));
    // Cutting filtered noise at an arbitrary point jumps by about the signal level, many times the
    // step between neighbours; a folded loop's wrap is an ordinary step.
    EXPECT_LT(std::abs(s.front() - s.back()), 4.0f * rmsStep);
  }
}

}  // namespace
}  // namespace engine
