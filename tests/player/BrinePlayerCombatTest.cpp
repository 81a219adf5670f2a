/*
 * Runs the orca's combat against scenes made with the OrcaRig fixture: biting, being hurt, dying,
 * sensing creatures, calling the family and the wiring done at start. Tests fill a scene in the
 * Build callback, call the player's methods directly, then move the simulated clock with Step or
 * StepSeconds, because the return to idle and the sending back of the family come after a delay.
 * Results are read from the player's state, its rigid body, the animation and the audio sources.
 * The attack type lives in brine::Controller, outside the player, so tests read it before a bite
 * to know which clip to expect.
 */
#include <gtest/gtest.h>

#include "platform/audio/AudioSource.h"
#include "platform/core/RequiredFieldAudit.h"
#include "platform/core/Time.h"
#include "platform/rendering/Camera.h"
#include "platform/rendering/MeshBuilder.h"
#include "platform/rendering/MeshRenderer.h"
#include "player/OrcaRig.h"
#include "support/AssertCatcher.h"

namespace {

using brine::BrinePlayer;
using brine::Constants;
using brine::Enemy;
using brine::FamilyMember;
using engine::Vector3;
using PlayerState = Constants::PlayerState;

class BrinePlayerCombatTest : public brine_test::OrcaRig {
 protected:
  // Counts the sources on the orca's own object. A temporary sound adds a source there, so it
  // shows as one more than before, and its removal as a return to the earlier count.
  int AudioSourceCount(const BrinePlayer* player) const {
    return static_cast<int>(player->GetComponents<engine::AudioSource>().size());
  }

  // Builds the name from the number, so 3 gives "Member3", and hides the base version that takes a
  // name. Tests later read the same number back as familyNumber.
  FamilyMember* MakeMember(int number, bool canHelp) {
    return OrcaRig::MakeMember("Member" + std::to_string(number), number, canHelp);
  }

  // A creature the main camera sees (it looks along +z from the origin).
  Enemy* MakeVisibleEnemy(const std::string& enemyName, Vector3 position) {
    Enemy* enemy = MakeEnemy(enemyName, position);
    // Cached by the creature when the spawner resets it; this one is never spawned.
    enemy->enemyRenderer = enemy->gameObject()->AddComponent<engine::MeshRenderer>(
        std::make_shared<engine::Mesh>(engine::MeshBuilder::Box({1.0f, 1.0f, 1.0f})));
    return enemy;
  }

