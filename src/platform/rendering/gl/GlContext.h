#pragma once
// The GL context the renderer draws into, as the window backend made it current: the SDL window's
// on the desktop, the canvas's WebGL 2 context in the browser (platform/web/GlContext.cpp). The
// renderer asks only these two things, so it never sees a window library.
namespace engine {

class GlContext {
 public:
  // A context is current on this thread; GL calls would fail without one.
  static bool IsCurrent();
  // The drawable size in pixels of the current context; false without one or while it is empty.
  static bool DrawableSize(int* width, int* height);
};

}  // namespace engine
