#pragma once
// How the bots press a button: as a player's finger would. A button can be tapped only when it
// is shown, enabled, on the screen and on top where the finger lands (not under a loading
// panel, a popup or another screen); the tap goes through the UI's own routing, so whatever
// would take a real tap takes the bot's.
// With a script the tap is input like a player's: the pointer moves onto the button and clicks
// in the next frame, so a recording of the session holds it and a replay needs no bot; the
// click itself lands then. Without one (tests of a lone button) it goes to the UI at once.
namespace engine {
class Button;
class ScriptedInput;
}  // namespace engine

namespace brine {

class BotTap {
 public:
  static bool CanTap(engine::Button* button);
  // True when the tap was sent (with a script) or the button clicked (without); nothing is
  // tried (and nothing logged) when CanTap is false.
  static bool Tap(engine::ScriptedInput* input, engine::Button* button);
};

}  // namespace brine
