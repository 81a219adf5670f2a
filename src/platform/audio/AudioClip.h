#pragma once
// A sound held in memory as interleaved float samples in [-1, 1]. Clips are immutable once made
// and shared (std::shared_ptr<const AudioClip>) by the sources that play them and by the device,
// which may cache its own converted copy keyed by id(). Scenes make clips (usually with
// ClipSynth); components only hold the pointer.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class AudioClip {
 public:
  // Samples are interleaved by channel. A trailing partial frame is dropped; a sample rate or
  // channel count of 0 makes an empty clip (logged), never a division by zero later.
  AudioClip(std::string name, std::vector<float> samples, int sampleRate, int channels);
  AudioClip(std::string name, const std::vector<int16_t>& samples, int sampleRate, int channels);

  const std::string& name() const { return name_; }
  // Seconds at normal pitch.
  float length() const;
  int frequency() const { return sampleRate_; }
  int channels() const { return channels_; }
  int frameCount() const;
  const std::vector<float>& samples() const { return samples_; }
  // Samples converted to 16-bit with clamping, for devices and WAV files.
  std::vector<int16_t> ToInt16() const;
  // Unique per clip made in this process; devices key their caches by it.
  uint64_t id() const { return id_; }

 private:
  std::string name_;
  std::vector<float> samples_;
  int sampleRate_;
  int channels_;
  uint64_t id_;
};

using AudioClipPtr = std::shared_ptr<const AudioClip>;

}  // namespace engine
