/*
 * Destroys the component itself on waking and leaves its object in place.
 */
#include "menus/FixPanelDepth.h"

namespace brine {

void FixPanelDepth::Awake() { engine::Object::Destroy(this); }

}  // namespace brine
