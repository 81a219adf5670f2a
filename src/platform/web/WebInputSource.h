#pragma once
// The page's input: the browser's mouse, touch, keyboard, focus and visibility events on the
// canvas (keys and focus on the window), gathered as they arrive between frames and handed to
// the InputSystem at its poll, one to one as InputEvents. Contract:
// - Positions become drawing-buffer pixels with the origin at the bottom-left corner, y up.
//   Mouse buttons: left 0, right 1, middle 2. Keys map through WebKeyMap by their physical
//   code; repeats and unnamed keys are dropped, and a key the game knows does not also scroll
//   the page.
// - Fingers become touches; the browser's touch identifiers become small ids, the lowest free
//   one, reused once a finger is lifted. Touch events are taken from the browser, so it makes
//   no mouse events of them: one tap is one pointer, not two.
// - The window losing focus or the page being hidden lets go of everything held and pauses the
//   application (Application::SetPaused, which the game hears as OnApplicationPause); focus
//   back on a visible page resumes it. These take effect at the next poll, inside a frame.
// The canvas must outlive the source; one source at a time (it owns the page's handlers).
#include <memory>
#include <vector>

#include "platform/input/InputSource.h"

namespace engine {

class WebCanvas;

class WebInputSource : public InputSource {
 public:
  explicit WebInputSource(WebCanvas& canvas);
  ~WebInputSource() override;
  WebInputSource(const WebInputSource&) = delete;
  WebInputSource& operator=(const WebInputSource&) = delete;

  void Poll(std::vector<InputEvent>& events) override;

  struct State;

 private:
  std::unique_ptr<State> state_;
};

}  // namespace engine
