/*
 * Picks the scene's weather from a stored load count. PlaceRain chooses the kind, and ActivateOne
 * switches on one random entry of that kind's list or logs why it cannot.
 */
#include "gameplay/EffectsHandler.h"

#include "gamedata/Controller.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/RequiredFields.h"

namespace brine {

namespace {

void ActivateOne(const std::vector<engine::Ref<engine::GameObject>>& effects, const char* kind) {
  if (effects.empty()) {
    engine::Log::Write(std::string("EffectsHandler - no ") + kind + " effect in the scene");
    return;
  }
  // The upper bound is the last valid index, so an empty list has to return earlier: it would give
  // -1 here.
  int index = engine::Random::Range(0, static_cast<int>(effects.size()) - 1);
  if (engine::GameObject* effect = effects[static_cast<size_t>(index)]) {
    effect->SetActive(true);
  } else {
    engine::Log::Write(std::string("EffectsHandler - ") + kind + " effect " +
                       std::to_string(index) + " is missing");
  }
}

}  // namespace

void EffectsHandler::Start() { PlaceRain(); }

void EffectsHandler::PlaceRain() {
  int32_t n = Controller::GetRainCount();
  Controller::SetRainCount();
  // The lower limit keeps out 0, which is a multiple of everything. A count of 10 gives rain, 12
  // snow, 30 rain and 7 neither.
  if (n >= 2 && n % 5 == 0) {
    ActivateOne(rainEffects, "rain");
  } else if (n >= 2 && n % 6 == 0) {
    ActivateOne(snowEffects, "snow");
  }
}

void EffectsHandler::DeclareRequiredFields(engine::RequiredFields& fields) const {
  fields.Require("rainEffects", rainEffects);
  fields.Require("snowEffects", snowEffects);
}

}  // namespace brine
