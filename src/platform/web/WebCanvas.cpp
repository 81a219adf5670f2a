#include "platform/web/WebCanvas.h"

#include <emscripten/html5.h>

#include <cmath>
#include <utility>

#include "platform/core/Log.h"

namespace engine {

std::unique_ptr<WebCanvas> WebCanvas::Create(const std::string& selector) {
  EmscriptenWebGLContextAttributes attributes;
  emscripten_webgl_init_context_attributes(&attributes);
  attributes.majorVersion = 2;
  attributes.minorVersion = 0;
  attributes.alpha = false;
  attributes.depth = true;
  attributes.stencil = false;
  // Edges are soft enough at phone densities; multisampling costs software GL dearly.
  attributes.antialias = false;
  attributes.premultipliedAlpha = false;
  const EMSCRIPTEN_WEBGL_CONTEXT_HANDLE context =
      emscripten_webgl_create_context(selector.c_str(), &attributes);
  if (context <= 0) {
    Log::Warning("WebCanvas: the browser gives no WebGL 2 context on " + selector + " (error " +
                 std::to_string(static_cast<int>(context)) + ")");
    return nullptr;
  }
  emscripten_webgl_make_context_current(context);
  std::unique_ptr<WebCanvas> canvas(new WebCanvas(selector, static_cast<int>(context)));
  canvas->RefreshSize();
  return canvas;
}

WebCanvas::WebCanvas(std::string selector, int context)
    : selector_(std::move(selector)), context_(context) {}

WebCanvas::~WebCanvas() {
  emscripten_webgl_destroy_context(static_cast<EMSCRIPTEN_WEBGL_CONTEXT_HANDLE>(context_));
}

bool WebCanvas::RefreshSize() {
  double cssWidth = 0.0;
  double cssHeight = 0.0;
  emscripten_get_element_css_size(selector_.c_str(), &cssWidth, &cssHeight);
  const double ratio = emscripten_get_device_pixel_ratio();
  const int width = static_cast<int>(std::lround(cssWidth * ratio));
  const int height = static_cast<int>(std::lround(cssHeight * ratio));
  // A canvas laid out to nothing (a hidden page) keeps its last usable size.
  if (width < 1 || height < 1) return false;
  pixelsPerCssPixel_ = ratio > 0.0 ? ratio : 1.0;
  if (width == width_ && height == height_) return false;
  emscripten_set_canvas_element_size(selector_.c_str(), width, height);
  width_ = width;
  height_ = height;
  return true;
}

}  // namespace engine
