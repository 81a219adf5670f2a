#pragma once
// A bar floating over a 3D object (a creature's health): put it on a child object placed where the
// bar should hover. Contract:
// - Show(max, current, colour) makes it visible with those values; SetValue / SetColor change a
//   shown or hidden bar; Hide() hides it until the next Show. Values are clamped to [0, max], a
//   maximum below 0 (or NaN) reads as 0, a NaN value as 0.
// - Each frame, late (after every Update, before drawing), the object's world position is
//   projected through Camera::main() onto its view; read back, that point is in UI screen space
//   (pixels of the current UISystem::screenSize(), origin bottom-left, y up), so a window resize
//   between the projection and the drawing moves the bar with the screen. With no main camera,
//   or the point behind it, the bar is not on screen until the next projection.
// - isDrawn() bars are listed by HealthBar::drawnBars() for the painter, which fills
//   backgroundRect() in backgroundColor and fillRect() in color().
// - A bar with a worldSize is a world bar instead: a quad of that size in metres at the object,
//   facing the camera, drawn by the 3D renderer with the scene's depth (so an island hides it and
//   it shrinks with distance), filled from its left as seen. drawnWorldBars() lists those to draw;
//   drawnBars() never does. A world bar is not projected onto the screen: it is never on screen.
// - isHiddenWhenFull keeps a full bar from being drawn; it is still shown.
// - A world bar made a screen bar (worldSize back to zero) is projected again from the frame of
//   its next Show, SetValue, SetColor, UpdateScreenPosition or enabling.
#include <vector>

#include "platform/core/Component.h"
#include "platform/math/Color.h"
#include "platform/math/Vector2.h"
#include "platform/ui/UIRect.h"

namespace engine {

class HealthBar : public Component {
 public:
  HealthBar() = default;
  // A copy (Instantiate) takes the settings, values and colour; it is projected at its next
  // late update.
  HealthBar(const HealthBar& other);
  ~HealthBar() override;

  // In UI screen pixels.
  Vector2 size{60.0f, 8.0f};
  // Extra offset in UI screen pixels from the projected point to the bar's centre.
  Vector2 screenOffset{0.0f, 0.0f};
  Color backgroundColor{0.0f, 0.0f, 0.0f, 0.6f};
  // Metres wide and high; zero for a screen bar.
  Vector2 worldSize{0.0f, 0.0f};
  bool isHiddenWhenFull = false;

  void Show(float maxValue, float current, Color color);
  void SetValue(float current);
  void SetColor(Color color);
  void Hide();

  // Shown by Show and not hidden since (whether or not it is on screen).
  bool isShown() const { return isShown_; }
  float value() const { return value_; }
  float maxValue() const { return maxValue_; }
  Color color() const { return color_; }
  // value / max in [0, 1]; 0 when the maximum is 0.
  float fraction() const;

  // The last projection put the bar in front of the main camera, and its rect meets the screen.
  bool isOnScreen() const;
  // Shown, active and enabled, not hidden for being full, and (a screen bar) on screen.
  bool isDrawn() const;
  bool isWorldBar() const { return worldSize.x > 0.0f && worldSize.y > 0.0f; }
  // Centre of the bar from the last projection, in UI screen pixels.
  Vector2 screenPosition() const;
  UIRect backgroundRect() const;
  // The left part of the background, fraction() of its width.
  UIRect fillRect() const;

  // Projects now (LateUpdate does it each frame); tests and late movers may call it.
  void UpdateScreenPosition();

  // Every screen bar to draw this frame, in the order they were enabled.
  static std::vector<HealthBar*> drawnBars();
  // Every world bar to draw this frame, in the order they were enabled.
  static std::vector<HealthBar*> drawnWorldBars();

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;
  void LateUpdate() override;

 private:
  void Register();
  void Unregister();
  // Brings back the late projection a world bar gave up (see LateUpdate).
  void Rearm();

  float value_ = 0.0f;
  float maxValue_ = 0.0f;
  Color color_ = Color::green;
  bool isShown_ = false;
  bool isInFront_ = false;
  bool isRegistered_ = false;
  // Where the last projection put the object, as fractions of the view.
  Vector2 viewportPosition_{0.0f, 0.0f};
};

}  // namespace engine
