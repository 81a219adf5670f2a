#pragma once
// The window's input: drains SDL's event queue once per frame (the InputSystem polls it at the
// start of each frame) and translates each event one to one into InputEvents. Contract:
// - Keys map through SdlKeyMap; unnamed keys and key repeats are dropped. Mouse buttons: left 0,
//   right 1, middle 2, the side buttons 3 and 4. Positions become drawable pixels with the origin
//   at the bottom-left corner, y up.
// - Fingers become touches in window pixels; SDL's finger ids (large numbers) become small ids,
//   the lowest free one, reused once a finger is lifted. Mouse events SDL makes up from touches
//   are dropped, so one tap is one pointer, not two.
// - Game controllers are opened when plugged in; the left and right sticks and the buttons are
//   reported; unplugging one lets go of what it held.
// - Closing the window (or SDL_QUIT) asks the application to quit; losing focus lets go of
//   everything held; a resize makes the window re-read its size.
// The window must outlive the source.
#include <memory>
#include <vector>

#include "platform/input/InputSource.h"

namespace engine {

class Window;

class SdlInputSource : public InputSource {
 public:
  explicit SdlInputSource(Window& window);
  ~SdlInputSource() override;
  SdlInputSource(const SdlInputSource&) = delete;
  SdlInputSource& operator=(const SdlInputSource&) = delete;

  void Poll(std::vector<InputEvent>& events) override;

  int openControllerCount() const;

 private:
  struct State;
  std::unique_ptr<State> state_;
};

}  // namespace engine
