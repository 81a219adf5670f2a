#include "platform/audio/ClipSynth.h"

#include <algorithm>
#include <array>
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

// One turn of a sine, looked up with linear interpolation: the menu tune needs millions of
// oscillator samples, and std::sin for each would make loading the menu visibly slower.
class SineTable {
 public:
  SineTable() {
    for (int i = 0; i <= kSize; ++i) table_[i] = std::sin(kTwoPi * static_cast<float>(i) / kSize);
  }
  // phase in turns, [0, 1).
  float At(float phase) const {
    float x = phase * kSize;
    int i = std::clamp(static_cast<int>(x), 0, kSize - 1);
    float f = x - static_cast<float>(i);
    return table_[i] + f * (table_[i + 1] - table_[i]);
  }

 private:
  static constexpr int kSize = 4096;
  std::array<float, kSize + 1> table_{};
};

const SineTable& Sines() {
  static const SineTable table;
  return table;
}

float MidiToHz(float midiNote) { return 440.0f * std::pow(2.0f, (midiNote - 69.0f) / 12.0f); }

// A note of a few sine partials with an attack, an exponential decay while held and a straight
// release after it, added into a loop at a frame index that wraps around its end.
struct Tone {
  int start = 0;
  // Frames the note is held before its release.
  int frames = 0;
  float midiNote = 60.0f;
  float gain = 1.0f;
  float attackSeconds = 0.01f;
  // Time constant of the decay while held; 0 holds the level.
  float decaySeconds = 0.0f;
  float releaseSeconds = 0.1f;
  // Gains of the first three partials.
  std::array<float, 3> partials{1.0f, 0.0f, 0.0f};
};

int FramesAt(float seconds, float rate) {
  return std::max(1, static_cast<int>(std::lround(seconds * rate)));
}

void AddTone(std::vector<float>& loop, const Tone& tone, float rate) {
  const SineTable& sine = Sines();
  const int length = static_cast<int>(loop.size());
  if (length == 0) return;
  const int attack = FramesAt(tone.attackSeconds, rate);
  const int release = FramesAt(tone.releaseSeconds, rate);
  const float step = MidiToHz(tone.midiNote) / rate;
  const float decay =
      tone.decaySeconds > 0.0f ? std::exp(-1.0f / (tone.decaySeconds * rate)) : 1.0f;
  std::array<float, 3> phases{};
  float level = tone.gain;
  int index = ((tone.start % length) + length) % length;
  for (int i = 0; i < tone.frames + release; ++i) {
    float env = level;
    if (i < attack) env *= static_cast<float>(i) / static_cast<float>(attack);
    if (i >= tone.frames) {
      env *= 1.0f - static_cast<float>(i - tone.frames) / static_cast<float>(release);
    }
    float sample = 0.0f;
    for (int k = 0; k < 3; ++k) {
      if (tone.partials[k] == 0.0f) continue;
      sample += tone.partials[k] * sine.At(phases[k]);
      phases[k] += step * static_cast<float>(k + 1);
      while (phases[k] >= 1.0f) phases[k] -= 1.0f;
    }
    loop[index] += env * sample;
    level *= decay;
    if (++index == length) index = 0;
  }
}

