#pragma once
// Lays the children of `cells` out in a centred grid of equal cells, row by row in child order,
// the last row centred too. The UI toolkit has no layout container, and the cross-promotion page
// builds its buttons only when it is first shown, so the grid arranges on OnEnable and again
// whenever the number of children has changed since (checked in LateUpdate, only while shown).
// When the rows or columns would not fit areaSize, every cell shrinks by one factor (the
// children's local scale), so buttons never overlap nor leave the area.
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/math/Vector2.h"

namespace engine {
class Transform;
}

namespace brine {

class AppButtonGrid : public engine::Component {
 public:
  // Set by the scene: the object whose children are the cells' contents.
  engine::Ref<engine::Transform> cells;
  int maxColumns = 4;
  // UI units, before shrinking.
  engine::Vector2 cellSize{280.0f, 220.0f};
  // UI units available to the whole grid, centred on cells' origin.
  engine::Vector2 areaSize{1120.0f, 480.0f};

  void Arrange();

 protected:
  void OnEnable() override;
  void LateUpdate() override;
  void RemapReferences(const engine::CloneMap& map) override;

 private:
  // Children counted at the last Arrange; -1 before the first.
  int arrangedCount_ = -1;
};

}  // namespace brine
