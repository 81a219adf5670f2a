/*
 * Steps the two bus volumes, shows them as a percentage and a row of bars, and passes them on to
 * be stored. The audio buses are the only place the volumes live: the panel keeps no copy, and
 * each display or store reads them back through VolumePercent. ChangeVolume therefore sets the bus
 * before it refreshes or stores.
 */
#include "menus/SettingsPanel.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/AudioSystem.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/RequiredFields.h"
#include "platform/core/Transform.h"
#include "platform/ui/Label.h"

namespace brine {

namespace {

engine::AudioSystem& Audio() { return engine::Engine::Current().GetSystem<engine::AudioSystem>(); }

void ShowLevel(engine::Label* label, engine::Transform* bars, int percent) {
  if (label != nullptr) label->text = std::to_string(percent) + "%";
  if (bars == nullptr) return;
  // Rounds to the nearest step, halves upwards: 74 percent lights 7 bars, 75 lights 8.
  const int lit =
      static_cast<int>(std::lround(percent / static_cast<double>(SettingsPanel::kStepPercent)));
  for (int i = 1; i <= bars->childCount(); ++i) {
    if (engine::Transform* bar = bars->Find("Bar_" + std::to_string(i))) {
      bar->gameObject()->SetActive(i <= lit);
    }
  }
}

}  // namespace

SettingsPanel::SettingsPanel() {
  RegisterMethod(kShow, &SettingsPanel::Show);
  RegisterMethod(kHide, &SettingsPanel::Hide);
  RegisterMethod(kMusicUp, &SettingsPanel::MusicUp);
  RegisterMethod(kMusicDown, &SettingsPanel::MusicDown);
  RegisterMethod(kEffectsUp, &SettingsPanel::EffectsUp);
  RegisterMethod(kEffectsDown, &SettingsPanel::EffectsDown);
}

void SettingsPanel::Show() {
  gameObject()->SetActive(true);
  Refresh();
}

void SettingsPanel::Hide() { gameObject()->SetActive(false); }

int SettingsPanel::VolumePercent(engine::AudioBus bus) {
  // Rounded rather than cut off, so a float that lies just under a whole percent does not lose one
  // at every step.
  return static_cast<int>(std::lround(Audio().masterVolume(bus) * 100.0f));
}

void SettingsPanel::ChangeVolume(engine::AudioBus bus, int steps) {
  // Steps from the current value without snapping to tens: 75 goes up to 85, while 95 goes up to
  // 100 and then down to 90.
  const int percent = std::clamp(VolumePercent(bus) + steps * kStepPercent, 0, 100);
  Audio().SetMasterVolume(bus, static_cast<float>(percent) / 100.0f);
  Refresh();
  if (!store) return;
  std::string error;
  if (!store(VolumePercent(engine::AudioBus::kMusic), VolumePercent(engine::AudioBus::kEffects),
             &error)) {
    engine::Log::Warning("settings: volumes not stored: " + error);
  }
}

void SettingsPanel::Refresh() {
  ShowLevel(musicLabel, musicBars, VolumePercent(engine::AudioBus::kMusic));
  ShowLevel(effectsLabel, effectsBars, VolumePercent(engine::AudioBus::kEffects));
}

// The store is not declared, since ChangeVolume accepts an empty one.
void SettingsPanel::DeclareRequiredFields(engine::RequiredFields& fields) const {
  fields.Require("musicLabel", musicLabel);
  fields.Require("effectsLabel", effectsLabel);
  fields.Require("musicBars", musicBars);
  fields.Require("effectsBars", effectsBars);
}

}  // namespace brine
