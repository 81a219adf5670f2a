// What the page's tests ask of the sound and the screen, through ccall (beside WebPageProbe's):
//   brine_web_play_noise(muffle)   plays one second of white noise, looping, at full volume on
//                                  the page's audio device with the given muffle; the voice id
//                                  (0 when nothing plays);
//   brine_web_stop_voice(voice)    stops it;
//   brine_web_muffle()             the muffle the audio system sends this frame (0 clear, 1 under
//                                  water);
//   brine_web_master_volume(bus)   the master volume of bus 0 (effects) or 1 (music), in [0, 1];
//   brine_web_tagged_positions(tags) puts the world positions of the active objects carrying one
//                                  of the comma-separated tags into Module.brineTagged, as
//                                  [[x, y, z], ...]; their count;
//   brine_web_read_label(name)     puts the text of the shown label called name into
//                                  Module.brineLabel; false (and null there) when none is shown.
// The test listens to the OpenAL context's output itself (a Web Audio analyser on it).
#include <emscripten/emscripten.h>

#include <cstdint>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "platform/audio/AudioBus.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/ui/Label.h"

namespace {

engine::AudioSystem* Audio() {
  engine::Engine* live = engine::Engine::TryCurrent();
  return live != nullptr ? &live->GetSystem<engine::AudioSystem>() : nullptr;
}

std::shared_ptr<const engine::AudioClip> WhiteNoise() {
  constexpr int kRate = 44100;
  std::vector<float> samples(kRate);
  uint32_t state = 12345u;
  for (float& sample : samples) {
    state = state * 1664525u + 1013904223u;
    sample = static_cast<float>(state >> 8) / static_cast<float>(1u << 23) - 1.0f;
  }
  return std::make_shared<const engine::AudioClip>("probe-noise", std::move(samples), kRate, 1);
}

}  // namespace

extern "C" {

EMSCRIPTEN_KEEPALIVE unsigned brine_web_play_noise(float muffle) {
  engine::AudioSystem* audio = Audio();
  if (audio == nullptr) return 0;
  const engine::VoiceId voice = audio->device().Play(WhiteNoise(), true, 1.0f, 1.0f);
  if (voice != 0) audio->device().SetMuffle(voice, muffle);
  return voice;
}

EMSCRIPTEN_KEEPALIVE void brine_web_stop_voice(unsigned voice) {
  if (engine::AudioSystem* audio = Audio()) audio->device().Stop(voice);
}

EMSCRIPTEN_KEEPALIVE double brine_web_muffle() {
  engine::AudioSystem* audio = Audio();
  return audio != nullptr ? audio->muffle() : -1.0;
}

EMSCRIPTEN_KEEPALIVE double brine_web_master_volume(int bus) {
  engine::AudioSystem* audio = Audio();
  if (audio == nullptr || bus < 0 || bus > 1) return -1.0;
  return audio->masterVolume(bus == 0 ? engine::AudioBus::kEffects : engine::AudioBus::kMusic);
}

EMSCRIPTEN_KEEPALIVE int brine_web_tagged_positions(const char* tags) {
  std::vector<engine::Vector3> positions;
  std::stringstream list(tags != nullptr ? tags : "");
  std::string tag;
  while (std::getline(list, tag, ',')) {
    if (tag.empty()) continue;
    for (engine::GameObject* object : engine::GameObject::FindGameObjectsWithTag(tag)) {
      positions.push_back(object->transform()->position());
    }
  }
  EM_ASM({ Module.brineTagged = []; });
  for (const engine::Vector3& at : positions) {
    EM_ASM({ Module.brineTagged.push([$0, $1, $2]); }, at.x, at.y, at.z);
  }
  return static_cast<int>(positions.size());
}

EMSCRIPTEN_KEEPALIVE int brine_web_read_label(const char* name) {
  engine::GameObject* object = engine::GameObject::Find(name);
  engine::Label* label = object != nullptr ? object->GetComponent<engine::Label>() : nullptr;
  const bool isShown = label != nullptr && label->isShown();
  EM_ASM({ Module.brineLabel = $0 ? UTF8ToString($1) : null; }, isShown ? 1 : 0,
         isShown ? label->text.c_str() : "");
  return isShown ? 1 : 0;
}

}  // extern "C"
