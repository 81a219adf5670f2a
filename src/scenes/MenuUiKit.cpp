#include "scenes/MenuUiKit.h"

#include <algorithm>

#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/Panel.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/SpriteAtlas.h"
#include "scenes/GameSprites.h"

namespace brine {

namespace {

using engine::UIAnchor;

// Drawn above the sea and the figures, below the popup.
constexpr int kScreenDepth = 10;

}  // namespace

engine::Label* MenuUiKit::Text(const std::string& name, engine::GameObject* parent,
                               engine::Vector2 position, engine::Vector2 size,
                               const std::string& text, float fontSize) {
  auto* label = Add<engine::Label>(name, parent, UIAnchor::kCenter, position, size);
  label->text = text;
  label->fontSize = fontSize;
  return label;
}

engine::Sprite* MenuUiKit::Picture(const std::string& name, engine::GameObject* parent,
                                   engine::Vector2 position, engine::Vector2 size,
                                   const std::string& spriteName, engine::Color color) {
  auto* sprite = Add<engine::Sprite>(name, parent, UIAnchor::kCenter, position, size);
  sprite->spriteName = spriteName;
  sprite->color = color;
  return sprite;
}

engine::Button* MenuUiKit::CaptionedButton(const std::string& name, engine::GameObject* parent,
                                           engine::Vector2 position, engine::Vector2 size,
                                           const std::string& caption, const std::string& icon) {
  // Deep teal and a little see-through, so the sea behind stays visible.
  const engine::Color colour(0.06f, 0.3f, 0.42f, 0.92f);
  engine::Sprite* face = Picture(name, parent, position, size, "Button", colour);
  engine::Label* text =
      Add<engine::Label>("Caption", face->gameObject(), UIAnchor::kStretch, {}, {});
  text->text = caption;
  // 24 units on the standard button: still 12 pixels on a half-size window.
  text->fontSize = size.y * 0.375f;
  if (!icon.empty()) {
    // The icon keeps its picture's proportions: creatures are twice as wide as they are tall.
    const engine::SpriteCell* cell = GameSprites::Atlas()->Find(icon);
    const float aspect =
        cell != nullptr ? static_cast<float>(cell->width) / static_cast<float>(cell->height) : 1.0f;
    const float height = size.y * (aspect > 1.0f ? 0.5f : 0.62f);
    const float width = height * aspect;
    const float margin = size.y * 0.19f;
    Picture("Icon", face->gameObject(), {-size.x * 0.5f + margin + width * 0.5f, 0.0f},
            {width, height}, icon, engine::Color::white);
    // The caption centres in what the icon leaves free.
    const float taken = margin + width;
    text->transform()->SetLocalPosition({taken * 0.5f, 0.0f, 0.0f});
    text->size = {-taken, 0.0f};
  }
  engine::Button* button = face->gameObject()->AddComponent<engine::Button>();
  ShadeStates(button, colour);
  return button;
}

engine::Button* MenuUiKit::CornerButton(const std::string& name, engine::GameObject* parent,
                                        const std::string& caption, const std::string& icon) {
  engine::Button* button = CaptionedButton(name, parent, {}, {240.0f, 64.0f}, caption, icon);
  Pin(button->GetComponent<engine::Widget>(), UIAnchor::kTopLeft, {140.0f, -60.0f});
  return button;
}

void MenuUiKit::Pin(engine::Widget* widget, engine::UIAnchor anchor, engine::Vector2 offset) {
  widget->anchor = anchor;
  widget->transform()->SetLocalPosition({offset.x, offset.y, 0.0f});
}

void MenuUiKit::ShadeStates(engine::Button* button, engine::Color face) {
  auto scaled = [&](float factor) {
    return engine::Color(std::min(face.r * factor, 1.0f), std::min(face.g * factor, 1.0f),
                         std::min(face.b * factor, 1.0f), face.a);
  };
  // A dark face brightens by a tenth of white as well, or the change would not show.
  engine::Color hover = scaled(1.1f);
  hover.r = std::min(hover.r + 0.06f, 1.0f);
  hover.g = std::min(hover.g + 0.06f, 1.0f);
  hover.b = std::min(hover.b + 0.06f, 1.0f);
  button->hover = hover;
  button->pressed = scaled(0.8f);
}

engine::GameObject* MenuUiKit::Screen(const std::string& name, engine::GameObject* parent, float x,
                                      const std::string& title) {
  auto* panel = Add<engine::Panel>(name, parent, UIAnchor::kStretch, {x, 0.0f}, {});
  panel->depth = kScreenDepth;
  // Dim enough to read white text over the sea, light enough to see the figures.
  panel->backdropColor = engine::Color(0.0f, 0.05f, 0.1f, 0.45f);
  if (!title.empty()) {
    engine::Label* label = Text("Title", panel->gameObject(), {}, {900.0f, 80.0f}, title, 56.0f);
    Pin(label, UIAnchor::kTop, {0.0f, -60.0f});
  }
  return panel->gameObject();
}

}  // namespace brine
