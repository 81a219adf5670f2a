#pragma once
// The top of a UI hierarchy: fixes the virtual screen (design resolution) its widgets are laid out
// in and maps it onto the real screen. Scale rule: UI units become screen pixels by uiScale(), the
// largest uniform scale at which the design rectangle still fits inside the screen, so sizes keep
// their proportions and what is laid out within the design rectangle is always seen. The root's
// rectangle, which its children anchor to, is the whole screen in UI units (rootRect()): the design
// rectangle widened along the axis where the window is relatively longer. Widgets anchored to an
// edge or corner therefore hug the window's edges on portrait, wide and 4K windows alike, and the
// centre of the window is the root's origin. The root's own position, rotation and scale are
// ignored.
// Sprites below the root find their pictures by name in its sprite atlas. Every button under the
// root plays its clickSound (from the start) when it clicks; the scene gives the sound, so a root
// without one has silent buttons.
#include <memory>

#include "platform/audio/AudioSource.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/math/Vector2.h"
#include "platform/ui/UIRect.h"

namespace engine {

class SpriteAtlas;

class UIRoot : public Component {
 public:
  float designWidth = 1280.0f;
  float designHeight = 720.0f;
  // Null: sprites draw as plain fills of their colour.
  std::shared_ptr<const SpriteAtlas> spriteAtlas;
  // Played by every click of a button under this root; null: buttons click silently.
  Ref<AudioSource> clickSound;

  // The design rectangle in root space: centred on the origin.
  UIRect designRect() const;
  // The whole screen in root space: centred on the origin, at least the design rectangle.
  UIRect rootRect() const;
  // Screen pixels per UI unit on the current screen.
  float uiScale() const;
  // Root space (UI units) to screen pixels and back.
  Vector2 RootToScreen(Vector2 rootPoint) const;
  Vector2 ScreenToRoot(Vector2 screenPoint) const;
};

}  // namespace engine
