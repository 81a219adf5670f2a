#pragma once
// The page's canvas with a WebGL 2 context made current: the browser's counterpart of Window.
// Contract:
// - Create returns null, with a log line saying why, when the browser gives no WebGL 2 context.
// - Sizes are in drawing-buffer pixels (what GL renders and input reports): the canvas's CSS
//   size times the device pixel ratio, so a phone's screen is drawn sharp, times the render
//   scale (the browser stretches the picture over the canvas). RefreshSize matches the drawing
//   buffer to the CSS size once a frame; the page lays the canvas out.
// - ChooseRenderScale: a scale asked for (the page's ?scale=, 0.25 to 1) holds; without one, a
//   GL that draws on the CPU (SwiftShader, llvmpipe) gets kSoftwareGlRenderScale, since it pays
//   for every pixel on the machine's cores, and a real GPU gets 1.
// - The canvas (and so its context) must outlive the Engine drawing into it.
#include <memory>
#include <optional>
#include <string>

namespace engine {

class WebCanvas {
 public:
  // selector: the canvas element, "#canvas" in the page's shell.
  static std::unique_ptr<WebCanvas> Create(const std::string& selector = "#canvas");

  static constexpr double kSoftwareGlRenderScale = 0.75;
  // asked: the page's ?scale= parameter, if any; a value that is no number from 0.25 to 1 is
  // logged and left aside.
  double ChooseRenderScale(const std::optional<std::string>& asked) const;
  // What draws the context, as the browser names it ("ANGLE (Google, Vulkan 1.3.0 (SwiftShader
  // Device ...", an empty name when the browser keeps it to itself).
  std::string GlRendererName() const;

  ~WebCanvas();
  WebCanvas(const WebCanvas&) = delete;
  WebCanvas& operator=(const WebCanvas&) = delete;

  const std::string& selector() const { return selector_; }
  int width() const { return width_; }
  int height() const { return height_; }
  // Drawing-buffer pixels per CSS pixel.
  double pixelsPerCssPixel() const { return pixelsPerCssPixel_; }
  double renderScale() const { return renderScale_; }
  void SetRenderScale(double scale);
  // True when the drawing buffer changed size.
  bool RefreshSize();

 private:
  WebCanvas(std::string selector, int context);

  std::string selector_;
  // EMSCRIPTEN_WEBGL_CONTEXT_HANDLE, an int; kept as one so emscripten stays out of the header.
  int context_ = 0;
  int width_ = 0;
  int height_ = 0;
  double pixelsPerCssPixel_ = 1.0;
  double renderScale_ = 1.0;
};

}  // namespace engine
