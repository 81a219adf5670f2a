/*
 * Fills the page with app buttons when its object is enabled. OnEnable runs BuildButtons, which
 * copies the template once per record, hands the copy its app name and store ids, and places it
 * under the parent.
 */
#include "crosspromo/MoreGamesPage.h"

#include "crosspromo/AppButton.h"
#include "crosspromo/MoreGamesData.h"
#include "crosspromo/MoreGamesDownloader.h"
#include "platform/core/Assert.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/RequiredFields.h"
#include "platform/core/Transform.h"

namespace brine {

MoreGamesPage::MoreGamesPage() { RegisterMethod(kHide, &MoreGamesPage::Hide); }

void MoreGamesPage::Hide() { gameObject()->SetActive(false); }

void MoreGamesPage::OnEnable() { BuildButtons(); }

void MoreGamesPage::RemapReferences(const engine::CloneMap& map) {
  appButtonTemplate = map.Remap(appButtonTemplate);
  buttonsParent = map.Remap(buttonsParent);
}

void MoreGamesPage::BuildButtons() {
  // Both required fields, checked at the scene's load.
  if (!BRINE_ASSERT(buttonsParent && appButtonTemplate,
                    "MoreGamesPage: no button template or buttons parent set on " + name())) {
    return;
  }
  // An empty list leaves the parent childless, so the next activation tries again and can pick up
  // records that have come in since.
  if (buttonsParent->childCount() > 0) return;
  for (const MoreGamesData& entry : MoreGamesDownloader::Data()) {
    AppButton* button = engine::Object::Instantiate(appButtonTemplate.get());
    if (button == nullptr) return;
    button->Init(entry.appName, entry.appleId, entry.googlePlayPackageName,
                 entry.amazonPackageName);
    engine::Transform* place = button->transform();
    place->SetParent(buttonsParent, false);
    // Scale and depth are local values, so they are set after the copy has its new parent. Only z
    // is flattened to 0; x and y stay as they were.
    place->SetLocalScale(engine::Vector3::one);
    engine::Vector3 position = place->localPosition();
    place->SetLocalPosition({position.x, position.y, 0.0f});
    // Activated last, with data and place already set.
    button->gameObject()->SetActive(true);
  }
}

void MoreGamesPage::DeclareRequiredFields(engine::RequiredFields& fields) const {
  fields.Require("appButtonTemplate", appButtonTemplate);
  fields.Require("buttonsParent", buttonsParent);
}

}  // namespace brine
