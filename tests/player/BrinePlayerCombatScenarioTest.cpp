/*
 * Plays the orca's side of a fight in a built gameplay scene: biting, being hit, running out of
 * stamina and calling the family. A test calls StartRun(), which loads the scene and steps until
 * the run has started, then places creatures around the orca and acts through the click handler,
 * the run controller or the player itself. Some results are read right after the call and others
 * after stepped time. Strength, attack type and unlocked members live in the static Controller,
 * outside the scene, so a test sets them up in a deliberate order around StartRun().
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "enemies/Enemy.h"
#include "family/FamilyMember.h"
#include "gamedata/Controller.h"
#include "gameplay/BrineSlider.h"
#include "gameplay/GameController.h"
#include "gameplay/GameplayClickHandler.h"
#include "gamesupport/GameplayFamily.h"
#include "gamesupport/GameplaySceneFixture.h"
#include "platform/animation/Animation.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/core/SceneManager.h"
#include "platform/rendering/Renderer.h"
#include "platform/storage/PlayerPrefs.h"
#include "platform/ui/Label.h"
#include "player/BrinePlayer.h"

namespace {

using brine::Constants;
using brine::Enemy;
using brine::FamilyMember;
using brine_test::GameplayFamily;
using brine_test::GameplayScene;
using engine::Vector3;
using PlayerState = Constants::PlayerState;
using MemberState = Constants::FamilyMemberState;

// The orca's fight inside a running gameplay scene, driven through the gameplay buttons' handler
// and the run controller the way creatures and the player reach it.
class BrinePlayerCombatScenarioTest : public brine_test::GameplaySceneFixture {
 protected:
  // The builder reads addToScene when the scene loads, not when it is registered, so StartRun()
  // can still choose the additions afterwards.
  void SetUp() override {
    GameplaySceneFixture::SetUp();
    engine::SceneManager::RegisterScene(kGameplaySceneName, [this] {
      scene = GameplayScene::Build();
      if (addToScene) addToScene();
    });
  }

  // The addition is stored before the load because the scene builder runs it. Calling without one
  // clears what an earlier call left.
  void StartRun(std::function<void()> addition = {}) {
    // The first-run stats, as the menu leaves them, before the orca reads its strength.
    brine::Controller::Init();
    addToScene = std::move(addition);
    LoadGameplay(Constants::GameType::kGameTypeNormal);
    ASSERT_TRUE(StepUntilStarted());
  }

  void Click(const std::string& method) { ASSERT_TRUE(scene.clickHandler->CallMethod(method)); }

  // A creature at (x, z) from the orca, on the water, idle.
  Enemy* CreatureAt(float x, float z) {
    // Only x and z are relative to the orca; the height is fixed from the scene's lowest y.
    const Vector3 orca = scene.orca->transform()->position();
    Enemy* enemy =
        GameplayScene::AddCreature({orca.x + x, GameplayScene::kMinYPos + 1.0f, orca.z + z},
                                   Constants::EnemyType::kEnemyShark);
    enemy->SetState(Constants::EnemyState::kEnemyIdle);
    // Cached by the creature when the spawner resets it; this one is never spawned.
    enemy->enemyRenderer = enemy->GetComponent<engine::Renderer>();
    return enemy;
  }

  std::function<void()> addToScene;
};

// The living creatures stand 6, 8 and 9.5 units away in different directions, so reach counts and
// facing does not. The one at 12.5 is too far, and the dead one at 4 is well inside.
TEST_F(BrinePlayerCombatScenarioTest, TheAttackButtonBitesEveryLivingCreatureWithinTen) {
  StartRun();
  Enemy* ahead = CreatureAt(0.0f, 6.0f);
  Enemy* behind = CreatureAt(0.0f, -8.0f);
  Enemy* aside = CreatureAt(-9.5f, 0.0f);
  Enemy* beyond = CreatureAt(0.0f, 12.5f);
  Enemy* dead = CreatureAt(4.0f, 0.0f);
  dead->SetState(Constants::EnemyState::kEnemyDead);
  const int damage = scene.player->damageValue;
  ASSERT_GT(damage, 0);

  Click("AttackClicked");
  EXPECT_EQ(scene.player->State(), PlayerState::kPlayerAttacking);
  // No frame is stepped after the click, so the damage has to land within the press itself. Each
  // shark starts with 80 health.
  for (const Enemy* bitten : {ahead, behind, aside}) {
    SCOPED_TRACE(bitten->transform()->position().z);
    EXPECT_EQ(bitten->health, 80 - damage);
  }
  EXPECT_EQ(beyond->health, 80) << "out of reach";
  EXPECT_EQ(dead->health, 80) << "the dead are not bitten";
  EXPECT_TRUE(scene.player->attackSource->isPlaying());
}

TEST_F(BrinePlayerCombatScenarioTest, EveryPressTogglesTheStoredAttackTypeEvenWhenRefused) {
  StartRun();
  const int first = brine::Controller::GetPlayerAttackType();
  // Type 1 plays clip 3 and the other type clip 4. The name is taken before the click, because the
  // click toggles the type.
  const std::string firstClip = scene.player->animations[first == 1 ? 3 : 4];
  Click("AttackClicked");
  ASSERT_EQ(scene.player->State(), PlayerState::kPlayerAttacking);
  EXPECT_NE(brine::Controller::GetPlayerAttackType(), first);
  // Two presses while the bite lasts: refused, but each one toggles.
  Click("AttackClicked");
  EXPECT_EQ(brine::Controller::GetPlayerAttackType(), first);
  Click("AttackClicked");
  EXPECT_NE(brine::Controller::GetPlayerAttackType(), first);
  auto* animation = scene.model->GetComponent<engine::Animation>();
  EXPECT_TRUE(animation->IsPlaying(firstClip)) << "the refused presses start no bite";

  // Lets the bite finish; the next press would otherwise be refused like the two before it. Three
  // toggles have left the stored type on the other value, so this fourth press plays the other
  // clip.
  StepSeconds(1.0);
  ASSERT_EQ(scene.player->State(), PlayerState::kPlayerIdle);
  Click("AttackClicked");
  EXPECT_FALSE(animation->IsPlaying(firstClip)) << "an odd number of toggles: the other bite";
}

// Stamina loss and the visible reaction are separate calls: the first works in every state tried
// here, while the second changes the state only from idle, so a hit does not break off a walk or a
// bite.
TEST_F(BrinePlayerCombatScenarioTest, ACreatureHitShowsTheHurtReactionOnlyOnAnIdleOrca) {
  struct Case {
    const char* name;
    std::function<void(brine::BrinePlayer*)> prepare;
    PlayerState expected;
  };
  const Case cases[] = {
      {"idle", [](brine::BrinePlayer*) {}, PlayerState::kPlayerTakingDamage},
      {"walking",
       [](brine::BrinePlayer* player) {
         player->isCameraRotationComplete = true;
         player->Move({0.0f, 0.5f}, PlayerState::kPlayerWalking);
       },
       PlayerState::kPlayerWalking},
      {"biting", [](brine::BrinePlayer* player) { player->Attack(); },
       PlayerState::kPlayerAttacking},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    StartRun();
    brine::BrinePlayer* player = scene.player;
    c.prepare(player);
    // Read after the preparation, so that only the hit counts as the drop.
    const float barBefore = scene.staminaSlider->changingVal;

    // What a biting creature does: lower the bar through the run controller, then the reaction.
    ASSERT_TRUE(player->CanTakeDamage());
    scene.controller->ApplyPlayerDamage(5);
    player->TakeDamage();
    EXPECT_LT(scene.staminaSlider->changingVal, barBefore) << "the bar drops in every state";
    EXPECT_EQ(player->State(), c.expected);
    if (c.expected != PlayerState::kPlayerTakingDamage) continue;

    // Back to idle once the damage clip and the extra time have passed.
    const float length = player->PlayAnimation(5);
    // The two checks stand on either side of the clip length plus 0.05 s: the first at length +
    // 0.02, still hurt, the second 0.06 s later at length + 0.08, idle again.
    StepSeconds(length + 0.05f - 0.03f);
    EXPECT_EQ(player->State(), PlayerState::kPlayerTakingDamage);
    StepSeconds(0.06);
    EXPECT_EQ(player->State(), PlayerState::kPlayerIdle);
  }
}

TEST_F(BrinePlayerCombatScenarioTest, WhenTheBarRunsOutTheFamilyStopsHelpingASecondLater) {
  brine::Controller::UnlockFamilyMember(1);
  GameplayFamily::Member made;
  const float y = GameplayFamily::RestingY();
  StartRun([&] { made = GameplayFamily::Add(scene, 1, {30.0f, y, 38.0f}, {30.0f, y, 38.0f}); });
  // Bites too weak to kill, so only the orca's death ends the help.
  brine::Controller::SetStrength(1);
  Enemy* held = CreatureAt(30.0f, 40.0f);
  FamilyMember* member = made.member;
  member->Help(1.0f, Vector3::back, held->transform());
  // Steps until the member has reached its target, with a limit of 120 frames so that a member who
  // never arrives fails the assert below and does not hang the test.
  for (int i = 0; i < 120 && member->state != MemberState::kFamilyMemberAttacking; ++i) Step();
  ASSERT_EQ(member->state, MemberState::kFamilyMemberAttacking);

  scene.controller->ApplyPlayerDamage(100000);
  // Death is polled for, so the second measured below starts at the frame in which the dead state
  // is first seen.
  for (int i = 0; i < 60 && scene.player->State() != PlayerState::kPlayerDead; ++i) Step();
  ASSERT_EQ(scene.player->State(), PlayerState::kPlayerDead);
  StepSeconds(0.9);
  EXPECT_EQ(member->state, MemberState::kFamilyMemberAttacking);
  // The steps bracket the one-second delay: at 0.9 s the member still fights, at 1.1 s it has
  // stopped.
  StepSeconds(0.2);
  EXPECT_EQ(member->state, MemberState::kFamilyMemberIdle);
  // A living target shows that the member did not stop because its opponent died.
  EXPECT_GT(held->health, 0);
}

// Covers the three answers to a call, first as the returned state and then as the label and the
// members' movement after a button press.
TEST_F(BrinePlayerCombatScenarioTest, CallingForHelpSendsTheFamilyToTheNearestVisibleCreature) {
  struct Case {
    const char* name;
    bool hasFamily;
    bool hasCreatures;
    Constants::HelpState expected;
    const char* label;
  };
  const Case cases[] = {
      {"family and creatures", true, true, Constants::HelpState::kHelpOn, "Help is on the Way"},
      {"no family found yet", false, true, Constants::HelpState::kHelpNoFamily,
       "You don't have any Family yet"},
      {"nothing to fight", true, false, Constants::HelpState::kHelpNoEnemy, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The first case unlocks members 1 and 3; without this wipe the second case would not start
    // with an empty family.
    brine::Controller::ResetState();
    engine::PlayerPrefs::DeleteAll();
    if (c.hasFamily) {
      brine::Controller::UnlockFamilyMember(1);
      brine::Controller::UnlockFamilyMember(3);
    }
    std::vector<GameplayFamily::Member> family;
    const float y = GameplayFamily::RestingY();
    StartRun([&] {
      // All four members are placed in every case, at x = -30, -20, -10 and 0, whether unlocked or
      // not, so those who may not help are seen to stay put.
      for (int number = 1; number <= 4; ++number) {
        const Vector3 home(-40.0f + 10.0f * static_cast<float>(number), y, -15.0f);
        family.push_back(GameplayFamily::Add(scene, number, home, home));
      }
    });
    Enemy* nearest = nullptr;
    if (c.hasCreatures) {
      CreatureAt(0.0f, 8.0f);
      nearest = CreatureAt(0.0f, 5.0f);
      // Nearer still, but no camera sees it.
      Enemy* unseen = CreatureAt(3.0f, 0.0f);
      // At 3 units this creature would beat the one at 5 if visibility were ignored; the one at 8
      // shows that the choice goes by distance and not by creation order.
      unseen->GetComponent<engine::Renderer>()->SetEnabled(false);
      Step(2);
    }

    EXPECT_EQ(scene.player->CallFamilyMembers(), c.expected);
    // The direct call above has already sent the members off, so they are set back to idle for the
    // click to be judged alone.
    for (auto& made : family) made.member->state = MemberState::kFamilyMemberIdle;
    Click("CallClicked");
    if (c.label) {
      EXPECT_TRUE(scene.helpLabel->gameObject()->activeSelf());
      EXPECT_EQ(scene.helpLabel->text, c.label);
    } else {
      // A null label in the table means that the help label must stay hidden.
      EXPECT_FALSE(scene.helpLabel->gameObject()->activeSelf());
    }
    // Indexed like the family list, so member 1 comes from the left, 2 from the front, 3 from the
    // right and 4 from behind.
    const Vector3 directions[] = {Vector3::left, Vector3::forward, Vector3::right, Vector3::back};
    for (size_t i = 0; i < family.size(); ++i) {
      const FamilyMember* member = family[i].member;
      SCOPED_TRACE(member->familyNumber);
      const bool isSent = c.expected == Constants::HelpState::kHelpOn && member->CanHelp();
      EXPECT_EQ(member->state == MemberState::kFamilyMemberRunning, isSent);
      // This also guards the lines below: nearest is null in the case without creatures, where
      // nobody counts as sent.
      if (!isSent) continue;
      EXPECT_EQ(member->targetTransform.get(), nearest->transform());
      EXPECT_EQ(member->targetDirection, directions[i]);
    }
  }
}

}  // namespace
