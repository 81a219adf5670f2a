#pragma once
// The menu's sound settings: the music and effects volumes in steps of 10 percent. A change is
// applied to the audio system's bus at once (playing sounds follow in the same frame) and then
// handed to `store`, which the game points at the player's settings file; without a store
// (headless runs, most tests) nothing is written. A store that fails is logged and the volume
// stays as set for this session. The panel shows what the buses hold whenever it is shown, so
// volumes set elsewhere (the settings file at start) are what the player sees.
#include <functional>
#include <string>

#include "platform/audio/AudioBus.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace engine {
class Label;
class Transform;
}  // namespace engine

namespace brine {

class SettingsPanel : public engine::Component {
 public:
  // The names its methods are scheduled and sent by.
  static constexpr const char* kShow = "Show";
  static constexpr const char* kHide = "Hide";
  static constexpr const char* kMusicUp = "MusicUp";
  static constexpr const char* kMusicDown = "MusicDown";
  static constexpr const char* kEffectsUp = "EffectsUp";
  static constexpr const char* kEffectsDown = "EffectsDown";

  // Writes both volumes (percent, 0-100); false with the reason in *error.
  using VolumeStore = std::function<bool(int musicPercent, int effectsPercent, std::string* error)>;
  static constexpr int kStepPercent = 10;

  // "80%" and the like.
  engine::Ref<engine::Label> musicLabel;
  engine::Ref<engine::Label> effectsLabel;
  // Children "Bar_1", "Bar_2", ...: bar n shows while the volume is at least n steps.
  engine::Ref<engine::Transform> musicBars;
  engine::Ref<engine::Transform> effectsBars;
  VolumeStore store;

  SettingsPanel();

  void Show();
  void Hide();
  void MusicUp() { ChangeVolume(engine::AudioBus::kMusic, 1); }
  void MusicDown() { ChangeVolume(engine::AudioBus::kMusic, -1); }
  void EffectsUp() { ChangeVolume(engine::AudioBus::kEffects, 1); }
  void EffectsDown() { ChangeVolume(engine::AudioBus::kEffects, -1); }
  // Moves the bus's volume by steps of kStepPercent within 0-100, shows it and stores it.
  void ChangeVolume(engine::AudioBus bus, int steps);
  // The bus's master volume in whole percent.
  static int VolumePercent(engine::AudioBus bus);
  // Labels and bars from the buses.
  void Refresh();

 protected:
  void DeclareRequiredFields(engine::RequiredFields& fields) const override;
};

}  // namespace brine
