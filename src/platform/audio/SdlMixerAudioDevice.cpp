#include "platform/audio/SdlMixerAudioDevice.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "platform/audio/LowPassFilter.h"
#include "platform/audio/NullAudioDevice.h"
#include "platform/audio/WavFile.h"
#include "platform/core/Log.h"

namespace engine {

namespace {

constexpr int kFrequency = 44100;
constexpr int kOutputChannels = 2;
constexpr int kChunkFrames = 1024;

int MixerVolume(float volume) {
  if (!(volume > 0.0f)) return 0;
  return static_cast<int>(std::lround(std::min(volume, 1.0f) * MIX_MAX_VOLUME));
}

// One channel's muffle: the main thread writes the wanted amount, the mixer's thread filters.
struct ChannelMuffle {
  std::atomic<float> wanted{0.0f};
  LowPassFilter filter;
};

// Runs on the mixer's thread for every buffer of the channel (16-bit stereo, as opened).
void MuffleEffect(int /*channel*/, void* stream, int length, void* data) {
  auto* muffle = static_cast<ChannelMuffle*>(data);
  const float wanted = muffle->wanted.load(std::memory_order_relaxed);
  if (wanted != muffle->filter.muffle()) muffle->filter.SetMuffle(wanted, kFrequency);
  const int frames = length / static_cast<int>(sizeof(int16_t) * kOutputChannels);
  muffle->filter.Process(static_cast<int16_t*>(stream), frames, kOutputChannels);
}

}  // namespace

struct SdlMixerAudioDevice::State {
  struct CachedChunk {
    // The chunk outlives a clip only while a channel may still read it.
    std::weak_ptr<const AudioClip> clip;
    Mix_Chunk* chunk = nullptr;
  };

  bool isOpen = false;
  bool isPaused = false;
  // Used instead of the mixer when it could not be opened.
  NullAudioDevice silent;
  std::map<uint64_t, CachedChunk> chunks;
  // Which voice each channel plays now; 0 when none was started there.
  std::array<VoiceId, kChannelCount> channelVoices{};
  std::map<VoiceId, int> voiceChannels;
  std::array<ChannelMuffle, kChannelCount> muffles;
  VoiceId nextVoice = 1;

  bool Open();
  Mix_Chunk* ChunkFor(const AudioClipPtr& clip);
  void FreeUnusedChunks();
  bool IsChunkInUse(const Mix_Chunk* chunk) const;
  // The channel still tied to voice, or -1.
  int ChannelOf(VoiceId voice) const;
};

bool SdlMixerAudioDevice::State::Open() {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    Log::Write(std::string("Audio: no sound device (") + SDL_GetError() + "), playing silently");
    return false;
  }
  if (Mix_OpenAudio(kFrequency, AUDIO_S16SYS, kOutputChannels, kChunkFrames) != 0) {
    Log::Warning(std::string("Audio: the mixer could not open (") + Mix_GetError() +
                 "), playing silently");
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return false;
  }
  Mix_AllocateChannels(kChannelCount);
  return true;
}

Mix_Chunk* SdlMixerAudioDevice::State::ChunkFor(const AudioClipPtr& clip) {
  auto it = chunks.find(clip->id());
  if (it != chunks.end()) return it->second.chunk;
  FreeUnusedChunks();
  std::vector<uint8_t> bytes = WavFile::Encode(*clip);
  Mix_Chunk* chunk =
      Mix_LoadWAV_RW(SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size())), 1);
  if (chunk == nullptr) {
    Log::Write("Audio: clip '" + clip->name() + "' could not be loaded (" + Mix_GetError() + ")");
    return nullptr;
  }
  chunks[clip->id()] = CachedChunk{clip, chunk};
  return chunk;
}

bool SdlMixerAudioDevice::State::IsChunkInUse(const Mix_Chunk* chunk) const {
  for (int channel = 0; channel < kChannelCount; ++channel) {
    if (Mix_Playing(channel) && Mix_GetChunk(channel) == chunk) return true;
  }
  return false;
}

void SdlMixerAudioDevice::State::FreeUnusedChunks() {
  for (auto it = chunks.begin(); it != chunks.end();) {
    if (it->second.clip.expired() && !IsChunkInUse(it->second.chunk)) {
      Mix_FreeChunk(it->second.chunk);
      it = chunks.erase(it);
    } else {
      ++it;
    }
  }
}

int SdlMixerAudioDevice::State::ChannelOf(VoiceId voice) const {
  auto it = voiceChannels.find(voice);
  if (it == voiceChannels.end()) return -1;
  return channelVoices[it->second] == voice ? it->second : -1;
}

SdlMixerAudioDevice::SdlMixerAudioDevice() : state_(std::make_unique<State>()) {
  state_->isOpen = state_->Open();
}

