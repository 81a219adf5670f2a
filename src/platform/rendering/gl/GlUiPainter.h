#pragma once
// Draws the UI over the 3D frame with Dear ImGui's draw lists: every widget of the UISystem's
// draw list, back to front, at its screen rect scaled from the UI's screen size to the viewport.
// Sprites draw their picture tinted by their final colour and cut by fillAmount: an attached
// texture (uploaded, and again when its revision changes), else their cell of the UIRoot's sprite
// atlas (nine-sliced when the cell has a border), else a plain fill (an unknown name is logged
// once). Progress bars fill a rounded rect, panels their backdrop, labels draw their text in the
// game font (Comfortaa, or ImGui's built-in one without the file) over a soft shadow, the
// joystick its base and a knob that stays inside it; plain widgets draw nothing.
// Floating health bars (HealthBar::drawnBars) draw first, under the widgets: a background and a
// fill in the bar's colour. Radars (Radar::drawnRadars) draw last, over the widgets: their disc
// with rings and cross hairs, a dot per tracked object and the owner as an arrow at the centre.
// GL copies of images whose owner is gone are deleted after the frame.
// The font is rasterised at its sizes for the 1280 x 720 design times the viewport's scale,
// rounded up to half steps (never below 1): Paint builds the atlas again, and replaces its
// texture, when a resize moves the scale to another step.
// The painter keeps its own ImGui context (no settings file) and its own GL objects; it needs a
// current GL 3.3 context from Init on and must be destroyed while that context is current.
#include <memory>
#include <vector>

namespace engine {

class GlUiPainter {
 public:
  GlUiPainter();
  ~GlUiPainter();
  GlUiPainter(const GlUiPainter&) = delete;
  GlUiPainter& operator=(const GlUiPainter&) = delete;

  // False, with a log line, when the GL objects cannot be made.
  bool Init();
  void Paint(int viewportWidth, int viewportHeight);
  // Widgets drawn by the last Paint.
  int paintedWidgetCount() const;
  // Health bars and radars drawn by the last Paint.
  int paintedOverlayCount() const;
  // The pixel size of the font a label of this pixel size draws with (0 before Init).
  float FontSizeFor(float pixelSize) const;
  // The sizes the game font is rasterised at, ascending; empty with the built-in font.
  std::vector<float> fontSizes() const;
  // Font textures alive on the GPU: one after Init, whatever the resizes.
  int liveFontTextureCount() const;

 private:
  struct State;
  std::unique_ptr<State> state_;
};

}  // namespace engine
