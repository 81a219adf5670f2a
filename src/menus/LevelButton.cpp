/*
 * Fills one adventure button from the number, lock state and star count it is given. A locked
 * button shows its lock and hides its stars; an unlocked one hides the lock and marks unearned
 * stars by renaming their sprites.
 */
#include "menus/LevelButton.h"

#include <string>

#include "platform/core/GameObject.h"
#include "platform/core/RequiredFields.h"
#include "platform/ui/Label.h"
#include "platform/ui/Sprite.h"

namespace brine {

void LevelButton::Init(int32_t levelNumber, bool isUnlocked, int32_t stars) {
  if (engine::Label* label = numberLabel) label->text = std::to_string(levelNumber);
  if (engine::Sprite* lock = lockSprite) lock->gameObject()->SetActive(!isUnlocked);
  for (size_t i = 0; i < starSprites.size(); ++i) {
    engine::Sprite* star = starSprites[i];
    if (!star) continue;
    // A locked adventure hides its stars whatever the count says, and their names stay untouched.
    if (!isUnlocked) {
      star->gameObject()->SetActive(false);
      continue;
    }
    // The check keeps a star that is already empty from gaining a second suffix.
    if (static_cast<int64_t>(i) + 1 > stars &&
        star->spriteName.find("Background") == std::string::npos) {
      // With stars 2, elements 0 and 1 keep their name and element 2 gets the suffix.
      star->spriteName += kEmptyStarSuffix;
    }
  }
}

void LevelButton::RemapReferences(const engine::CloneMap& map) {
  for (auto& star : starSprites) star = map.Remap(star);
  lockSprite = map.Remap(lockSprite);
  numberLabel = map.Remap(numberLabel);
}

void LevelButton::DeclareRequiredFields(engine::RequiredFields& fields) const {
  fields.Require("starSprites", starSprites);
  fields.Require("lockSprite", lockSprite);
  fields.Require("numberLabel", numberLabel);
}

}  // namespace brine
