// The adventure panel's three faces and the star names that only gain the empty suffix.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "menus/AdventuresPanel.h"
#include "platform/core/GameObject.h"
#include "support/EngineFixture.h"

namespace brine {
namespace {

using PanelType = Constants::AdventuresPanelType;

// Builds the panel by hand, each widget on its own child object, so a test can read the visibility
// of every widget separately after Init.
class AdventuresPanelTest : public engine_test::EngineFixture {
 protected:
  void SetUp() override {
    LoadScene("Panel", [this] {
      engine::GameObject* object = engine::GameObject::Create("AdventuresPanel");
      panel = object->AddComponent<AdventuresPanel>();
      panel->titleLabel = Add<engine::Label>("Title", object);
      panel->headingLabel = Add<engine::Label>("Heading", object);
      panel->descriptionLabel = Add<engine::Label>("Description", object);
      for (int i = 0; i < 3; ++i) {
        auto* star = Add<engine::Sprite>("Star", object);
        // Numbered from 0, so a name also tells the star's place in the panel.
        star->spriteName = "Star" + std::to_string(i);
        panel->stars.push_back(star);
      }
      panel->playButton = Add<engine::Button>("Play", object);
      panel->homeButton = Add<engine::Button>("Home", object);
      panel->restartButton = Add<engine::Button>("Restart", object);
      // The panel starts hidden, so IsShown can only become true through Init.
      object->SetActive(false);
    });
  }

  template <class T>
  static T* Add(const std::string& name, engine::GameObject* parent) {
    engine::GameObject* object = engine::GameObject::Create(name);
    object->transform()->SetParent(parent->transform(), false);
    return object->AddComponent<T>();
  }

  // Reads the widget object's own flag, which does not depend on whether its parents are active.
  static bool Shown(engine::Component* widget) { return widget->gameObject()->activeSelf(); }

  std::vector<std::string> StarNames() const {
    std::vector<std::string> names;
    for (const auto& star : panel->stars) names.push_back(star->spriteName);
    return names;
  }

  AdventuresPanel* panel = nullptr;
};

TEST_F(AdventuresPanelTest, StartFaceShowsHeadingAndHidesStarsHomeAndRestart) {
  // Hidden beforehand, so that an Init that switched the button on would be noticed.
  panel->playButton->gameObject()->SetActive(false);
  panel->Init(PanelType::kAdventuresPanelStart, "Adventure 3", "Hunt", "Kill two sharks", -1);
  EXPECT_TRUE(panel->IsShown());
  EXPECT_EQ(panel->titleLabel->text, "Adventure 3");
  EXPECT_EQ(panel->headingLabel->text, "Hunt");
  EXPECT_EQ(panel->descriptionLabel->text, "Kill two sharks");
  EXPECT_TRUE(Shown(panel->headingLabel));
  EXPECT_FALSE(Shown(panel->homeButton));
  EXPECT_FALSE(Shown(panel->restartButton));
  // The play button keeps its scene state.
  EXPECT_FALSE(Shown(panel->playButton));
  for (const auto& star : panel->stars) EXPECT_FALSE(Shown(star));
  // The start face is given -1 stars, yet no name gains the suffix: it hides the stars and leaves
  // their names alone.
  EXPECT_EQ(StarNames(), (std::vector<std::string>{"Star0", "Star1", "Star2"}));
}

TEST_F(AdventuresPanelTest, EndFacesShowStarsByTotalAndThePlayButtonOnlyWhenCompleted) {
  struct Case {
    PanelType type;
    int totalStars;
    std::vector<std::string> names;
    bool showsPlay;
  };
  const Case cases[] = {
      {PanelType::kAdventuresPanelFailed,
       0,
       {"Star0_Background", "Star1_Background", "Star2_Background"},
       false},
      {PanelType::kAdventuresPanelCompleted, 3, {"Star0", "Star1", "Star2"}, true},
      {PanelType::kAdventuresPanelCompleted,
       1,
       {"Star0", "Star1_Background", "Star2_Background"},
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.totalStars);
    // Each case needs a new panel because a suffix is not taken off again. On the panel of the
    // failed case, the next one with 3 stars would still find Star0_Background.
    SetUp();
    panel->Init(c.type, "Adventure Complete", "", "Go Dog", c.totalStars);
    // A star keeps its plain name when its index is below the total: with 1 star, index 0 stays
    // Star0 while 1 and 2 become empty.
    EXPECT_EQ(StarNames(), c.names);
    EXPECT_EQ(Shown(panel->playButton), c.showsPlay);
    EXPECT_TRUE(Shown(panel->homeButton));
    EXPECT_TRUE(Shown(panel->restartButton));
    EXPECT_FALSE(Shown(panel->headingLabel));
    // Empty stars are shown too; only the sprite name sets them apart.
    for (const auto& star : panel->stars) EXPECT_TRUE(Shown(star));
  }
}

TEST_F(AdventuresPanelTest, StarNamesOnlyGainTheSuffix) {
  // One star empties indices 1 and 2. The second call, with three stars, finds nothing to empty
  // and does not restore the two names.
  panel->Init(PanelType::kAdventuresPanelCompleted, "", "", "", 1);
  panel->Init(PanelType::kAdventuresPanelCompleted, "", "", "", 3);
  EXPECT_EQ(StarNames(),
            (std::vector<std::string>{"Star0", "Star1_Background", "Star2_Background"}));
}

}  // namespace
}  // namespace brine
