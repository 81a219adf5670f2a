#pragma once
// The battle counter of the gameplay screen: in a battle it shows the battle's creature kind and
// the rewarded kills counted so far out of the kills that win (for instance "Shark battle: 1/3"),
// read from the run controller each frame, after the updates, and written only when the count
// changes. In any other run it hides its own object when it starts and costs nothing afterwards.
// Lives on the label's own object; the scene sets label and caption.
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace engine {
class Label;
}  // namespace engine

namespace brine {

class BattleCounter : public engine::Component {
 public:
  engine::Ref<engine::Label> label;
  // Names the battle, e.g. "Shark battle"; the count follows it.
  std::string caption;

  // The label's text for a count of kills.
  std::string TextFor(int kills) const;

 protected:
  void DeclareRequiredFields(engine::RequiredFields& fields) const override;
  void Start() override;
  // Late, so a kill made in this frame's updates is on the label the frame draws.
  void LateUpdate() override;
  void RemapReferences(const engine::CloneMap& map) override;

 private:
  void Show(int kills);

  // The count on the label; -1 before the first write.
  int shownKills_ = -1;
};

}  // namespace brine
