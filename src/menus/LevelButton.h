#pragma once
// One adventure button of the adventures panel: its number, a lock while the adventure is locked,
// and star sprites by name for the stars earned. An empty star is its sprite name with
// "_Background" appended; names only ever gain the suffix, so a star once emptied stays empty
// while the scene lives. The menu calls Init from its refresh.
#include <cstdint>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace engine {
class Label;
class Sprite;
}  // namespace engine

namespace brine {

class LevelButton : public engine::Component {
 public:
  static constexpr const char* kEmptyStarSuffix = "_Background";

  std::vector<engine::Ref<engine::Sprite>> starSprites;
  engine::Ref<engine::Sprite> lockSprite;
  engine::Ref<engine::Label> numberLabel;

  // stars: the stored star count; 0 or below (-1: unlocked, never completed) shows all empty.
  void Init(int32_t levelNumber, bool isUnlocked, int32_t stars);

 protected:
  void DeclareRequiredFields(engine::RequiredFields& fields) const override;
  void RemapReferences(const engine::CloneMap& map) override;
};

}  // namespace brine
