#include "platform/web/OpenAlAudioDevice.h"

#include <AL/al.h>
#include <AL/alc.h>
#include <emscripten/emscripten.h>

#include <algorithm>
#include <array>
#include <map>
#include <vector>

#include "platform/audio/LowPassFilter.h"
#include "platform/audio/NullAudioDevice.h"
#include "platform/core/Log.h"

namespace engine {

namespace {

// AL_SOFT_source_spatialize, which emscripten's OpenAL offers but its headers do not name.
constexpr ALenum kSourceSpatialize = 0x1214;
// -6 dB at the cutoff, as LowPassFilter's two one-pole stages: a biquad of linear Q 0.5 (Web
// Audio reads a low-pass's Q in decibels).
constexpr double kQDecibels = -6.0206;
// Seconds a new cutoff takes to settle (the time constant of its glide).
constexpr double kGlideSeconds = 0.015;

// Wires a low-pass between the source's gain and the context's: emscripten's OpenAL keeps each
// source in AL.currentCtx.sources with its gain node there. Clear until told otherwise.
EM_JS(void, AddMuffleFilter, (ALuint sourceId, double qDecibels), {
  var context = AL.currentCtx;
  var source = context && context.sources[sourceId];
  if (!source || source.brineMuffle) return;
  var filter = context.audioCtx.createBiquadFilter();
  filter.type = 'lowpass';
  filter.Q.value = qDecibels;
  filter.frequency.value = context.audioCtx.sampleRate / 2;
  source.gain.disconnect();
  source.gain.connect(filter);
  filter.connect(context.gain);
  source.brineMuffle = filter;
});

// cutoffHz 0 or less: clear (the Nyquist frequency, where a Web Audio low-pass passes all).
EM_JS(void, SetMuffleCutoff, (ALuint sourceId, double cutoffHz, double glideSeconds), {
  var context = AL.currentCtx;
  var source = context && context.sources[sourceId];
  if (!source || !source.brineMuffle) return;
  var nyquist = context.audioCtx.sampleRate / 2;
  var frequency = cutoffHz > 0 ? Math.min(cutoffHz, nyquist) : nyquist;
  var parameter = source.brineMuffle.frequency;
  parameter.cancelScheduledValues(0);
  if (glideSeconds > 0) {
    parameter.setTargetAtTime(frequency, context.audioCtx.currentTime, glideSeconds);
  } else {
    parameter.value = frequency;
  }
  source.brineCutoff = frequency;
});

EM_JS(double, MuffleCutoff, (ALuint sourceId), {
  var context = AL.currentCtx;
  var source = context && context.sources[sourceId];
  return source && source.brineMuffle ? source.brineCutoff || context.audioCtx.sampleRate / 2 : -1;
});

EM_JS(int, ContextSampleRate, (),
      { return AL.currentCtx ? AL.currentCtx.audioCtx.sampleRate : 0; });

}  // namespace

struct OpenAlAudioDevice::State {
  struct CachedBuffer {
    // The buffer outlives a clip only while a source may still read it.
    std::weak_ptr<const AudioClip> clip;
    ALuint buffer = 0;
  };

  ALCdevice* device = nullptr;
  ALCcontext* context = nullptr;
  bool isPaused = false;
  int sampleRate = 0;
  // Used instead of OpenAL when it could not be opened.
  NullAudioDevice silent;
  std::map<uint64_t, CachedBuffer> buffers;
  std::array<ALuint, kSourceCount> sources{};
  // Which voice each source plays now; 0 when none was started there.
  std::array<VoiceId, kSourceCount> sourceVoices{};
  // The muffle each source's filter was last set to (clamped). The audio system sends every
  // voice's muffle every frame; each send is a call into JavaScript that restarts the filter's
  // glide, so only a change goes out.
  std::array<float, kSourceCount> muffles{};
  VoiceId nextVoice = 1;

  bool isOpen() const { return context != nullptr; }

