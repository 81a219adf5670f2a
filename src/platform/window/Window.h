#pragma once
// The desktop window: an SDL2 window with an OpenGL 3.3 core context (double buffered, 24-bit
// depth) made current on the calling thread. Contract:
// - Create returns null, with a log line saying why, when no window can be made: no video driver,
//   no GL context, or no display while offscreen windows are not allowed. The caller then runs
//   headless.
// - Without a display (no DISPLAY / WAYLAND_DISPLAY) and no SDL_VIDEODRIVER, SDL would quietly
//   open an invisible offscreen window; that is only wanted when the window exists to be read
//   back (screenshots), so it needs isOffscreenAllowed. An explicit SDL_VIDEODRIVER is obeyed.
// - Sizes are in drawable pixels (what GL renders and input reports); on high-density screens
//   these differ from SDL's window points. RefreshSize re-reads them after a resize event.
// - The window (and so its GL context) must outlive the Engine drawing into it.
// - One window at a time; it owns the SDL video subsystem while it lives.
#include <memory>
#include <string>

namespace engine {

struct WindowOptions {
  std::string title = "Brine";
  // Window points; the drawable may be larger on high-density screens.
  int width = 1280;
  int height = 720;
  bool isVsync = true;
  bool isResizable = true;
  // Borderless at the desktop's resolution; width and height then apply when it is left.
  bool isFullscreen = false;
  bool isOffscreenAllowed = false;
};

class Window {
 public:
  static std::unique_ptr<Window> Create(const WindowOptions& options = {});
  // A real display is reachable, or a video driver was named in SDL_VIDEODRIVER.
  static bool IsDisplayAvailable();

  ~Window();
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  int width() const;
  int height() const;
  // Drawable pixels per window point (1 except on high-density screens).
  float pixelsPerPointX() const;
  float pixelsPerPointY() const;
  // The SDL video driver in use ("x11", "wayland", "offscreen").
  const std::string& driverName() const;
  // SDL's window id, for matching events to this window.
  unsigned int id() const;

  void SetTitle(const std::string& title);
  // False, with a log line, when the driver refuses (offscreen has no vsync).
  bool SetVsync(bool isOn);
  // Whether swaps wait for the display (vsync asked for and granted).
  bool isVsync() const;
  // Borderless at the desktop's resolution, or back to the window it was; false, with a log
  // line, when the driver refuses.
  bool SetFullscreen(bool isOn);
  bool isFullscreen() const;
  // The display's refresh rate in Hz; 0 when the driver does not say (offscreen).
  int refreshRate() const;
  void RefreshSize();
  void MakeCurrent();
  // Shows the frame drawn since the last swap.
  void Swap();

 private:
  struct State;
  explicit Window(std::unique_ptr<State> state);

  std::unique_ptr<State> state_;
};

}  // namespace engine
