#pragma once
// The cross-promotion page: one AppButton per app of MoreGamesDownloader::Data(), built from
// appButtonTemplate under buttonsParent the first time the page's object becomes active.
// Contract:
// - Buttons are built once per page instance: when buttonsParent already has children, showing
//   the page builds nothing, even if the list changed since. So the template must not live under
//   buttonsParent.
// - buttonsParent only holds the copies; arranging them (rows, a grid) is the container's job.
// - Hide deactivates the page's object. Which controls open and close the page is scene wiring.
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace engine {
class Transform;
}

namespace brine {

class AppButton;

class MoreGamesPage : public engine::Component {
 public:
  // The names its methods are scheduled and sent by.
  static constexpr const char* kHide = "Hide";

  MoreGamesPage();

  // Set by the scene. Copies of the template are activated, so the template itself may be kept
  // hidden.
  engine::Ref<AppButton> appButtonTemplate;
  engine::Ref<engine::Transform> buttonsParent;

  void Hide();

 protected:
  void DeclareRequiredFields(engine::RequiredFields& fields) const override;
  void OnEnable() override;
  void RemapReferences(const engine::CloneMap& map) override;

 private:
  void BuildButtons();
};

}  // namespace brine
