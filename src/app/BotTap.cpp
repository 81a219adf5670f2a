/*
 * Checks that a button can be pressed at its centre and then presses it there, through the
 * scripted input or, without one, directly through the UI.
 */
#include "app/BotTap.h"

#include "platform/core/GameObject.h"
#include "platform/input/ScriptedInput.h"
#include "platform/ui/Button.h"
#include "platform/ui/UIRect.h"
#include "platform/ui/UISystem.h"
#include "platform/ui/Widget.h"

namespace brine {

bool BotTap::CanTap(engine::Button* button) {
  if (button == nullptr || !button->isInteractable()) return false;
  engine::Widget* area = button->area();
  if (area == nullptr || !area->isShown()) return false;
  engine::UISystem& ui = engine::UISystem::Get();
  const engine::Vector2 centre = area->screenRect().center();
  const engine::Vector2 screen = ui.screenSize();
  // The far edges are outside: on a screen 800 wide, x = 799 passes and 800 does not.
  if (centre.x < 0.0f || centre.y < 0.0f || centre.x >= screen.x || centre.y >= screen.y) {
    return false;
  }
  const engine::Widget* top = ui.HitTest(centre);
  // Compares objects, not widgets, so another widget on the button's own object may be on top.
  return top != nullptr && top->gameObject() == button->gameObject();
}

bool BotTap::Tap(engine::ScriptedInput* input, engine::Button* button) {
  if (!CanTap(button)) return false;
  if (input == nullptr) return engine::UISystem::Get().Tap(button);
  const engine::Vector2 centre = button->area()->screenRect().center();
  input->MoveMouse(0, centre);
  input->PressMouse(0);
  input->ReleaseMouse(0);
  return true;
}

}  // namespace brine
