#pragma once
// The panel that opens and closes an adventure run, with three faces: start (title, heading,
// description, play), failed (title, description, home, restart, all stars empty) and completed
// (title, description, home, restart, play, stars filled up to totalStars). Stars are sprites by
// name; an empty star is its name with "_Background" appended, and names only ever gain the
// suffix. The run controller calls Init, which shows the panel.
#include <cstdint>
#include <string>
#include <vector>

#include "gamedata/Constants.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/Sprite.h"

namespace brine {

class AdventuresPanel : public engine::Component {
 public:
  static constexpr const char* kEmptyStarSuffix = "_Background";

  engine::Ref<engine::Label> titleLabel;
  engine::Ref<engine::Label> headingLabel;
  engine::Ref<engine::Label> descriptionLabel;
  std::vector<engine::Ref<engine::Sprite>> stars;
  engine::Ref<engine::Button> restartButton;
  engine::Ref<engine::Button> homeButton;
  engine::Ref<engine::Button> playButton;

  void Init(Constants::AdventuresPanelType type, const std::string& title,
            const std::string& heading, const std::string& desc, int32_t totalStars);
  // The panel object is active.
  bool IsShown() const;
  void Hide();

 protected:
  void DeclareRequiredFields(engine::RequiredFields& fields) const override;
};

}  // namespace brine
