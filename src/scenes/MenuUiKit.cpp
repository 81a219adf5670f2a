#include "scenes/MenuUiKit.h"

#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/Panel.h"
#include "platform/ui/Sprite.h"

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
  label->depth = kScreenDepth + 2;
  return label;
}

engine::Sprite* MenuUiKit::Picture(const std::string& name, engine::GameObject* parent,
                                   engine::Vector2 position, engine::Vector2 size,
                                   engine::Color color) {
  auto* sprite = Add<engine::Sprite>(name, parent, UIAnchor::kCenter, position, size);
  sprite->spriteName = name;
  sprite->color = color;
  sprite->depth = kScreenDepth + 1;
  return sprite;
}

engine::Button* MenuUiKit::CaptionedButton(const std::string& name, engine::GameObject* parent,
                                           engine::Vector2 position, engine::Vector2 size,
                                           const std::string& caption) {
  // Deep teal and see-through, so the sea behind stays visible.
  engine::Sprite* face =
      Picture(name, parent, position, size, engine::Color(0.05f, 0.25f, 0.35f, 0.85f));
  engine::Label* text =
      Add<engine::Label>("Caption", face->gameObject(), UIAnchor::kStretch, {}, {});
  text->text = caption;
  text->fontSize = size.y * 0.36f;
  text->depth = kScreenDepth + 3;
  return face->gameObject()->AddComponent<engine::Button>();
}

engine::GameObject* MenuUiKit::Screen(const std::string& name, engine::GameObject* parent, float x,
                                      const std::string& title) {
  auto* panel = Add<engine::Panel>(name, parent, UIAnchor::kStretch, {x, 0.0f}, {});
  panel->depth = kScreenDepth;
  auto* backdrop = Add<engine::Sprite>("Backdrop", panel->gameObject(), UIAnchor::kStretch, {}, {});
  backdrop->spriteName = "Backdrop";
  // Dim enough to read white text over the sea, light enough to see the figures.
  backdrop->color = engine::Color(0.0f, 0.05f, 0.1f, 0.45f);
  backdrop->depth = kScreenDepth;
  if (!title.empty()) {
    Text("Title", panel->gameObject(), {0.0f, 300.0f}, {900.0f, 80.0f}, title, 56.0f);
  }
  return panel->gameObject();
}

void MenuUiKit::Lift(engine::GameObject* object, int layers) {
  for (engine::Widget* widget : object->GetComponentsInChildren<engine::Widget>(true)) {
    widget->depth += layers;
  }
}

}  // namespace brine
