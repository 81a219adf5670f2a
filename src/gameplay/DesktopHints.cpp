/*
 * Sets the key captions once by platform, then times the controls hint in two steps kept in
 * shownAt_: wait for a started run, then wait out hintSeconds. The component disables itself on
 * phones, without a hint, or when the hint has gone.
 */
#include "gameplay/DesktopHints.h"

#include "gameplay/GameController.h"
#include "platform/core/Application.h"
#include "platform/core/CloneMap.h"
#include "platform/core/Time.h"

namespace brine {

void DesktopHints::Start() {
  const bool isDesktop = engine::Application::platform() == engine::RuntimePlatform::kDesktop;
  for (engine::GameObject* caption : keyCaptions) {
    if (caption != nullptr) caption->SetActive(isDesktop);
  }
  if (engine::GameObject* hint = controlsHint) hint->SetActive(false);
  if (!isDesktop) SetEnabled(false);
}

void DesktopHints::Update() {
  engine::GameObject* hint = controlsHint;
  if (hint == nullptr) {
    SetEnabled(false);
    return;
  }
  if (shownAt_ < 0.0f) {
    const GameController* run = GameController::SharedController();
    if (run == nullptr || run->state != Constants::GameState::kGameStateStarted) return;
    // Game time stands still while the time scale is 0, so a pause does not use up the hint's
    // seconds.
    shownAt_ = engine::Time::time();
    hint->SetActive(true);
  } else if (engine::Time::time() - shownAt_ >= hintSeconds) {
    hint->SetActive(false);
    SetEnabled(false);
  }
}

void DesktopHints::RemapReferences(const engine::CloneMap& map) {
  for (auto& caption : keyCaptions) caption = map.Remap(caption);
  controlsHint = map.Remap(controlsHint);
}

}  // namespace brine
