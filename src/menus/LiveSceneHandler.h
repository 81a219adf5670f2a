#pragma once
// Shows one of the menu's background arrangements and alternates them from one visit of the menu
// to the next, across launches too: at creation it shows the element of liveCombinations that the
// stored combination value names, then advances the stored value (0 -> 1, 1 -> 0). The other
// elements keep their scene state. A stored value that names no element (a damaged save) is
// logged and read as 0, so the alternation starts over as on a fresh install.
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace brine {

class LiveSceneHandler : public engine::Component {
 public:
  // Scene value: at least two arrangements.
  std::vector<engine::Ref<engine::GameObject>> liveCombinations;

 protected:
  void Awake() override;
};

}  // namespace brine