  // No rotation is set, so the view direction stays along +z and the position alone decides what
  // can be seen: a creature with a smaller z than the camera is behind it.
  void MakeMainCamera(Vector3 position) {
    engine::GameObject* camera = engine::GameObject::Create("Main Camera");
    camera->SetTag("MainCamera");
    camera->transform()->SetPosition(position);
    camera->AddComponent<engine::Camera>();
  }
};

TEST_F(BrinePlayerCombatTest, ABiteHurtsEveryLivingCreatureInReachOnceAndEndsAfterItsLength) {
  BrinePlayer* player = nullptr;
  Enemy* near = nullptr;
  Enemy* behind = nullptr;
  Enemy* far = nullptr;
  Enemy* dead = nullptr;
  Build([&] {
    player = MakeOrca();
    // Set inside Build because the speed is copied to the bite clips when the orca starts; a later
    // change would come after that copy.
    player->attackAnimSpeed = 2.0f;
    // The three z positions 6, -8 and 13 put one creature in reach ahead, one in reach behind and
    // one past the 10 units.
    near = MakeEnemy("Near", {0.0f, 60.0f, 6.0f});
    behind = MakeEnemy("Behind", {0.0f, 60.0f, -8.0f});
    far = MakeEnemy("Far", {0.0f, 60.0f, 13.0f});
    far->SetState(Constants::EnemyState::kEnemyAttacking);
    // Only 3 units to the side, well within reach, so its untouched health shows that its state
    // spares it and not its distance.
    dead = MakeEnemy("Dead", {3.0f, 60.0f, 0.0f});
    dead->SetState(Constants::EnemyState::kEnemyDead);
  });
  body->SetVelocity({0.0f, 0.0f, 4.0f});
  // Has to be read before Attack, which switches the stored type. The old value picks the clip of
  // this bite: 1 plays bite1, anything else bite2.
  const int attackTypeBefore = brine::Controller::GetPlayerAttackType();

  player->Attack();
  EXPECT_EQ(player->State(), PlayerState::kPlayerAttacking);
  // One bite takes the damage value of 20 from a starting health of 80, which leaves 60.
  EXPECT_EQ(near->health, 60);
  EXPECT_EQ(behind->health, 60) << "every direction is in reach";
  EXPECT_EQ(far->health, 80) << "beyond 10 units, even while attacking";
  EXPECT_EQ(dead->health, 80);
  EXPECT_TRUE(player->attackSource->isPlaying());
  // An accepted bite halves the velocity, here from 4 to 2, and puts the idle drag on the body.
  EXPECT_NEAR(body->velocity().z, 2.0f, 1e-4f);
  EXPECT_FLOAT_EQ(body->drag(), BrinePlayer::kIdleDrag);
  EXPECT_NE(brine::Controller::GetPlayerAttackType(), attackTypeBefore);

  // The bite's clip length at normal speed, halved by attackAnimSpeed 2.
  const char* biteClip = attackTypeBefore == 1 ? "bite1" : "bite2";
  EXPECT_TRUE(animation->IsPlaying(biteClip));
  const float biteSeconds = (attackTypeBefore == 1 ? kBiteOneLength : kBiteTwoLength) / 2.0f;
  // Stops 0.05 seconds before the bite's end; the next 0.1 seconds finish 0.05 past it. The two
  // checks so bracket the moment of return without depending on the exact frame.
  StepSeconds(biteSeconds - 0.05);
  EXPECT_EQ(player->State(), PlayerState::kPlayerAttacking);
  StepSeconds(0.1);
  EXPECT_EQ(player->State(), PlayerState::kPlayerIdle);
}

// A press during a bite starts no new clip but still switches the stored type. With a stored 1,
// the first press plays bite1 and stores the other type, the refused press stores 1 again, and the
// next accepted press therefore plays bite1 once more.
TEST_F(BrinePlayerCombatTest, ASecondPressDuringABiteOnlyTogglesTheStoredType) {
  BrinePlayer* player = nullptr;
  Build([&] { player = MakeOrca(); });
  const int firstType = brine::Controller::GetPlayerAttackType();
  player->Attack();
  const char* firstClip = firstType == 1 ? "bite1" : "bite2";
  player->Attack();
  EXPECT_EQ(brine::Controller::GetPlayerAttackType(), firstType) << "toggled twice";
  EXPECT_TRUE(animation->IsPlaying(firstClip));
  StepSeconds(1.0);
  // Stops the test if the orca is still biting, since the press below would then be refused and
  // only switch the type again.
  ASSERT_EQ(player->State(), PlayerState::kPlayerIdle);
  player->Attack();
  EXPECT_TRUE(animation->IsPlaying(firstClip)) << "the next accepted bite repeats the first";
}

// The scene holds no creature at all. The sound depends on a hit, whereas the halved speed, here 3
// to 1.5, and the drag come with every accepted bite.
TEST_F(BrinePlayerCombatTest, ABiteThatReachesNobodyIsSilentButStillSlowsTheOrca) {
  BrinePlayer* player = nullptr;
  Build([&] { player = MakeOrca(); });
  body->SetVelocity({0.0f, 0.0f, 3.0f});
  player->Attack();
  EXPECT_FALSE(player->attackSource->isPlaying());
  EXPECT_NEAR(body->velocity().z, 1.5f, 1e-4f);
  EXPECT_FLOAT_EQ(body->drag(), BrinePlayer::kIdleDrag);
}

TEST_F(BrinePlayerCombatTest, DamageReactsOnlyWhenIdleAndReturnsAfterTheClipAndExtraTime) {
  BrinePlayer* player = nullptr;
  Build([&] { player = MakeOrca(); });
  // Movement input is dropped until this call. Without it the orca would stay idle and would react
  // to the damage below.
  player->CameraRotationComplete();
  player->Move({0.0f, 1.0f}, PlayerState::kPlayerWalking);
  player->TakeDamage();
  EXPECT_EQ(player->State(), PlayerState::kPlayerWalking) << "a moving orca shows no reaction";

  // The unforced call is enough to leave walking, which makes the orca idle and so able to show
  // the hurt reaction.
  player->BecomeIdle(false);
  player->TakeDamage();
  EXPECT_EQ(player->State(), PlayerState::kPlayerTakingDamage);
  EXPECT_TRUE(animation->IsPlaying("damage"));
  // The reaction gives no protection: further damage is still accepted while it plays.
  EXPECT_TRUE(player->CanTakeDamage());
  // The return is due at the clip length plus 0.05 seconds. This stops 0.03 short of it, and the
  // next 0.06 seconds end 0.03 past it.
  StepSeconds(kDamageLength + 0.05 - 0.03);
  EXPECT_EQ(player->State(), PlayerState::kPlayerTakingDamage);
  StepSeconds(0.06);
  EXPECT_EQ(player->State(), PlayerState::kPlayerIdle);
}

TEST_F(BrinePlayerCombatTest, ACreatureWithTwoCollidersInReachIsBittenTwice) {
  BrinePlayer* player = nullptr;
  Enemy* twoBodies = nullptr;
  Build([&] {
    player = MakeOrca();
    twoBodies = MakeEnemy("TwoBodies", {0.0f, 60.0f, 5.0f});
    // The extra collider is a trigger, and the bite's search finds triggers too. Damage is dealt
    // for each collider and not for each creature, so 80 falls by 20 twice, to 40.
    twoBodies->gameObject()->AddComponent<engine::SphereCollider>()->SetIsTrigger(true);
  });
  player->Attack();
  EXPECT_EQ(twoBodies->health, 80 - 2 * 20) << "one bite per collider found";
}

// A return to idle that is already scheduled is not cancelled when another action starts. The hurt
// begins at 0 and the first bite at 0.1; the hurt's return cuts that bite, a second bite starts,
// and the first bite's return, still pending, cuts the second in turn.
TEST_F(BrinePlayerCombatTest, TheEndOfAHurtCutsALaterBiteAndThatBiteCutsTheNextOne) {
  BrinePlayer* player = nullptr;
  Build([&] { player = MakeOrca(); });
  // All later moments are measured from this one. Stepping to an absolute time keeps frame
  // rounding in one wait from adding to the next, which matters with margins of only 0.02 seconds.
  const double hurtAt = engine::Time::timeAsDouble();
  // Steps until the given seconds after the hurt began.
  auto stepTo = [&](double seconds) {
    StepSeconds(hurtAt + seconds - engine::Time::timeAsDouble());
  };
  player->TakeDamage();
  stepTo(0.1);
  // Worked out before Attack because the press switches the type that selects the length. The 0.1
  // is the moment at which the bite starts, so the sum is its end counted from the hurt.
  const float firstBiteEnds =
      0.1f + (brine::Controller::GetPlayerAttackType() == 1 ? kBiteOneLength : kBiteTwoLength);
  player->Attack();
  ASSERT_EQ(player->State(), PlayerState::kPlayerAttacking);

  // The hurt's own return, at its clip length plus the extra time, lands mid-bite.
  const float hurtEnds = kDamageLength + 0.05f;
  stepTo(hurtEnds - 0.02);
  EXPECT_EQ(player->State(), PlayerState::kPlayerAttacking);
  stepTo(hurtEnds + 0.02);
  EXPECT_EQ(player->State(), PlayerState::kPlayerIdle);

  // Accepted only because the hurt's return has just made the orca idle. Were it refused, the
  // checks below would say nothing about a second bite, hence the assertion that follows.
  player->Attack();
  ASSERT_EQ(player->State(), PlayerState::kPlayerAttacking);
  stepTo(firstBiteEnds - 0.02);
  EXPECT_EQ(player->State(), PlayerState::kPlayerAttacking);
  stepTo(firstBiteEnds + 0.02);
  EXPECT_EQ(player->State(), PlayerState::kPlayerIdle)
      << "the first bite's return forces idle during the second bite";
}

TEST_F(BrinePlayerCombatTest, ReturnsToIdleAndSendingTheFamilyBackWaitWhilePaused) {
  BrinePlayer* player = nullptr;
  FamilyMember* member = nullptr;
  Build([&] {
    player = MakeOrca();
    member = MakeMember(1, true);
    player->familyMembers = {member};
  });
  player->Attack();
  // The delays run on scaled time, so at scale 0 the three stepped seconds do not bring the return
  // any nearer.
  engine::Time::SetTimeScale(0.0f);
  StepSeconds(3.0);
  // Read while the pause still holds. The time scale is global and has to be back at 1 before the
  // steps below can finish the bite.
  const PlayerState pausedState = player->State();
  engine::Time::SetTimeScale(1.0f);
  EXPECT_EQ(pausedState, PlayerState::kPlayerAttacking);
  StepSeconds(1.0);
  EXPECT_EQ(player->State(), PlayerState::kPlayerIdle);

  // Written directly, so the member counts as busy without a creature or a call for help. It is
  // this state that the delayed order after death has to change.
  member->state = Constants::FamilyMemberState::kFamilyMemberAttacking;
  player->Die();
  engine::Time::SetTimeScale(0.0f);
  StepSeconds(3.0);
  const Constants::FamilyMemberState pausedMember = member->state;
  engine::Time::SetTimeScale(1.0f);
  EXPECT_EQ(pausedMember, Constants::FamilyMemberState::kFamilyMemberAttacking);
  // Just over the one second that passes between death and the order to return, counted from the
  // end of the pause.
  StepSeconds(1.1);
  EXPECT_EQ(member->state, Constants::FamilyMemberState::kFamilyMemberIdle);
}

TEST_F(BrinePlayerCombatTest, DeathStopsTheOrcaPlaysItsSoundAndSendsTheFamilyBackAfterASecond) {
  BrinePlayer* player = nullptr;
  FamilyMember* member = nullptr;
  Enemy* held = nullptr;
  Build([&] {
    player = MakeOrca();
    member = MakeMember(1, true);
    player->familyMembers = {member};
    // Far from the orca's bite and too strong to die of the member's bites within the test.
    held = MakeEnemy("Held", {50.0f, 60.0f, 0.0f});
    held->health = 1000;
  });
  // Target and state are set by hand instead of through CallFamilyMembers, so the test needs
  // neither a camera nor a visible creature.
  member->targetTransform = held->transform();
  member->state = Constants::FamilyMemberState::kFamilyMemberAttacking;
  body->SetVelocity({1.0f, 0.0f, 2.0f});
  // Taken after Build, when the attack and running sources are already on the orca, so the later
  // rise by one can be put down to the death sound.
  const int sourcesBefore = AudioSourceCount(player);

  player->Die();
  EXPECT_EQ(player->State(), PlayerState::kPlayerDead);
  EXPECT_TRUE(animation->IsPlaying("death"));
  EXPECT_EQ(body->velocity(), Vector3::zero);
  EXPECT_FLOAT_EQ(body->drag(), BrinePlayer::kIdleDrag);
  EXPECT_FALSE(player->CanTakeDamage());
  EXPECT_EQ(AudioSourceCount(player), sourcesBefore + 1) << "a temporary death-sound source";

  // At 0.9 seconds the member still fights; at 1.1 it has been sent back. The order therefore
  // falls between the two, around one second after death.
  StepSeconds(0.9);
  EXPECT_EQ(member->state, Constants::FamilyMemberState::kFamilyMemberAttacking);
  StepSeconds(0.2);
  EXPECT_EQ(member->state, Constants::FamilyMemberState::kFamilyMemberIdle);
  EXPECT_EQ(AudioSourceCount(player), sourcesBefore) << "gone after the clip's length";

  // A dead orca stays dead and attacks nothing.
  player->Attack();
  // Even the forced form of the call cannot bring a dead orca back to idle.
  player->BecomeIdle(true);
  EXPECT_EQ(player->State(), PlayerState::kPlayerDead);
}

TEST_F(BrinePlayerCombatTest, SensingProvokesAndUnsettlesEveryoneButMates) {
  BrinePlayer* player = nullptr;
  Enemy* prey = nullptr;
  Enemy* mate = nullptr;
  Enemy* outside = nullptr;
  Build([&] {
    player = MakeOrca();
    // The prey is 20 units ahead, the mate only 5 to the side and the last creature 40 ahead. As
    // the mate is the closest of them, distance cannot be what leaves it undisturbed.
    prey = MakeEnemy("Prey", {0.0f, 60.0f, 20.0f});
    mate = MakeEnemy("Mate", {5.0f, 60.0f, 0.0f});
    mate->extra = Constants::ExtraType::kExtraMate;
    outside = MakeEnemy("Outside", {0.0f, 60.0f, 40.0f});
  });
  // No step is taken after Build, so the first sensing has to have happened by the time Build
  // returns.
  EXPECT_FALSE(prey->IsSafe());
  EXPECT_TRUE(mate->IsSafe());
  EXPECT_TRUE(outside->IsSafe());
}

TEST_F(BrinePlayerCombatTest, FamilyIsSentToTheNearestVisibleCreatureFirstFoundOnTies) {
  BrinePlayer* player = nullptr;
  Enemy* at8 = nullptr;
  Enemy* at5 = nullptr;
  Enemy* hidden = nullptr;
  std::vector<FamilyMember*> members;
  Build([&] {
    // At z -2 the camera has the creatures at 5 and 8 in front of it, while the hidden one at -3.5
    // lies 1.5 units behind it.
    MakeMainCamera({0.0f, 60.0f, -2.0f});
    player = MakeOrca();
    at8 = MakeVisibleEnemy("At8", {0.0f, 60.0f, 8.0f});
    at5 = MakeVisibleEnemy("At5", {0.0f, 60.0f, 5.0f});
    // Nearest of all, but behind the camera.
    hidden = MakeVisibleEnemy("Hidden", {0.0f, 60.0f, -3.5f});
    // Member 2 is the one created unable to help; the numbers start at 1, so it sits at index 1 of
    // the list.
    for (int number = 1; number <= 4; ++number) members.push_back(MakeMember(number, number != 2));
    for (FamilyMember* member : members) player->familyMembers.push_back(member);
  });
  Step();
  ASSERT_EQ(player->CallFamilyMembers(), Constants::HelpState::kHelpOn);
  for (FamilyMember* member : members) {
    SCOPED_TRACE(member->familyNumber);
    if (member->familyNumber == 2) {
      EXPECT_FALSE(member->IsHelping()) << "locked members cannot come";
      continue;
    }
    EXPECT_TRUE(member->IsHelping());
    EXPECT_EQ(member->targetTransform.get(), at5->transform());
  }
  // Every helper is given its own side of the target: index 0 is member 1 at -x, index 2 is member
  // 3 at +x and index 3 is member 4 at -z. Index 1 is the locked member, so it has no direction to
  // check.
  EXPECT_EQ(members[0]->targetDirection, Vector3(-1.0f, 0.0f, 0.0f));
  EXPECT_EQ(members[2]->targetDirection, Vector3(1.0f, 0.0f, 0.0f));
  EXPECT_EQ(members[3]->targetDirection, Vector3(0.0f, 0.0f, -1.0f));

  // Two at the same distance: the one the sphere search finds first wins.
  for (FamilyMember* member : members) {
    // State and flag are both put back by hand, so that the second call finds members free to be
    // sent again.
    member->state = Constants::FamilyMemberState::kFamilyMemberIdle;
    member->isHelping = false;
  }
  // Both creatures are now 5 units away, since 3 squared plus 4 squared is 25, and both stay in
  // front of the camera.
  at8->transform()->SetPosition({-3.0f, 60.0f, 4.0f});
  at5->transform()->SetPosition({3.0f, 60.0f, 4.0f});
  Step();
  Enemy* firstFound = nullptr;
  // Repeats the search with the player's own centre, radius and layer mask, so the expected winner
  // follows whatever order the physics query returns. Colliders of other creatures, such as the
  // hidden one, are passed over.
  for (engine::Collider* collider : engine::Physics::OverlapSphere(
           player->transform()->position(), player->sphereRadius, player->enemyLayer)) {
    Enemy* enemy = collider->GetComponent<Enemy>();
    if (enemy == at8 || enemy == at5) {
      firstFound = enemy;
      break;
    }
  }
  ASSERT_NE(firstFound, nullptr);
  player->CallFamilyMembers();
  EXPECT_EQ(members[0]->targetTransform.get(), firstFound->transform());
}

TEST_F(BrinePlayerCombatTest, HelpAnswersTable) {
  struct Case {
    const char* name;
    bool hasCreature;
    bool hasUnlockedMember;
    bool isDead;
    Constants::HelpState expected;
  };
  // The rows differ in one condition at a time from the row that succeeds: without a creature,
  // without a free member, or with a dead orca. A dead orca gives the same answer as empty water,
  // even though prey and a helper are there.
  const Case cases[] = {
      {"no creature near", false, true, false, Constants::HelpState::kHelpNoEnemy},
      {"nobody can come", true, false, false, Constants::HelpState::kHelpNoFamily},
      {"one member helps", true, true, false, Constants::HelpState::kHelpOn},
      {"dead orca", true, true, true, Constants::HelpState::kHelpNoEnemy},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // All rows run in one test body, so the controller's static state and the stored preferences
    // would otherwise carry over from one row to the next.
    brine::Controller::ResetState();
    engine::PlayerPrefs::DeleteAll();
    BrinePlayer* player = nullptr;
    Build([&] {
      MakeMainCamera({0.0f, 60.0f, -5.0f});
      player = MakeOrca();
      if (c.hasCreature) MakeVisibleEnemy("Prey", {0.0f, 60.0f, 6.0f});
      for (int number = 1; number <= 4; ++number) {
        // At most member 3 is unlocked. One willing member out of four is enough for the call to
        // succeed.
        player->familyMembers.push_back(MakeMember(number, c.hasUnlockedMember && number == 3));
      }
    });
    Step();
    if (c.isDead) player->Die();
    EXPECT_EQ(player->CallFamilyMembers(), c.expected);
  }
}

// A smaller family is a scene the orca plays with (a missing member refuses to come); an empty
// entry or a fifth member is one it could never call.
TEST_F(BrinePlayerCombatTest, AFamilyOfUpToFourIsWiredButAnEmptyEntryOrAFifthMemberIsNot) {
  BrinePlayer* player = nullptr;
  std::vector<FamilyMember*> members;
  Build([&] {
    player = MakeOrca();
    // All five are locked, which does not matter here: the check looks at the shape of the list
    // and not at who can come.
    for (int number = 1; number <= 5; ++number) members.push_back(MakeMember(number, false));
  });
  const struct {
    const char* name;
    std::vector<FamilyMember*> family;
    bool isWired;
  } cases[] = {
      {"no family", {}, true},
      {"one member", {members[0]}, true},
      {"four members", {members[0], members[1], members[2], members[3]}, true},
      {"an empty entry", {members[0], nullptr, members[2]}, false},
      {"five members", members, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Replaces the list on a player that is already built and runs the check directly, so a single
    // scene serves for every row, including the refused ones.
    player->familyMembers.assign(c.family.begin(), c.family.end());
    const std::vector<engine::MissingField> gaps = engine::RequiredFieldAudit::Run(*player);
    if (c.isWired) {
      EXPECT_TRUE(gaps.empty());
    } else {
      // A bad list is reported once under the field's name and not once per entry. The assertion
      // also guards the access to the first gap below.
      ASSERT_EQ(gaps.size(), 1u);
      EXPECT_EQ(gaps[0].field, "familyMembers");
    }
  }
}

TEST_F(BrinePlayerCombatTest, ASecondAttackerCannotTakeOverTheFacingTarget) {
  BrinePlayer* player = nullptr;
  Enemy* first = nullptr;
  Enemy* second = nullptr;
  Build([&] {
    player = MakeOrca();
    first = MakeEnemy("First", {20.0f, 60.0f, 0.0f});
    second = MakeEnemy("Second", {-20.0f, 60.0f, 0.0f});
    // Sensing does not provoke mates, so both creatures stay calm while the test makes the claims
    // on the facing target itself.
    first->extra = Constants::ExtraType::kExtraMate;
    second->extra = Constants::ExtraType::kExtraMate;
  });
  // True means that this call set the target. While a target is held, any claim returns false,
  // including a repeated one from the holder.
  EXPECT_TRUE(player->MakeLookAt(first));
  EXPECT_FALSE(player->MakeLookAt(second));
  EXPECT_FALSE(player->MakeLookAt(first)) << "also false for the current target";
  // The turn is gradual and needs time. The first creature lies along +x and the orca starts out
  // facing +z, so the finished turn is a yaw of 90 degrees.
  StepSeconds(3.0);
  EXPECT_NEAR(player->transform()->eulerAngles().y, 90.0f, 1.0f) << "turned to face the first";

  // A release counts only when it comes from the current target; the second creature cannot free a
  // place it does not hold.
  player->StopLookAt(second);
  EXPECT_EQ(player->rotationTargetEnemy.get(), first);
  player->StopLookAt(first);
  EXPECT_EQ(player->rotationTargetEnemy.get(), nullptr);
  EXPECT_TRUE(player->MakeLookAt(second));
}

TEST_F(BrinePlayerCombatTest, StartWiresClipSpeedsStrengthAndSourcesAndTheStartingSoundIsLate) {
  BrinePlayer* player = nullptr;
  Build([&] {
    player = MakeOrca();
    player->runAnimSpeed = 1.5f;
    player->attackAnimSpeed = 2.0f;
  });
  // The order matters because clips are played by index: 0 is idle, 1 walk, 2 run and 3 bite1.
  const std::vector<std::string> clips = {"idle",  "walk",   "run",  "bite1",
                                          "bite2", "damage", "death"};
  EXPECT_EQ(player->animations, clips);
  // Collected again, the list is the model's clips once, not appended to what it held.
  player->GetAllAnimations();
  EXPECT_EQ(player->animations, clips);
  EXPECT_FLOAT_EQ((*animation)["run"].speed, 1.5f);
  EXPECT_FLOAT_EQ((*animation)["bite1"].speed, 2.0f);
  EXPECT_FLOAT_EQ((*animation)["bite2"].speed, 2.0f);
  EXPECT_FLOAT_EQ((*animation)["walk"].speed, 1.0f);
  // The returned length ignores the clip's speed of 2, so the halving for a faster bite is not
  // part of this value.
  EXPECT_FLOAT_EQ(player->PlayAnimation(3), kBiteOneLength) << "normal-speed length";
  EXPECT_EQ(player->damageValue, 20);
  EXPECT_FLOAT_EQ(player->attackSource->volume, 0.5f);
  EXPECT_FALSE(player->attackSource->loop);
  EXPECT_FLOAT_EQ(player->runningSource->volume, 0.65f);
  EXPECT_TRUE(player->runningSource->loop);
  EXPECT_EQ(player->runningSource->rolloffMode, engine::AudioRolloffMode::kLinear);
  EXPECT_FALSE(player->runningSource->isPlaying()) << "no play on awake";

  const int sourcesBefore = AudioSourceCount(player);
  // Started by hand to time it from a known moment. No source exists at 0.45 seconds, there is one
  // at 0.55, and it is gone again by 1.0.
  player->StartCoroutine("PlayStartingSound", player->PlayStartingSound());
  StepSeconds(0.45);
  EXPECT_EQ(AudioSourceCount(player), sourcesBefore);
  StepSeconds(0.1);
  ASSERT_EQ(AudioSourceCount(player), sourcesBefore + 1);
  EXPECT_FLOAT_EQ(player->GetComponents<engine::AudioSource>().back()->volume, 0.5f);
  StepSeconds(0.45);
  EXPECT_EQ(AudioSourceCount(player), sourcesBefore) << "destroyed after the clip's length";
}

// A scene that forgot the model is caught when it is built; one whose model holds no clips is not
// a wiring gap the check can see. Neither may leave the orca stuck biting.
TEST_F(BrinePlayerCombatTest, AModelWithoutClipsLogsAndNeverLeavesTheOrcaStuckBiting) {
  const struct {
    const char* name;
    bool isModelWired;
  } cases[] = {{"no model wired", false}, {"a model holding no clips", true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Captured messages would otherwise carry over, and the second case would see the
    // missing-model line logged by the first.
    engine::Log::ClearCaptured();
    // Has to exist before Build, because the failing field check asserts while the scene is being
    // built. It is created anew in each pass, so its count starts at zero.
    engine_test::AssertCatcher caught;
    BrinePlayer* player = nullptr;
    Build([&] {
      player = MakeOrca();
      player->model = nullptr;
      if (c.isModelWired) {
        player->model = engine::GameObject::Create("ModelWithoutClips");
        player->model->transform()->SetParent(player->transform(), false);
        player->model->AddComponent<engine::Animation>();
      }
      // The hardest input for the bite's length: no clip to measure and a speed of zero, which no
      // length can sensibly be divided by. The bite must still end within the two frames stepped
      // below.
      player->attackAnimSpeed = 0.0f;
    });
    EXPECT_EQ(caught.failures(), c.isModelWired ? 0 : 1);
    EXPECT_EQ(engine::Log::CapturedContains("'Orca': brine::BrinePlayer.model is not set"),
              !c.isModelWired);
    // Seven is the number of clips a complete model holds, from idle to death. The message appears
    // both without a model and with an empty one.
    EXPECT_TRUE(engine::Log::CapturedContains("7 expected"));
    player->Attack();
    EXPECT_EQ(player->State(), PlayerState::kPlayerAttacking);
    Step(2);
    EXPECT_EQ(player->State(), PlayerState::kPlayerIdle);
  }
}

}  // namespace