  bool Open() {
    device = alcOpenDevice(nullptr);
    if (device == nullptr) {
      Log::Write("Audio: the browser gives no sound device, playing silently");
      return false;
    }
    context = alcCreateContext(device, nullptr);
    if (context == nullptr || alcMakeContextCurrent(context) != ALC_TRUE) {
      Log::Warning("Audio: no OpenAL context, playing silently");
      if (context != nullptr) alcDestroyContext(context);
      context = nullptr;
      alcCloseDevice(device);
      device = nullptr;
      return false;
    }
    alGenSources(kSourceCount, sources.data());
    sampleRate = ContextSampleRate();
    for (ALuint source : sources) {
      alSourcei(source, kSourceSpatialize, AL_FALSE);
      AddMuffleFilter(source, kQDecibels);
    }
    return true;
  }

  bool IsBusy(int index) const {
    ALint state = AL_STOPPED;
    alGetSourcei(sources[index], AL_SOURCE_STATE, &state);
    return state == AL_PLAYING || state == AL_PAUSED;
  }

  bool IsBufferInUse(ALuint buffer) const {
    for (int i = 0; i < kSourceCount; ++i) {
      ALint attached = 0;
      alGetSourcei(sources[i], AL_BUFFER, &attached);
      if (static_cast<ALuint>(attached) == buffer && IsBusy(i)) return true;
    }
    return false;
  }

  // OpenAL refuses to delete a buffer still attached to a source, even a stopped one.
  void DetachFromIdleSources(ALuint buffer) {
    for (int i = 0; i < kSourceCount; ++i) {
      ALint attached = 0;
      alGetSourcei(sources[i], AL_BUFFER, &attached);
      if (static_cast<ALuint>(attached) == buffer && !IsBusy(i))
        alSourcei(sources[i], AL_BUFFER, 0);
    }
  }

  void FreeUnusedBuffers() {
    for (auto it = buffers.begin(); it != buffers.end();) {
      if (it->second.clip.expired() && !IsBufferInUse(it->second.buffer)) {
        DetachFromIdleSources(it->second.buffer);
        alDeleteBuffers(1, &it->second.buffer);
        it = buffers.erase(it);
      } else {
        ++it;
      }
    }
  }

  ALuint BufferFor(const AudioClipPtr& clip) {
    auto it = buffers.find(clip->id());
    if (it != buffers.end()) return it->second.buffer;
    FreeUnusedBuffers();
    if (clip->channels() > 2) {
      Log::Write("Audio: clip '" + clip->name() + "' has more than two channels; not played");
      return 0;
    }
    const std::vector<int16_t> samples = clip->ToInt16();
    const ALenum format = clip->channels() == 1 ? AL_FORMAT_MONO16 : AL_FORMAT_STEREO16;
    // OpenAL's error is sticky: one left by any earlier call must not fail this clip.
    alGetError();
    ALuint buffer = 0;
    alGenBuffers(1, &buffer);
    alBufferData(buffer, format, samples.data(),
                 static_cast<ALsizei>(samples.size() * sizeof(int16_t)), clip->frequency());
    if (alGetError() != AL_NO_ERROR) {
      Log::Write("Audio: clip '" + clip->name() + "' could not be loaded");
      alDeleteBuffers(1, &buffer);
      return 0;
    }
    buffers[clip->id()] = CachedBuffer{clip, buffer};
    return buffer;
  }

  // The source still tied to voice, or -1.
  int SourceOf(VoiceId voice) const {
    if (voice == 0) return -1;
    for (int i = 0; i < kSourceCount; ++i) {
      if (sourceVoices[i] == voice) return i;
    }
    return -1;
  }

