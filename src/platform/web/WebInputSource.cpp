/*
 * Turns browser events into a queue that the engine empties at its poll. Every callback receives
 * the same State as its user data; mouse, touch and key handlers append to its pending list, in
 * order of arrival. Focus and visibility changes queue a release when the page is left, and also
 * note a wanted pause state, which Poll applies only after handing over the queue.
 */
#include "platform/web/WebInputSource.h"

#include <emscripten/html5.h>

#include <map>
#include <optional>
#include <set>

#include "platform/core/Application.h"
#include "platform/web/WebCanvas.h"
#include "platform/web/WebKeyMap.h"

namespace engine {

struct WebInputSource::State {
  WebCanvas& canvas;
  std::vector<InputEvent> pending;
  // Browser touch identifier → the engine's small finger id.
  std::map<long, int> fingers;
  bool hasFocus = true;
  bool isHidden = false;
  // The pause state to announce at the next poll, when it changed.
  std::optional<bool> pause;

  explicit State(WebCanvas& c) : canvas(c) {}

  // CSS pixels relative to the canvas → drawing-buffer pixels, origin bottom-left.
  Vector2 ToScreen(double cssX, double cssY) const {
    // The browser measures y downwards from the top, hence the subtraction: in a buffer 600 high
    // at 2 pixels per CSS pixel, a CSS y of 100 becomes 600 - 200 = 400.
    const double scale = canvas.pixelsPerCssPixel();
    return Vector2(static_cast<float>(cssX * scale),
                   static_cast<float>(canvas.height() - cssY * scale));
  }

  // A known touch keeps its id for as long as it is in the map; a new one gets the lowest id no
  // other holds. With 0 and 1 down, lifting 0 frees it, so the next touch is 0 while the other
  // finger stays 1.
  int FingerFor(long identifier) {
    auto it = fingers.find(identifier);
    if (it != fingers.end()) return it->second;
    std::set<int> used;
    for (const auto& [id, finger] : fingers) used.insert(finger);
    int finger = 0;
    while (used.count(finger) != 0) ++finger;
    fingers[identifier] = finger;
    return finger;
  }

  void LetGo() {
    // Queued behind what is already pending, so a press that arrived just before the page was left
    // still comes ahead of its release.
    pending.push_back(InputEvent::ReleaseAll());
    fingers.clear();
  }

