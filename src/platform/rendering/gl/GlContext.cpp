/*
 * Asks SDL whether a GL context is current and how large its window's drawable is, counting an
 * empty drawable as failure.
 */
#include "platform/rendering/gl/GlContext.h"

#include <SDL.h>

namespace engine {

bool GlContext::IsCurrent() { return SDL_GL_GetCurrentContext() != nullptr; }

bool GlContext::DrawableSize(int* width, int* height) {
  SDL_Window* window = SDL_GL_GetCurrentWindow();
  if (window == nullptr || !IsCurrent()) return false;
  SDL_GL_GetDrawableSize(window, width, height);
  return *width >= 1 && *height >= 1;
}

}  // namespace engine
