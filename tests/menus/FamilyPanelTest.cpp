// The family panel shows exactly the members found so far, and follows the store when asked again.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "MenuStoreFixture.h"
#include "gamedata/Controller.h"
#include "menus/FamilyPanel.h"
#include "platform/core/GameObject.h"

namespace brine {
namespace {

// A panel with four members over a fresh store, so no member is found until a test unlocks one.
class FamilyPanelTest : public brine_test::MenuStoreFixture {
 protected:
  void SetUp() override {
    MenuStoreFixture::SetUp();
    LoadScene("Family", [this] {
      engine::GameObject* object = engine::GameObject::Create("FamilyPanel");
      panel = object->AddComponent<FamilyPanel>();
      for (int i = 1; i <= 4; ++i) {
        engine::GameObject* member = engine::GameObject::Create("Member" + std::to_string(i));
        member->transform()->SetParent(object->transform(), false);
        // Member i lands at index i - 1, and that position is what the panel matches with the
        // number in the store.
        panel->familyMembers.push_back(member);
      }
    });
    Controller::Init();
  }

  // Gives the flags in the order of the list, so element 0 stands for member 1.
  std::vector<bool> Shown() const {
    std::vector<bool> shown;
    for (const auto& member : panel->familyMembers) shown.push_back(member->activeSelf());
    return shown;
  }

  FamilyPanel* panel = nullptr;
};

TEST_F(FamilyPanelTest, ShowsExactlyTheFoundMembersByNumber) {
  struct Case {
    std::vector<int> found;
    std::vector<bool> shown;
  };
  // Each row lists only the newly found members but the whole expected view: after {1, 3}, finding
  // 4 gives members 1, 3 and 4, and finding 2 completes the family.
  const std::vector<Case> cases = {
      {{}, {false, false, false, false}},
      {{1, 3}, {true, false, true, false}},
      {{4}, {true, false, true, true}},
      {{2}, {true, true, true, true}},
  };
  // Cumulative: a found member stays found, as in the store.
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.found));
    for (int num : c.found) Controller::UnlockFamilyMember(num);
    panel->CheckForVisibleMembers();
    EXPECT_EQ(Shown(), c.shown);
  }
}

TEST_F(FamilyPanelTest, MemberShownInTheSceneButNotFoundIsHidden) {
  panel->CheckForVisibleMembers();
  EXPECT_EQ(Shown(), std::vector<bool>(4, false));
}

TEST_F(FamilyPanelTest, UnsetSceneEntryIsSkippedAndTheRestStillNumberedByPosition) {
  // Member 2 sits at index 1. If the empty entry were left out of the count, index 2 would be
  // taken for number 2 and shown, which the last check rules out.
  panel->familyMembers[0] = nullptr;
  Controller::UnlockFamilyMember(2);
  panel->CheckForVisibleMembers();
  EXPECT_TRUE(panel->familyMembers[1]->activeSelf());
  EXPECT_FALSE(panel->familyMembers[2]->activeSelf());
}

}  // namespace
}  // namespace brine
