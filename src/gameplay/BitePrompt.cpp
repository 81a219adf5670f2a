/*
 * Derives the prompt's visibility afresh each frame from the run and the orca. Show acts only on a
 * change and resets the pulse; while the prompt is visible, LateUpdate scales the label.
 */
#include "gameplay/BitePrompt.h"

#include <cmath>

#include "gameplay/GameController.h"
#include "platform/core/GameObject.h"
#include "platform/core/RequiredFields.h"
#include "platform/core/Time.h"
#include "platform/ui/Label.h"
#include "player/BrinePlayer.h"

namespace brine {

namespace {

constexpr float kTwoPi = 6.2831853f;

}  // namespace

void BitePrompt::Start() { Show(false); }

void BitePrompt::LateUpdate() {
  const GameController* controller = GameController::SharedController();
  const BrinePlayer* orca = player.get();
  const bool shown = controller != nullptr && controller->CanInteract() && orca != nullptr &&
                     orca->HasBiteTarget();
  if (shown != isShown_) Show(shown);
  engine::Label* text = label.get();
  if (!isShown_ || text == nullptr) return;
  // Unscaled time, so the pulse does not depend on the time scale.
  elapsed_ += engine::Time::unscaledDeltaTime();
  // Maps the sine from -1..1 to 0..1, so the label never shrinks below its own size: a pulseScale
  // of 0.12 gives 1 to 1.12, starting at 1.06.
  const float scale = 1.0f + pulseScale * 0.5f * (1.0f + std::sin(kTwoPi * pulseRate * elapsed_));
  text->transform()->SetLocalScale(engine::Vector3(scale, scale, 1.0f));
}

void BitePrompt::Show(bool shown) {
  isShown_ = shown;
  elapsed_ = 0.0f;
  if (engine::Label* text = label.get()) {
    text->SetEnabled(shown);
    text->transform()->SetLocalScale(engine::Vector3(1.0f, 1.0f, 1.0f));
  }
}

void BitePrompt::DeclareRequiredFields(engine::RequiredFields& fields) const {
  fields.Require("label", label);
  fields.Require("player", player);
}

}  // namespace brine
