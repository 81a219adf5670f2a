/*
 * Dresses one panel for the start or the end of a run. Init activates the panel object, fills the
 * texts and then shows or hides the widgets that belong to the given type; Hide deactivates the
 * same object, which is what IsShown reads.
 */
#include "menus/AdventuresPanel.h"

#include "platform/core/GameObject.h"
#include "platform/core/RequiredFields.h"

namespace brine {

namespace {

// Switches the widget's whole object, not just its drawing; an unset reference is skipped.
template <class T>
void SetShown(const engine::Ref<T>& widget, bool shown) {
  if (T* target = widget.get()) target->gameObject()->SetActive(shown);
}

}  // namespace

void AdventuresPanel::Init(Constants::AdventuresPanelType type, const std::string& title,
                           const std::string& heading, const std::string& desc,
                           int32_t totalStars) {
  gameObject()->SetActive(true);
  if (titleLabel) titleLabel->text = title;
  if (descriptionLabel) descriptionLabel->text = desc;
  if (type == Constants::AdventuresPanelType::kAdventuresPanelStart) {
    SetShown(homeButton, false);
    SetShown(restartButton, false);
    for (const auto& star : stars) SetShown(star, false);
    SetShown(headingLabel, true);
    if (headingLabel) headingLabel->text = heading;
    return;
  }
  SetShown(homeButton, true);
  SetShown(restartButton, true);
  // Only the failed face hides play; the other faces leave its state as it was.
  if (type == Constants::AdventuresPanelType::kAdventuresPanelFailed) SetShown(playButton, false);
  for (const auto& star : stars) SetShown(star, true);
  SetShown(headingLabel, false);
  for (size_t i = 0; i < stars.size(); ++i) {
    // Element i stands for star i + 1: with totalStars 2, elements 0 and 1 keep their sprite and
    // element 2 becomes empty. The signed cast lets a negative count compare correctly.
    if (static_cast<int64_t>(i) + 1 > totalStars && stars[i]) {
      stars[i]->spriteName += kEmptyStarSuffix;
    }
  }
}

bool AdventuresPanel::IsShown() const { return gameObject()->activeSelf(); }

void AdventuresPanel::Hide() { gameObject()->SetActive(false); }

void AdventuresPanel::DeclareRequiredFields(engine::RequiredFields& fields) const {
  fields.Require("titleLabel", titleLabel);
  fields.Require("headingLabel", headingLabel);
  fields.Require("descriptionLabel", descriptionLabel);
  fields.Require("stars", stars);
  fields.Require("restartButton", restartButton);
  fields.Require("homeButton", homeButton);
  fields.Require("playButton", playButton);
}

}  // namespace brine
