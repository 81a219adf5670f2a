/*
 * Copies one label's text to another late in each frame.
 */
#include "menus/MirrorLabel.h"

#include "platform/core/GameObject.h"
#include "platform/core/RequiredFields.h"
#include "platform/ui/Label.h"

namespace brine {

void MirrorLabel::DeclareRequiredFields(engine::RequiredFields& fields) const {
  fields.Require("source", source);
}

void MirrorLabel::LateUpdate() {
  const engine::Label* from = source.get();
  engine::Label* to = target ? target.get() : GetComponent<engine::Label>();
  // Equal texts end the call here, so the target is written only when its text really changes.
  if (from == nullptr || to == nullptr || to->text == from->text) return;
  to->text = from->text;
}

}  // namespace brine