  void UpdatePause() {
    const bool isAway = !hasFocus || isHidden;
    if (isAway) LetGo();
    // A later change overwrites one not yet polled: a blur and a focus between two polls leave
    // only "not paused", though the release queued by the blur still goes out.
    pause = isAway;
  }
};

namespace {

using State = WebInputSource::State;

// The browser numbers the middle button 1 and the right one 2; the engine the other way round.
int EngineButton(unsigned short button) {
  if (button == 1) return 2;
  if (button == 2) return 1;
  // The left button, 0, and any beyond the right one keep their browser numbers.
  return button;
}

EM_BOOL OnMouse(int type, const EmscriptenMouseEvent* event, void* data) {
  State& s = *static_cast<State*>(data);
  const Vector2 at = s.ToScreen(event->targetX, event->targetY);
  switch (type) {
    case EMSCRIPTEN_EVENT_MOUSEMOVE:
      s.pending.push_back(InputEvent::MouseMove(at));
      return EM_FALSE;
    case EMSCRIPTEN_EVENT_MOUSEDOWN:
      // The move goes first so that the button event applies at the place of the click, even when
      // no mouse move came before it. Returning EM_TRUE also keeps the browser from its default
      // action.
      s.pending.push_back(InputEvent::MouseMove(at));
      s.pending.push_back(InputEvent::MouseButtonDown(EngineButton(event->button)));
      return EM_TRUE;
    case EMSCRIPTEN_EVENT_MOUSEUP:
      s.pending.push_back(InputEvent::MouseMove(at));
      s.pending.push_back(InputEvent::MouseButtonUp(EngineButton(event->button)));
      return EM_TRUE;
    default:
      return EM_FALSE;
  }
}

EM_BOOL OnTouch(int type, const EmscriptenTouchEvent* event, void* data) {
  State& s = *static_cast<State*>(data);
  for (int i = 0; i < event->numTouches; ++i) {
    const EmscriptenTouchPoint& point = event->touches[i];
    // The list also holds fingers that are down but had no part in this event; without this test a
    // second finger's touch would send another TouchDown for the first.
    if (!point.isChanged) continue;
    const Vector2 at = s.ToScreen(point.targetX, point.targetY);
    const int finger = s.FingerFor(point.identifier);
    switch (type) {
      case EMSCRIPTEN_EVENT_TOUCHSTART:
        s.pending.push_back(InputEvent::TouchDown(finger, at));
        break;
      case EMSCRIPTEN_EVENT_TOUCHMOVE:
        s.pending.push_back(InputEvent::TouchMove(finger, at));
        break;
      case EMSCRIPTEN_EVENT_TOUCHEND:
        s.pending.push_back(InputEvent::TouchUp(finger, at));
        // Erased only once the event carries the id, which is then free for the next touch.
        s.fingers.erase(point.identifier);
        break;
      default:
        // Of the types registered for this handler, only touchcancel gets here.
        s.pending.push_back(InputEvent::TouchCancel(finger));
        s.fingers.erase(point.identifier);
        break;
    }
  }
  // Taken: no scrolling, no zoom, no mouse events made up from the touch.
  return EM_TRUE;
}

EM_BOOL OnKey(int type, const EmscriptenKeyboardEvent* event, void* data) {
  State& s = *static_cast<State*>(data);
  const KeyCode key = WebKeyMap::FromCode(event->code);
  if (key == KeyCode::None) return EM_FALSE;
  // Tested after the lookup, so a held key that the game knows is still taken from the browser
  // although nothing is queued for it.
  if (event->repeat) return EM_TRUE;
  s.pending.push_back(type == EMSCRIPTEN_EVENT_KEYDOWN ? InputEvent::KeyDown(key)
                                                       : InputEvent::KeyUp(key));
  return EM_TRUE;
}

EM_BOOL OnFocus(int type, const EmscriptenFocusEvent*, void* data) {
  State& s = *static_cast<State*>(data);
  // Registered for blur and focus alone, so whatever is not focus is blur.
  s.hasFocus = type == EMSCRIPTEN_EVENT_FOCUS;
  s.UpdatePause();
  return EM_FALSE;
}

EM_BOOL OnVisibility(int, const EmscriptenVisibilityChangeEvent* event, void* data) {
  State& s = *static_cast<State*>(data);
  s.isHidden = event->hidden != 0;
  // A page shown again is looked at: it has the focus back even if no focus event says so.
  if (!s.isHidden) s.hasFocus = true;
  s.UpdatePause();
  return EM_FALSE;
}

// Registers (or, with null data, removes) every handler of the source.
void SetHandlers(const char* canvas, State* data) {
  const char* window = EMSCRIPTEN_EVENT_TARGET_WINDOW;
  emscripten_set_mousedown_callback(canvas, data, EM_TRUE, data ? OnMouse : nullptr);
  emscripten_set_mouseup_callback(canvas, data, EM_TRUE, data ? OnMouse : nullptr);
  emscripten_set_mousemove_callback(canvas, data, EM_TRUE, data ? OnMouse : nullptr);
  emscripten_set_touchstart_callback(canvas, data, EM_TRUE, data ? OnTouch : nullptr);
  emscripten_set_touchmove_callback(canvas, data, EM_TRUE, data ? OnTouch : nullptr);
  emscripten_set_touchend_callback(canvas, data, EM_TRUE, data ? OnTouch : nullptr);
  emscripten_set_touchcancel_callback(canvas, data, EM_TRUE, data ? OnTouch : nullptr);
  // Key events go to the focused element, and a canvas takes no focus by default, so the window
  // listens for them.
  emscripten_set_keydown_callback(window, data, EM_TRUE, data ? OnKey : nullptr);
  emscripten_set_keyup_callback(window, data, EM_TRUE, data ? OnKey : nullptr);
  emscripten_set_blur_callback(window, data, EM_TRUE, data ? OnFocus : nullptr);
  emscripten_set_focus_callback(window, data, EM_TRUE, data ? OnFocus : nullptr);
  emscripten_set_visibilitychange_callback(data, EM_TRUE, data ? OnVisibility : nullptr);
}

}  // namespace

WebInputSource::WebInputSource(WebCanvas& canvas) : state_(std::make_unique<State>(canvas)) {
  SetHandlers(canvas.selector().c_str(), state_.get());
}

// The callbacks hold a raw pointer to the State, so they must be gone before state_ is destroyed,
// which happens after this body.
WebInputSource::~WebInputSource() { SetHandlers(state_->canvas.selector().c_str(), nullptr); }

void WebInputSource::Poll(std::vector<InputEvent>& events) {
  State& s = *state_;
  events.insert(events.end(), s.pending.begin(), s.pending.end());
  s.pending.clear();
  // SetPaused is called only on a real difference, so regaining focus while already running
  // announces nothing. The release has been appended to events by then.
  if (s.pause && *s.pause != Application::isPaused()) Application::SetPaused(*s.pause);
  s.pause.reset();
}

}  // namespace engine
