#pragma once
// The boss display of the bosses panel: six boss figures, each replaying its death animation (with
// the sound of its own audio source) once that boss has been beaten, or its idle animation until
// then. The menu calls UpdateAnimations before sliding the panel in. Every figure is a required
// field, checked when the scene is built; one missing all the same (a release build goes on past
// the failed check) is skipped with a log line.
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace engine {
class Animation;
}  // namespace engine

namespace brine {

class BossScript : public engine::Component {
 public:
  static constexpr int kBossCount = 6;

  // Each on an object that also carries the figure's audio source.
  engine::Ref<engine::Animation> orcaAnimation;
  engine::Ref<engine::Animation> seaGullAnimation;
  engine::Ref<engine::Animation> stingrayAnimation;
  engine::Ref<engine::Animation> dolphinAnimation;
  engine::Ref<engine::Animation> sharkAnimation;
  engine::Ref<engine::Animation> octaAnimation;

  // Pair 1 orca, 2 sea gull, 3 stingray, 4 dolphin, 5 shark, 6 octopus.
  std::string idle1Anim;
  std::string death1Anim;
  std::string idle2Anim;
  std::string death2Anim;
  std::string idle3Anim;
  std::string death3Anim;
  std::string idle4Anim;
  std::string death4Anim;
  std::string idle5Anim;
  std::string death5Anim;
  std::string idle6Anim;
  std::string death6Anim;

  void UpdateAnimations();

 protected:
  void DeclareRequiredFields(engine::RequiredFields& fields) const override;
  void RemapReferences(const engine::CloneMap& map) override;

 private:
  void ShowBoss(const char* boss, engine::Animation* animation, bool isBeaten,
                const std::string& idleAnim, const std::string& deathAnim);
};

}  // namespace brine
