#pragma once
// The menu's message popup: a label on an object that is shown with a text and hidden again.
// Whether it shows is the popup object's own active flag, so the menu can refuse panel moves
// while it is up. The component sits on the popup object itself.
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace engine {
class Label;
}  // namespace engine

namespace brine {

class Popup : public engine::Component {
 public:
  // The names its methods are scheduled and sent by.
  static constexpr const char* kHide = "Hide";

  Popup();

  engine::Ref<engine::Label> messageLabel;

  // The label shows text ('\n' breaks lines) and the popup object is activated.
  void Init(const std::string& text);
  void Hide();
  bool IsPopupActive() const;

 protected:
  void DeclareRequiredFields(engine::RequiredFields& fields) const override;
  void RemapReferences(const engine::CloneMap& map) override;
};

}  // namespace brine
