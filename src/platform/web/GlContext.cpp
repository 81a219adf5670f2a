/*
 * Asks the browser about the current WebGL context: whether there is one, and how large its
 * drawing buffer is, with a buffer under one pixel counting as failure.
 */
#include "platform/rendering/gl/GlContext.h"

#include <emscripten/html5.h>

namespace engine {

bool GlContext::IsCurrent() { return emscripten_webgl_get_current_context() != 0; }

bool GlContext::DrawableSize(int* width, int* height) {
  const EMSCRIPTEN_WEBGL_CONTEXT_HANDLE context = emscripten_webgl_get_current_context();
  if (context == 0) return false;
  if (emscripten_webgl_get_drawing_buffer_size(context, width, height) != EMSCRIPTEN_RESULT_SUCCESS)
    return false;
  return *width >= 1 && *height >= 1;
}

}  // namespace engine