  int FreeSource() const {
    for (int i = 0; i < kSourceCount; ++i) {
      if (!IsBusy(i)) return i;
    }
    return -1;
  }
};

OpenAlAudioDevice::OpenAlAudioDevice() : state_(std::make_unique<State>()) { state_->Open(); }

OpenAlAudioDevice::~OpenAlAudioDevice() {
  State& s = *state_;
  if (!s.isOpen()) return;
  alSourceStopv(kSourceCount, s.sources.data());
  alDeleteSources(kSourceCount, s.sources.data());
  for (auto& [id, cached] : s.buffers) alDeleteBuffers(1, &cached.buffer);
  alcMakeContextCurrent(nullptr);
  alcDestroyContext(s.context);
  alcCloseDevice(s.device);
}

bool OpenAlAudioDevice::isOpen() const { return state_->isOpen(); }

VoiceId OpenAlAudioDevice::Play(const AudioClipPtr& clip, bool loop, float volume, float pitch) {
  State& s = *state_;
  if (!s.isOpen()) return s.silent.Play(clip, loop, volume, pitch);
  if (!clip || clip->frameCount() == 0) return 0;
  const ALuint buffer = s.BufferFor(clip);
  const int index = s.FreeSource();
  if (buffer == 0 || index < 0) return 0;
  const ALuint source = s.sources[index];
  alSourcei(source, AL_BUFFER, static_cast<ALint>(buffer));
  alSourcef(source, AL_GAIN, std::clamp(volume, 0.0f, 1.0f));
  alSourcef(source, AL_PITCH, pitch > 0.0f ? pitch : 1.0f);
  alSourcei(source, AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
  SetMuffleCutoff(source, 0.0, 0.0);
  s.muffles[index] = 0.0f;
  alSourcePlay(source);
  if (s.isPaused) alSourcePause(source);
  const VoiceId voice = s.nextVoice++;
  s.sourceVoices[index] = voice;
  return voice;
}

void OpenAlAudioDevice::Stop(VoiceId voice) {
  State& s = *state_;
  if (!s.isOpen()) return s.silent.Stop(voice);
  const int index = s.SourceOf(voice);
  if (index < 0) return;
  alSourceStop(s.sources[index]);
  s.sourceVoices[index] = 0;
}

void OpenAlAudioDevice::SetVolume(VoiceId voice, float volume) {
  State& s = *state_;
  if (!s.isOpen()) return s.silent.SetVolume(voice, volume);
  const int index = s.SourceOf(voice);
  if (index >= 0) alSourcef(s.sources[index], AL_GAIN, std::clamp(volume, 0.0f, 1.0f));
}

void OpenAlAudioDevice::SetMuffle(VoiceId voice, float muffle) {
  State& s = *state_;
  if (!s.isOpen()) return s.silent.SetMuffle(voice, muffle);
  const int index = s.SourceOf(voice);
  if (index < 0) return;
  const float clamped = LowPassFilter::ClampMuffle(muffle);
  if (clamped == s.muffles[index]) return;
  s.muffles[index] = clamped;
  SetMuffleCutoff(s.sources[index], clamped > 0.0f ? LowPassFilter::CutoffFor(clamped) : 0.0,
                  kGlideSeconds);
}

float OpenAlAudioDevice::CutoffOf(VoiceId voice) const {
  const State& s = *state_;
  const int index = s.isOpen() ? s.SourceOf(voice) : -1;
  return index < 0 ? -1.0f : static_cast<float>(MuffleCutoff(s.sources[index]));
}

void OpenAlAudioDevice::SetPaused(bool paused) {
  State& s = *state_;
  if (!s.isOpen()) return s.silent.SetPaused(paused);
  if (paused == s.isPaused) return;
  s.isPaused = paused;
  for (int i = 0; i < kSourceCount; ++i) {
    ALint state = AL_STOPPED;
    alGetSourcei(s.sources[i], AL_SOURCE_STATE, &state);
    if (paused && state == AL_PLAYING) alSourcePause(s.sources[i]);
    if (!paused && state == AL_PAUSED) alSourcePlay(s.sources[i]);
  }
}

}  // namespace engine