// A feedback echo on a loop, as if the loop had been playing forever: the second lap hears the
// echoes of the end of the first, so the start carries the echoes of the end.
void AddLoopedEcho(std::vector<float>& loop, int delayFrames, float feedback, float mix) {
  const int length = static_cast<int>(loop.size());
  if (length == 0 || delayFrames <= 0) return;
  std::vector<float> echo(length, 0.0f);
  const int delay = delayFrames % length;
  for (int lap = 0; lap < 2; ++lap) {
    int from = length - delay;
    for (int i = 0; i < length; ++i) {
      echo[i] = feedback * (loop[from] + echo[from]);
      if (++from == length) from = 0;
    }
  }
  for (int i = 0; i < length; ++i) loop[i] += mix * echo[i];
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

AudioClipPtr ClipSynth::MenuTune(uint32_t seed, float seconds) {
  // Half the clips' rate: the highest partial of the tune is under 3 kHz, and over a minute of
  // music at the full rate would cost the menu's first load twice the time.
  constexpr int kTuneRate = kSampleRate / 2;
  constexpr float kTuneHz = static_cast<float>(kTuneRate);
  constexpr float kBeatsPerMinute = 84.0f;
  constexpr int kBarsPerPhrase = 4;
  // Major pentatonic from C4 to A5: no semitone steps, so no two notes ever clash.
  constexpr std::array<float, 10> kScale{60, 62, 64, 67, 69, 72, 74, 76, 79, 81};
  struct Chord {
    float bass;
    std::array<float, 3> pad;
    // Pitch classes the melody lands on at the start and the end of the bar.
    std::array<int, 3> tones;
  };
  // C, A minor, D-G-A, G6: every note in the scale, and the last leads back to the first.
  const std::array<Chord, kBarsPerPhrase> chords{{
      {48, {60, 64, 67}, {0, 4, 7}},
      {45, {57, 60, 64}, {9, 0, 4}},
      {50, {62, 67, 69}, {2, 7, 9}},
      {43, {55, 62, 64}, {7, 2, 4}},
  }};
  // Beats of each note in a bar; a negative length is a rest.
  const std::vector<std::vector<float>> rhythms{
      {1, 1, 2}, {2, 1, 1}, {1.5f, 0.5f, 2}, {1, 1, 1, 1}, {0.5f, 0.5f, 1, 2}, {3, 1}, {2, 2}};
  const std::vector<float> closingRhythm{2, -2};

  const int beat = FramesAt(60.0f / kBeatsPerMinute, kTuneHz);
  const int bar = 4 * beat;
  const int phraseFrames = kBarsPerPhrase * bar;
  const float phraseSeconds = static_cast<float>(phraseFrames) / kTuneHz;
  const float wanted = std::isfinite(seconds) ? seconds : 72.0f;
  const int phrases = std::clamp(static_cast<int>(std::lround(wanted / phraseSeconds)),
                                 static_cast<int>(std::ceil(60.0f / phraseSeconds)),
                                 static_cast<int>(std::floor(90.0f / phraseSeconds)));
  const int length = phrases * phraseFrames;

  // The pad and the bass repeat with every phrase: one phrase of them, rendered as if it looped,
  // is laid end to end.
  std::vector<float> accompaniment(phraseFrames, 0.0f);
  for (int b = 0; b < kBarsPerPhrase; ++b) {
    const Chord& chord = chords[b];
    const bool isLastBar = b == kBarsPerPhrase - 1;
    for (float padNote : chord.pad) {
      Tone pad;
      pad.start = b * bar;
      pad.frames = bar;
      pad.midiNote = padNote;
      pad.gain = 0.09f;
      pad.attackSeconds = 0.5f;
      // Rings into the next bar, so chords blend instead of stepping.
      pad.releaseSeconds = 0.8f;
      pad.partials = {1.0f, 0.15f, 0.0f};
      AddTone(accompaniment, pad, kTuneHz);
    }
    for (int half = 0; half < (isLastBar ? 1 : 2); ++half) {
      Tone bass;
      bass.start = b * bar + half * 2 * beat;
      bass.frames = static_cast<int>((isLastBar ? 3.6f : 1.8f) * static_cast<float>(beat));
      bass.midiNote = chord.bass;
      bass.gain = 0.3f;
      bass.decaySeconds = 0.6f;
      bass.releaseSeconds = 0.2f;
      bass.partials = {1.0f, 0.35f, 0.1f};
      AddTone(accompaniment, bass, kTuneHz);
    }
  }

  // Phrases go A A' B B' A A' ...: each pair shares its melody, the second ending anew. Each of
  // the four is rendered once, with the ring of its last note, and added wherever it plays.
  const int ring = FramesAt(1.0f, kTuneHz);
  auto renderPhrase = [&](int kind) {
    std::vector<float> out(phraseFrames + ring, 0.0f);
    const uint32_t theme = seed * 2654435761u + static_cast<uint32_t>(kind / 2) * 97u;
    const bool isAnswer = kind % 2 == 1;
    Noise notes(theme);
    Noise ending(theme + 1u + (isAnswer ? 13u : 0u));
    int degree = 5;
    for (int b = 0; b < kBarsPerPhrase; ++b) {
      const Chord& chord = chords[b];
      const bool isLastBar = b == kBarsPerPhrase - 1;
      Noise& choose = isLastBar ? ending : notes;
      const std::vector<float>& rhythm =
          isLastBar && isAnswer
              ? closingRhythm
              : rhythms[static_cast<size_t>((choose.Next() * 0.5f + 0.5f) * 6.999f)];
      auto fits = [&](int d) {
        const int pitchClass = static_cast<int>(kScale[d]) % 12;
        return std::find(chord.tones.begin(), chord.tones.end(), pitchClass) != chord.tones.end();
      };
      float at = 0.0f;
      for (size_t n = 0; n < rhythm.size(); ++n) {
        const float beats = std::abs(rhythm[n]);
        if (rhythm[n] > 0.0f) {
          const int steps[] = {-2, -1, -1, 0, 1, 1, 2};
          degree += steps[static_cast<int>((choose.Next() * 0.5f + 0.5f) * 6.999f)];
          degree = std::clamp(degree, 2, 8);
          if (n == 0 || n + 1 == rhythm.size()) {
            // The nearest chord tone, so each bar opens and ends in its harmony.
            for (int reach : {0, 1, -1, 2, -2}) {
              const int candidate = std::clamp(degree + reach, 2, 8);
              if (fits(candidate)) {
                degree = candidate;
                break;
              }
            }
          }
          Tone note;
          note.start = b * bar + static_cast<int>(at * static_cast<float>(beat));
          note.frames = static_cast<int>(0.9f * beats * static_cast<float>(beat));
          note.midiNote = kScale[degree];
          note.gain = 0.35f;
          note.decaySeconds = 0.9f;
          note.releaseSeconds = 0.35f;
          note.partials = {1.0f, 0.3f, 0.12f};
          AddTone(out, note, kTuneHz);
        }
        at += beats;
      }
    }
    return out;
  };
  std::array<std::vector<float>, 4> kinds;
  std::vector<float> melody(length, 0.0f);
  for (int phrase = 0; phrase < phrases; ++phrase) {
    const int kind = ((phrase / 2) % 2) * 2 + phrase % 2;
    if (kinds[kind].empty()) kinds[kind] = renderPhrase(kind);
    const std::vector<float>& rendered = kinds[kind];
    int index = phrase * phraseFrames;
    for (float sample : rendered) {
      melody[index] += sample;
      if (++index == length) index = 0;
    }
  }
  // A dotted-eighth echo gives the bells room without smearing the harmony.
  AddLoopedEcho(melody, 3 * beat / 4, 0.35f, 0.35f);
  std::vector<float> mix(length);
  for (int i = 0; i < length; ++i) mix[i] = melody[i] + accompaniment[i % phraseFrames];
  NormalisePeak(mix, 0.8f);
  return std::make_shared<AudioClip>("MenuTune", std::move(mix), kTuneRate, 1);
}

AudioClipPtr ClipSynth::Click(uint32_t seed) {
  const int frames = Frames(0.045f);
  Noise noise(seed);
  std::vector<float> out(frames);
  float previous = 0.0f;
  for (int i = 0; i < frames; ++i) {
    const float t = static_cast<float>(i) / kRate;
    const float white = noise.Next();
    // Differenced noise keeps only the high end: the tick of a key rather than a hiss.
    const float tick = 0.5f * (white - previous) * std::exp(-t / 0.003f);
    previous = white;
    const float body = std::sin(kTwoPi * 1700.0f * t) * std::exp(-t / 0.01f);
    out[i] = tick + 0.7f * body;
  }
  out.back() = 0.0f;
  NormalisePeak(out, 0.8f);
  return MakeMono("Click", std::move(out));
}

}  // namespace engine
