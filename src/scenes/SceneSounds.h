#pragma once
// The levels the game's sounds are heard at, and the sounds every scene shares. Levels are peaks
// in dBFS of what a source sends to the mixer at full master volume: the bed (menu tune, sea
// ambience) sits at -18 dBFS under the events (clicks, bites, thuds, jingles) at -12 dBFS, so an
// event always reads over the bed. A scene fits each clip to the volume of the source that plays
// it, which for the game's own sources is fixed by their components.
#include "platform/audio/AudioClip.h"

namespace engine {
class AudioSource;
class UIRoot;
}  // namespace engine

namespace brine {

class SceneSounds {
 public:
  static constexpr float kMusicPeakDb = -18.0f;
  static constexpr float kEffectsPeakDb = -12.0f;

  static float Gain(float decibels);
  // Peak absolute sample of the clip; 0 for an empty clip.
  static float Peak(const engine::AudioClip& clip);
  // The clip rescaled so that its peak times sourceVolume is peakDb; null stays null.
  static engine::AudioClipPtr Fit(const engine::AudioClipPtr& clip, float sourceVolume,
                                  float peakDb);
  // The source volume that plays the clip at peakDb (at most 1).
  static float VolumeFor(const engine::AudioClip& clip, float peakDb);

  // The menu tune, synthesised once per process and shared by every load of the menu: it is
  // over a minute of music and the menu is loaded after every run.
  static engine::AudioClipPtr MenuTune();
  // Gives the UI root a 2D effects source with the click, which every button under it plays.
  static engine::AudioSource* AddButtonClicks(engine::UIRoot* root);
};

}  // namespace brine
