#pragma once
// Family members for the headless gameplay scene of GameplayScene: each one with a body resting
// on the water, a box collider, a model child with its three clips (idle, swimming, attack) and
// a renderer, a speaking sound and a home spot. Call inside a scene builder, after
// GameplayScene::Build; the members are appended to the orca's familyMembers in number order.
#include <vector>

#include "platform/math/Vector3.h"

namespace engine {
class Animation;
class GameObject;
}  // namespace engine

namespace brine {
class FamilyMember;
}

namespace brine_test {

struct GameplayScene;

struct GameplayFamily {
  // Swimming speed factor: 600 × the fixed step 0.02 s gives 12 m/s.
  static constexpr float kSpeed = 600.0f;
  static constexpr float kIdleLength = 1.5f;
  static constexpr float kSwimLength = 0.9f;
  static constexpr float kAttackLength = 0.6f;

  struct Member {
    brine::FamilyMember* member = nullptr;
    engine::GameObject* home = nullptr;
    engine::Animation* animation = nullptr;
  };

  // A member numbered number standing at position (on the water when y is left to the sea
  // height), with its home spot at home.
  static Member Add(GameplayScene& scene, int number, engine::Vector3 position,
                    engine::Vector3 home);
  // The parts the scene wires on every member: a model child with the three clips (no renderer),
  // a speaking sound and a home spot at home. For stand-in members that leave out the rest; set
  // familyNumber first, the sound and the spot are named after it.
  static Member WireParts(brine::FamilyMember& member, engine::Vector3 home);
  // Height at which a member's box rests on the water.
  static float RestingY();
};

}  // namespace brine_test