SdlMixerAudioDevice::~SdlMixerAudioDevice() {
  if (!state_->isOpen) return;
  Mix_HaltChannel(-1);
  for (auto& [id, cached] : state_->chunks) Mix_FreeChunk(cached.chunk);
  Mix_CloseAudio();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

VoiceId SdlMixerAudioDevice::Play(const AudioClipPtr& clip, bool loop, float volume, float pitch) {
  State& s = *state_;
  if (!s.isOpen) return s.silent.Play(clip, loop, volume, pitch);
  if (!clip || clip->frameCount() == 0) return 0;
  Mix_Chunk* chunk = s.ChunkFor(clip);
  if (chunk == nullptr) return 0;
  // A free channel is picked first so its volume is set before the first samples are mixed.
  int channel = Mix_GroupAvailable(-1);
  if (channel < 0 || channel >= kChannelCount) return 0;
  Mix_Volume(channel, MixerVolume(volume));
  // The mixer drops a channel's effects when its sound ends, so each sound registers it anew; a
  // new sound starts clear until the system says otherwise. The channel was free, so no effect of
  // it runs on the mixer's thread while its filter is reset here; registered before the sound
  // starts, the effect filters its very first buffer.
  ChannelMuffle& muffle = s.muffles[static_cast<size_t>(channel)];
  muffle.wanted.store(0.0f, std::memory_order_relaxed);
  muffle.filter.SetMuffle(0.0f, kFrequency);
  muffle.filter.Reset();
  // A failed start may have left the effect registered; filtering twice would muffle twice.
  Mix_UnregisterEffect(channel, MuffleEffect);
  Mix_RegisterEffect(channel, MuffleEffect, nullptr, &muffle);
  if (Mix_PlayChannel(channel, chunk, loop ? -1 : 0) < 0) return 0;
  if (s.isPaused) Mix_Pause(channel);
  VoiceId voice = s.nextVoice++;
  s.voiceChannels.erase(s.channelVoices[channel]);
  s.channelVoices[channel] = voice;
  s.voiceChannels[voice] = channel;
  return voice;
}

void SdlMixerAudioDevice::Stop(VoiceId voice) {
  State& s = *state_;
  if (!s.isOpen) return s.silent.Stop(voice);
  int channel = s.ChannelOf(voice);
  s.voiceChannels.erase(voice);
  if (channel < 0) return;
  s.channelVoices[channel] = 0;
  Mix_HaltChannel(channel);
}

void SdlMixerAudioDevice::SetVolume(VoiceId voice, float volume) {
  State& s = *state_;
  if (!s.isOpen) return s.silent.SetVolume(voice, volume);
  int channel = s.ChannelOf(voice);
  if (channel >= 0) Mix_Volume(channel, MixerVolume(volume));
}

void SdlMixerAudioDevice::SetMuffle(VoiceId voice, float muffle) {
  State& s = *state_;
  if (!s.isOpen) return s.silent.SetMuffle(voice, muffle);
  int channel = s.ChannelOf(voice);
  if (channel < 0) return;
  const float clamped = LowPassFilter::ClampMuffle(muffle);
  s.muffles[static_cast<size_t>(channel)].wanted.store(clamped, std::memory_order_relaxed);
}

void SdlMixerAudioDevice::SetPaused(bool paused) {
  State& s = *state_;
  s.isPaused = paused;
  if (!s.isOpen) return s.silent.SetPaused(paused);
  if (paused) {
    Mix_Pause(-1);
  } else {
    Mix_Resume(-1);
  }
}

bool SdlMixerAudioDevice::isOpen() const { return state_->isOpen; }

bool SdlMixerAudioDevice::IsPlaying(VoiceId voice) const {
  if (!state_->isOpen) return state_->silent.FindVoice(voice) != nullptr;
  int channel = state_->ChannelOf(voice);
  return channel >= 0 && Mix_Playing(channel) != 0;
}

float SdlMixerAudioDevice::VolumeOf(VoiceId voice) const {
  if (!state_->isOpen) {
    const NullAudioDevice::Voice* found = state_->silent.FindVoice(voice);
    return found ? found->volume : -1.0f;
  }
  int channel = state_->ChannelOf(voice);
  if (channel < 0) return -1.0f;
  return static_cast<float>(Mix_Volume(channel, -1)) / MIX_MAX_VOLUME;
}

float SdlMixerAudioDevice::MuffleOf(VoiceId voice) const {
  if (!state_->isOpen) {
    const NullAudioDevice::Voice* found = state_->silent.FindVoice(voice);
    return found ? found->muffle : -1.0f;
  }
  int channel = state_->ChannelOf(voice);
  if (channel < 0) return -1.0f;
  return state_->muffles[static_cast<size_t>(channel)].wanted.load(std::memory_order_relaxed);
}

int SdlMixerAudioDevice::cachedClipCount() const { return static_cast<int>(state_->chunks.size()); }

bool SdlMixerAudioDevice::isPaused() const { return state_->isPaused; }

}  // namespace engine
