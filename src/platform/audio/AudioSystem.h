#pragma once
// Owns the audio device and the playback clock. After LateUpdate each frame it moves every
// playing AudioSource on by the frame's game time, ends one-shots at their clip's length and
// sends volumes (with roll-off to the listener) to the device. At time scale 0 it pauses the
// device, since no playback advances then. It also eases the underwater muffle and sends it to
// the voice of every source heard through it. Headless engines get a NullAudioDevice; the windowed
// build installs its SDL_mixer device with SetDevice, the page its OpenAL one.
#include <memory>
#include <vector>

#include "platform/audio/AudioBus.h"
#include "platform/audio/AudioDevice.h"
#include "platform/core/EngineSystem.h"

namespace engine {

class AudioSource;
class AudioListener;

class AudioSystem : public EngineSystem {
 public:
  AudioSystem();
  ~AudioSystem() override;

  AudioDevice& device() { return *device_; }
  // Playing sources restart from the beginning on the new device.
  void SetDevice(std::unique_ptr<AudioDevice> device);

  // The listener enabled last among those still enabled; null when none.
  AudioListener* listener() const { return listeners_.empty() ? nullptr : listeners_.back(); }
  int playingCount() const { return static_cast<int>(playing_.size()); }

  // Master volume of a bus in [0, 1] (clamped), 1 by default; playing sources take it up in the
  // same frame's volume pass.
  void SetMasterVolume(AudioBus bus, float volume);
  float masterVolume(AudioBus bus) const;

  // Under water: every playing source marked isMuffledUnderwater (the world's sounds and its
  // ambience, not the screen's) is muffled by a low-pass that eases in, or back out, over
  // muffleSeconds of real time.
  void SetMuffled(bool isMuffled) { isMuffled_ = isMuffled; }
  bool isMuffled() const { return isMuffled_; }
  // The muffle sent this frame: 0 clear, 1 fully under water.
  float muffle() const { return muffle_; }
  float muffleSeconds = 0.3f;

  void AfterLateUpdate() override;

 private:
  friend class AudioSource;
  friend class AudioListener;

  void AddPlaying(AudioSource* source);
  void RemovePlaying(AudioSource* source);
  void AddListener(AudioListener* listener);
  void RemoveListener(AudioListener* listener);
  void EaseMuffle();

  std::unique_ptr<AudioDevice> device_;
  std::vector<AudioSource*> playing_;
  std::vector<AudioListener*> listeners_;
  bool isDevicePaused_ = false;
  float effectsVolume_ = 1.0f;
  float musicVolume_ = 1.0f;
  bool isMuffled_ = false;
  float muffle_ = 0.0f;
};

}  // namespace engine
