// Adventure buttons: the number, the lock and the star names for every stored star value, and
// star names that only ever gain the empty suffix.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "MenuStoreFixture.h"
#include "gamedata/Controller.h"
#include "menus/LevelButton.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Label.h"
#include "platform/ui/Sprite.h"

namespace brine {
namespace {

// Builds a button with three stars, a lock and a number label. Tests pass Init its values directly
// or take them from Controller, then read back names and visibility.
class LevelButtonTest : public brine_test::MenuStoreFixture {
 protected:
  void SetUp() override {
    MenuStoreFixture::SetUp();
    LoadScene("Buttons", [this] { button = MakeButton("LevelButton_4"); });
  }

  // Static and independent of the fixture's own button, so a test can build a second one in
  // another scene.
  static LevelButton* MakeButton(const std::string& name) {
    engine::GameObject* object = engine::GameObject::Create(name);
    auto* made = object->AddComponent<LevelButton>();
    for (int i = 1; i <= 3; ++i) {
      auto* star = Child<engine::Sprite>("Star", object);
      // Star names count from 1, while the list index counts from 0: starSprites[0] is Star1.
      star->spriteName = "Star" + std::to_string(i);
      made->starSprites.push_back(star);
    }
    made->lockSprite = Child<engine::Sprite>("Lock", object);
    made->numberLabel = Child<engine::Label>("Number", object);
    return made;
  }

  template <class T>
  static T* Child(const std::string& name, engine::GameObject* parent) {
    engine::GameObject* object = engine::GameObject::Create(name);
    object->transform()->SetParent(parent->transform(), false);
    return object->AddComponent<T>();
  }

  std::vector<std::string> StarNames() const {
    std::vector<std::string> names;
    for (const auto& star : button->starSprites) names.push_back(star->spriteName);
    return names;
  }

  // Looks at visibility alone; a shown star may be a filled or an empty one, which StarNames tells
  // apart.
  std::vector<bool> StarsShown() const {
    std::vector<bool> shown;
    for (const auto& star : button->starSprites) shown.push_back(star->gameObject()->activeSelf());
    return shown;
  }

  bool LockShown() const { return button->lockSprite->gameObject()->activeSelf(); }

  LevelButton* button = nullptr;
};

const std::string kEmpty1 = "Star1_Background";
const std::string kEmpty2 = "Star2_Background";
const std::string kEmpty3 = "Star3_Background";

TEST_F(LevelButtonTest, UnlockedButtonFillsExactlyTheStoredStarsWhateverTheValue) {
  struct Case {
    int stars;
    std::vector<std::string> names;
  };
  // Values outside 0 to 3 act like the nearest end: -1 and the lowest int fill no star, 7 fills
  // all three. The lowest int is written as a subtraction because 2147483648, before its minus
  // sign is applied, does not fit in an int.
  const std::vector<Case> cases = {
      {-1, {kEmpty1, kEmpty2, kEmpty3}},
      {0, {kEmpty1, kEmpty2, kEmpty3}},
      {1, {"Star1", kEmpty2, kEmpty3}},
      {2, {"Star1", "Star2", kEmpty3}},
      {3, {"Star1", "Star2", "Star3"}},
      {7, {"Star1", "Star2", "Star3"}},
      {-2147483647 - 1, {kEmpty1, kEmpty2, kEmpty3}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("stars " + std::to_string(c.stars));
    // Puts back the plain names, since an emptied star keeps its suffix. Without this, the case
    // with 1 star would still find Star1 emptied by the case before.
    for (int i = 0; i < 3; ++i) button->starSprites[i]->spriteName = "Star" + std::to_string(i + 1);
    button->Init(4, true, c.stars);
    EXPECT_EQ(StarNames(), c.names);
    // An unlocked button shows all three stars, filled or not.
    EXPECT_EQ(StarsShown(), std::vector<bool>(3, true));
    EXPECT_FALSE(LockShown());
    EXPECT_EQ(button->numberLabel->text, "4");
  }
}

TEST_F(LevelButtonTest, LockedButtonShowsTheLockAndNoStarsWhateverItsStars) {
  for (int stars : {-1, 0, 1, 3}) {
    SCOPED_TRACE("stars " + std::to_string(stars));
    // Switched on before each round, so that finding them hidden is the work of this Init and not
    // of the one before.
    for (const auto& star : button->starSprites) star->gameObject()->SetActive(true);
    button->Init(12, false, stars);
    EXPECT_TRUE(LockShown());
    EXPECT_EQ(StarsShown(), std::vector<bool>(3, false));
    EXPECT_EQ(button->numberLabel->text, "12");
  }
}

TEST_F(LevelButtonTest, StarEmptiedOnceStaysEmptyAndNeverGainsTheSuffixTwice) {
  // One star empties the second and third, and the call with three does not fill them again.
  button->Init(4, true, 1);
  button->Init(4, true, 3);
  EXPECT_EQ(StarNames(), (std::vector<std::string>{"Star1", kEmpty2, kEmpty3}));
  // The first call with 0 adds the suffix to Star1; the repeated one must leave it, or the name
  // would end in _Background twice.
  button->Init(4, true, 0);
  button->Init(4, true, 0);
  EXPECT_EQ(StarNames(), (std::vector<std::string>{kEmpty1, kEmpty2, kEmpty3}));
}

TEST_F(LevelButtonTest, FreshInstallShowsTheFirstAdventureOpenWithEmptyStarsAndTheSecondLocked) {
  Controller::Init();
  // Lock and stars come from Controller here, as it reports them for a store that holds no
  // progress yet.
  button->Init(1, Controller::IsAdventureUnlocked(1), Controller::GetLevelStars(1));
  EXPECT_FALSE(LockShown());
  EXPECT_EQ(StarNames(), (std::vector<std::string>{kEmpty1, kEmpty2, kEmpty3}));

  LevelButton* second = nullptr;
  LoadScene("Second", [&second] { second = MakeButton("LevelButton_2"); });
  second->Init(2, Controller::IsAdventureUnlocked(2), Controller::GetLevelStars(2));
  EXPECT_TRUE(second->lockSprite->gameObject()->activeSelf());
  for (const auto& star : second->starSprites) EXPECT_FALSE(star->gameObject()->activeSelf());
}

TEST_F(LevelButtonTest, StoredStarsOfACompletedAdventureFillItsButton) {
  Controller::Init();
  Controller::UnlockAdventure(3);
  // Adventure 3 gets 2 stars, so the first two are filled and the third becomes empty.
  Controller::SetAventureStars(3, 2);
  button->Init(3, Controller::IsAdventureUnlocked(3), Controller::GetLevelStars(3));
  EXPECT_FALSE(LockShown());
  EXPECT_EQ(StarNames(), (std::vector<std::string>{"Star1", "Star2", kEmpty3}));
}

TEST_F(LevelButtonTest, MissingSceneReferencesAreSkipped) {
  // The null is a fourth entry behind the three real stars, so Init meets it after it has named
  // them.
  button->starSprites.push_back(nullptr);
  button->lockSprite = nullptr;
  button->numberLabel = nullptr;
  // With 2 stars, Star2 stays plain and Star3 is emptied, which shows that the stars are still
  // handled without lock and label.
  button->Init(5, true, 2);
  EXPECT_EQ(button->starSprites[1]->spriteName, "Star2");
  EXPECT_EQ(button->starSprites[2]->spriteName, kEmpty3);
}

}  // namespace
}  // namespace brine
