/*
 * Measures a clip by its largest sample and reaches a wanted level in one of two ways: Fit
 * rescales the samples, VolumeFor picks a source volume. Both rest on Gain and Peak, and the
 * button click is levelled through VolumeFor.
 */
#include "scenes/SceneSounds.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/audio/AudioSource.h"
#include "platform/audio/ClipSynth.h"
#include "platform/core/GameObject.h"
#include "platform/ui/UIRoot.h"

namespace brine {

float SceneSounds::Gain(float decibels) { return std::pow(10.0f, decibels / 20.0f); }

float SceneSounds::Peak(const engine::AudioClip& clip) {
  float peak = 0.0f;
  for (float sample : clip.samples()) peak = std::max(peak, std::abs(sample));
  return peak;
}

engine::AudioClipPtr SceneSounds::Fit(const engine::AudioClipPtr& clip, float sourceVolume,
                                      float peakDb) {
  if (!clip) return clip;
  const float peak = Peak(*clip);
  // A silent clip or a muted source would divide by zero below, so the caller gets the same clip
  // back, not a copy.
  if (peak <= 0.0f || sourceVolume <= 0.0f) return clip;
  // At -12 dB, a clip peaking at 0.5 on a source at 0.8 is scaled by 0.251 / 0.4 = 0.63.
  const float scale = Gain(peakDb) / (peak * sourceVolume);
  std::vector<float> samples = clip->samples();
  for (float& sample : samples) sample *= scale;
  return std::make_shared<engine::AudioClip>(clip->name(), std::move(samples), clip->frequency(),
                                             clip->channels());
}

float SceneSounds::VolumeFor(const engine::AudioClip& clip, float peakDb) {
  const float peak = Peak(clip);
  // A clip quieter than the target stays below it, as the volume stops at 1.
  return peak > 0.0f ? std::min(1.0f, Gain(peakDb) / peak) : 1.0f;
}

engine::AudioClipPtr SceneSounds::MenuTune() {
  // Immutable once made; clips are shared read-only by design.
  static const engine::AudioClipPtr tune = engine::ClipSynth::MenuTune(7);
  return tune;
}

engine::AudioSource* SceneSounds::AddButtonClicks(engine::UIRoot* root) {
  auto* click = root->gameObject()->AddComponent<engine::AudioSource>();
  click->clip = engine::ClipSynth::Click(3);
  click->playOnAwake = false;
  click->spatialBlend = 0.0f;
  click->bus = engine::AudioBus::kEffects;
  click->isMuffledUnderwater = false;
  click->volume = VolumeFor(*click->clip, kEffectsPeakDb);
  root->clickSound = click;
  return click;
}

}  // namespace brine
