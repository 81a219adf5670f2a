#pragma once
// The cards of the bosses panel: one per boss in the boss order (orca, sea gull, stingray,
// dolphin, shark, octopus), each with a mark that shows only once that boss is beaten. The
// beaten flags change only during a run, and the menu scene is built anew after every run, so
// the marks are read from the progress store once, at Start.
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace engine {
class GameObject;
}

namespace brine {

class BossCards : public engine::Component {
 public:
  // Set by the scene, in the boss order.
  std::vector<engine::Ref<engine::GameObject>> beatenMarks;

  void Refresh();

 protected:
  void Start() override;
  void RemapReferences(const engine::CloneMap& map) override;
};

}  // namespace brine
