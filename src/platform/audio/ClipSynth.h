#pragma once
// Makes the game's sounds in code, so no asset files ship: short jingles from note lists, bites
// (noise bursts with an envelope), the swimming loop and the day and night ambience loops.
// Output is a pure function of the arguments (own seeded generator, no global state), so the same
// call gives the same samples on every run. Loops are seamless: the last sample leads into the
// first as smoothly as any two neighbours inside the loop.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/audio/AudioClip.h"

namespace engine {

class ClipSynth {
 public:
  static constexpr int kSampleRate = 22050;

  enum class Waveform { kSine, kSquare, kTriangle, kSaw };

  struct Note {
    // MIDI note number (69 = A4, 440 Hz); negative for a rest.
    float midiNote;
    float beats;
  };

  // Mono clip of the notes played one after another; peak level 0.8. Rests keep their time.
  static AudioClipPtr Jingle(const std::string& name, const std::vector<Note>& notes,
                             float beatsPerMinute, Waveform waveform);
  static AudioClipPtr BattleStartJingle();
  static AudioClipPtr WinJingle();
  static AudioClipPtr LoseJingle();
  static AudioClipPtr FamilyFoundJingle();
  static AudioClipPtr BossBeatenJingle();

  // A snap of filtered noise over a low thump, `seconds` long (at least 0.05 s).
  static AudioClipPtr Bite(const std::string& name, uint32_t seed, float seconds = 0.25f);
  // A short low blow: a falling sine under dark noise, `seconds` long (at least 0.05 s).
  static AudioClipPtr Thud(const std::string& name, uint32_t seed, float seconds = 0.22f);
  // Water rushing past in strokes; meant to loop.
  static AudioClipPtr SwimmingLoop(uint32_t seed, float seconds = 2.0f);
  // Waves with swells (day: brighter, with distant calls; night: darker, with a low drone).
  static AudioClipPtr Ambience(bool isDay, uint32_t seed, float seconds = 8.0f);
  // A calm tune in C major pentatonic: a bell-like melody with a soft echo over a pad and a bass,
  // in four-bar phrases on a four-chord cycle at 84 beats per minute. Its length is `seconds`
  // rounded to whole four-bar phrases and kept within 60-90 s. Made as an endless performance
  // folded onto one loop: what rings on past the end sounds over the start, so the loop has no
  // seam. The seed picks the melody. Made at half kSampleRate (all of it lies below 3 kHz).
  // Peak level 0.8.
  static AudioClipPtr MenuTune(uint32_t seed, float seconds = 72.0f);
  // A short, dry tick for UI buttons (about 45 ms), ending on silence. Peak level 0.8.
  static AudioClipPtr Click(uint32_t seed);

  // Turns a rendering that ran fadeFrames past the loop's end into a seamless loop of
  // size - fadeFrames frames: the overrun is cross-faded (equal power) into the start, so the
  // last frame runs on into the first as the rendering itself ran on. fadeFrames is clamped to
  // [0, size / 2].
  static std::vector<float> FoldLoop(const std::vector<float>& rendered, int fadeFrames);
};

}  // namespace engine
