/*
 * Creates a WebGL 2 context on a page element and keeps its drawing buffer in step with the
 * element's CSS size. Create makes the object only after the context exists and sizes it at once;
 * later size changes go through RefreshSize too. ChooseRenderScale only returns a scale, which
 * takes effect when it is given to SetRenderScale.
 */
#include "platform/web/WebCanvas.h"

#include <emscripten/emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <utility>

#include "platform/core/Log.h"

namespace engine {

namespace {

// Below a quarter the picture is mush, and text unreadable.
constexpr double kLeastRenderScale = 0.25;

}  // namespace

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
  // A context handle is positive; zero or a negative result code means failure, and the log line
  // carries that code.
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
  // The product is rounded, not cut: 390 CSS pixels at a device ratio of 3 and a render scale of
  // 0.75 give 877.5, so 878.
  const double ratio = emscripten_get_device_pixel_ratio() * renderScale_;
  const int width = static_cast<int>(std::lround(cssWidth * ratio));
  const int height = static_cast<int>(std::lround(cssHeight * ratio));
  // A canvas laid out to nothing (a hidden page) keeps its last usable size.
  if (width < 1 || height < 1) return false;
  // Stored before the size comparison, because page zoom can change the ratio and leave the buffer
  // alone: 800 CSS pixels at 1 and 400 at 2 both make 800. Returning first would leave input
  // positions on the old ratio.
  pixelsPerCssPixel_ = ratio > 0.0 ? ratio : 1.0;
  if (width == width_ && height == height_) return false;
  emscripten_set_canvas_element_size(selector_.c_str(), width, height);
  width_ = width;
  height_ = height;
  return true;
}

void WebCanvas::SetRenderScale(double scale) {
  renderScale_ = std::clamp(scale, kLeastRenderScale, 1.0);
  width_ = height_ = 0;
  RefreshSize();
}

double WebCanvas::ChooseRenderScale(const std::optional<std::string>& asked) const {
  if (asked) {
    char* end = nullptr;
    const double scale = std::strtod(asked->c_str(), &end);
    // strtod stops at the first character it cannot use, so "0.5x" leaves end on the x and the
    // automatic choice below takes over. "nan" parses but fails the comparisons.
    if (!asked->empty() && *end == '\0' && scale >= kLeastRenderScale && scale <= 1.0) {
      return scale;
    }
    Log::Warning("WebCanvas: the render scale '" + *asked + "' is no number from 0.25 to 1");
  }
  const std::string name = GlRendererName();
  // The name is searched, not compared whole, since browsers wrap the driver's name in other text.
  // An empty name matches none and gets full scale.
  for (const char* software : {"SwiftShader", "llvmpipe", "softpipe"}) {
    if (name.find(software) != std::string::npos) return kSoftwareGlRenderScale;
  }
  return 1.0;
}

std::string WebCanvas::GlRendererName() const {
  char name[256] = {};
  EM_ASM(
      {
        var gl = GL.getContext($0).GLctx;
        var names = gl.getExtension('WEBGL_debug_renderer_info');
        stringToUTF8(names ? String(gl.getParameter(names.UNMASKED_RENDERER_WEBGL)) : "", $1, $2);
      },
      context_, name, sizeof(name));
  return name;
}

}  // namespace engine
