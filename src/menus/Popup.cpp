/*
 * Shows and hides a message by switching its own object's active flag, which doubles as the answer
 * to whether the popup is up.
 */
#include "menus/Popup.h"

#include "platform/core/GameObject.h"
#include "platform/core/RequiredFields.h"
#include "platform/ui/Label.h"

namespace brine {

Popup::Popup() { RegisterMethod(kHide, &Popup::Hide); }

void Popup::Init(const std::string& text) {
  // Set before the object is activated, so it appears with the new text already in place.
  if (engine::Label* label = messageLabel) label->text = text;
  gameObject()->SetActive(true);
}

void Popup::Hide() { gameObject()->SetActive(false); }

bool Popup::IsPopupActive() const { return gameObject()->activeSelf(); }

void Popup::RemapReferences(const engine::CloneMap& map) { messageLabel = map.Remap(messageLabel); }

void Popup::DeclareRequiredFields(engine::RequiredFields& fields) const {
  fields.Require("messageLabel", messageLabel);
}

}  // namespace brine
