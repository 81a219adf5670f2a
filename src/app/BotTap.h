#pragma once
// How the bots press a button: as a player's finger would. A button can be tapped only when it
// is shown, enabled, on the screen and on top where the finger lands (not under a loading
// panel, a popup or another screen); the tap goes through the UI's own routing, so whatever
// would take a real tap takes the bot's.
namespace engine {
class Button;
}  // namespace engine

namespace brine {

class BotTap {
 public:
  static bool CanTap(engine::Button* button);
  // True when the button clicked; nothing is tried (and nothing logged) when CanTap is false.
  static bool Tap(engine::Button* button);
};

}  // namespace brine
