#pragma once
// The widget makers of the menu screen on the 1280 × 720 design resolution (centred parts stay in
// it; titles and corner buttons hang from the window's edges): named objects with
// a widget at an offset from an anchor, captioned buttons, and full-screen panels parked at a
// local x. Depths are relative to siblings: everything placed under a panel or a button face is
// drawn above it. Every call must run inside a scene builder, which owns what it makes.
#include <string>

#include "platform/core/GameObject.h"
#include "platform/math/Color.h"
#include "platform/math/Vector2.h"
#include "platform/ui/Widget.h"
#include "scenes/SceneObjects.h"

namespace engine {
class Button;
class Label;
class Sprite;
}  // namespace engine

namespace brine {

class MenuUiKit {
 public:
  // The colour of meat: prices to pay and rewards to earn.
  static inline const engine::Color kMeatOrange = engine::Color::FromBytes(0xff, 0x9f, 0x1c);

  template <class W>
  static W* Add(const std::string& name, engine::GameObject* parent, engine::UIAnchor anchor,
                engine::Vector2 position, engine::Vector2 size) {
    engine::GameObject* object =
        SceneObjects::Child(name, parent, engine::Vector3(position.x, position.y, 0.0f));
    W* widget = object->AddComponent<W>();
    widget->anchor = anchor;
    widget->size = size;
    return widget;
  }

  static engine::Label* Text(const std::string& name, engine::GameObject* parent,
                             engine::Vector2 position, engine::Vector2 size,
                             const std::string& text, float fontSize);
  // A picture of the game's sprite atlas (GameSprites) by sprite name.
  static engine::Sprite* Picture(const std::string& name, engine::GameObject* parent,
                                 engine::Vector2 position, engine::Vector2 size,
                                 const std::string& spriteName, engine::Color color);
  // A rounded "Button" face with its caption on top, and the icon (a sprite name; empty for none)
  // left of the caption; clicks are bound by the caller.
  static engine::Button* CaptionedButton(const std::string& name, engine::GameObject* parent,
                                         engine::Vector2 position, engine::Vector2 size,
                                         const std::string& caption, const std::string& icon = "");
  // The button's hover and pressed colours from its face colour: hover a tenth brighter, pressed
  // a fifth darker, so every button keeps its own colour in every state.
  static void ShadeStates(engine::Button* button, engine::Color face);
  // A captioned button in the top left corner of its panel, where every page keeps its way back.
  static engine::Button* CornerButton(const std::string& name, engine::GameObject* parent,
                                      const std::string& caption, const std::string& icon);
  // Hangs a widget from an edge or corner of its parent at an offset, instead of the centre.
  static void Pin(engine::Widget* widget, engine::UIAnchor anchor, engine::Vector2 offset);
  // A panel filling the screen at local (x, 0) over a dimming backdrop, with a title at its top.
  static engine::GameObject* Screen(const std::string& name, engine::GameObject* parent, float x,
                                    const std::string& title);
};

}  // namespace brine
