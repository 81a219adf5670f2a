/*
 * Opens an SDL window with an OpenGL context and keeps both, with the sizes and flags last read
 * from them, in one State object. Create goes through a fixed order of display check, video start,
 * GL attributes, window, context, vsync and size, and gives up with a log line at the first step
 * that leaves no usable window. State's destructor undoes whatever was reached, so success and
 * failure share one cleanup path. The size getters answer from State and change only through
 * RefreshSize, while fullscreen and refresh rate are asked of SDL on each call.
 */
#include "platform/window/Window.h"

#include <SDL.h>

#include <cstdlib>
#include <utility>

#include "platform/core/Log.h"

namespace engine {

namespace {

// A variable that is set but empty counts as unset, so DISPLAY= alone does not promise a display.
bool HasEnv(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr && value[0] != '\0';
}

// Has to run after the video subsystem has started and before SDL_CreateWindow, because SDL picks
// the window's pixel format from these values; set later they would not reach this window.
void RequestGlAttributes() {
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
}

}  // namespace

struct Window::State {
  SDL_Window* window = nullptr;
  SDL_GLContext context = nullptr;
  std::string driverName;
  int width = 0;
  int height = 0;
  float pixelsPerPointX = 1.0f;
  float pixelsPerPointY = 1.0f;
  bool isVsync = false;

  // The context goes before the window it was made for, and the subsystem last. The null tests let
  // a half-built State be destroyed. The quit balances the successful SDL_InitSubSystem in Create,
  // so a State may exist only after that call.
  ~State() {
    if (context != nullptr) SDL_GL_DeleteContext(context);
    if (window != nullptr) SDL_DestroyWindow(window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
  }
};

bool Window::IsDisplayAvailable() {
  return HasEnv("SDL_VIDEODRIVER") || HasEnv("DISPLAY") || HasEnv("WAYLAND_DISPLAY");
}

std::unique_ptr<Window> Window::Create(const WindowOptions& options) {
  if (!options.isOffscreenAllowed && !IsDisplayAvailable()) {
    Log::Info("Window: no display (DISPLAY, WAYLAND_DISPLAY and SDL_VIDEODRIVER are unset)");
    return nullptr;
  }
  if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    Log::Warning(std::string("Window: video could not start (") + SDL_GetError() + ")");
    return nullptr;
  }
  // From here on State owns the started subsystem, so the early returns below need no cleanup of
  // their own.
  auto state = std::make_unique<State>();
  const char* driver = SDL_GetCurrentVideoDriver();
  state->driverName = driver != nullptr ? driver : "";
  RequestGlAttributes();
  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
  if (options.isResizable) flags |= SDL_WINDOW_RESIZABLE;
  if (options.isFullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  state->window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED,
                                   SDL_WINDOWPOS_CENTERED, options.width, options.height, flags);
  if (state->window == nullptr) {
    Log::Warning("Window: no window on driver '" + state->driverName + "' (" + SDL_GetError() +
                 ")");
    return nullptr;
  }
  state->context = SDL_GL_CreateContext(state->window);
  if (state->context == nullptr) {
    Log::Warning("Window: no OpenGL 3.3 core context on driver '" + state->driverName + "' (" +
                 SDL_GetError() + ")");
    return nullptr;
  }
  // The constructor is private, which rules out std::make_unique here.
  std::unique_ptr<Window> window(new Window(std::move(state)));
  // The swap interval belongs to the current context, and SDL_GL_CreateContext has just made the
  // new one current.
  window->SetVsync(options.isVsync);
  window->RefreshSize();
  return window;
}

Window::Window(std::unique_ptr<State> state) : state_(std::move(state)) {}

Window::~Window() = default;

int Window::width() const { return state_->width; }
int Window::height() const { return state_->height; }
float Window::pixelsPerPointX() const { return state_->pixelsPerPointX; }
float Window::pixelsPerPointY() const { return state_->pixelsPerPointY; }
const std::string& Window::driverName() const { return state_->driverName; }
unsigned int Window::id() const { return SDL_GetWindowID(state_->window); }

void Window::SetTitle(const std::string& title) {
  SDL_SetWindowTitle(state_->window, title.c_str());
}

// The result says whether the driver took the interval, isVsync() whether swaps really wait. The
// two can differ: offscreen may give true here and false there.
bool Window::SetVsync(bool isOn) {
  const bool isSet = SDL_GL_SetSwapInterval(isOn ? 1 : 0) == 0;
  // The offscreen driver accepts the interval and still never waits.
  state_->isVsync = isOn && isSet && state_->driverName != "offscreen";
  if (isSet) return true;
  if (isOn) Log::Info(std::string("Window: vsync unavailable (") + SDL_GetError() + ")");
  return false;
}

bool Window::isVsync() const { return state_->isVsync; }

bool Window::SetFullscreen(bool isOn) {
  if (SDL_SetWindowFullscreen(state_->window, isOn ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) == 0) {
    return true;
  }
  Log::Warning(std::string("Window: fullscreen could not change (") + SDL_GetError() + ")");
  return false;
}

bool Window::isFullscreen() const {
  // SDL_WINDOW_FULLSCREEN_DESKTOP is several bits and includes SDL_WINDOW_FULLSCREEN, so the test
  // against zero holds for either fullscreen mode.
  return (SDL_GetWindowFlags(state_->window) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
}

int Window::refreshRate() const {
  SDL_DisplayMode mode;
  const int display = SDL_GetWindowDisplayIndex(state_->window);
  // The order of the two tests keeps a failed display index out of the second call, and mode is
  // read only once SDL has filled it.
  if (display < 0 || SDL_GetCurrentDisplayMode(display, &mode) != 0) return 0;
  return mode.refresh_rate > 0 ? mode.refresh_rate : 0;
}

void Window::RefreshSize() {
  int points[2] = {0, 0};
  int pixels[2] = {0, 0};
  SDL_GetWindowSize(state_->window, &points[0], &points[1]);
  SDL_GL_GetDrawableSize(state_->window, &pixels[0], &pixels[1]);
  // A minimised window reports 0: keep the last usable size so nothing divides by zero.
  if (pixels[0] <= 0 || pixels[1] <= 0 || points[0] <= 0 || points[1] <= 0) return;
  state_->width = pixels[0];
  state_->height = pixels[1];
  // A window 1280 points wide with a 2560 pixel drawable gives 2.0. The early return above keeps
  // both divisors positive.
  state_->pixelsPerPointX = static_cast<float>(pixels[0]) / static_cast<float>(points[0]);
  state_->pixelsPerPointY = static_cast<float>(pixels[1]) / static_cast<float>(points[1]);
}

void Window::MakeCurrent() { SDL_GL_MakeCurrent(state_->window, state_->context); }

void Window::Swap() { SDL_GL_SwapWindow(state_->window); }

}  // namespace engine
