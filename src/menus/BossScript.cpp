/*
 * Shows the six boss figures as beaten or not from the flags in the progress store.
 * UpdateAnimations reads the flags and hands each figure to ShowBoss, which starts one of its two
 * clips and, for a beaten boss, the figure's sound.
 */
#include "menus/BossScript.h"

#include "gamedata/Controller.h"
#include "platform/animation/Animation.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Log.h"
#include "platform/core/RequiredFields.h"

namespace brine {

void BossScript::UpdateAnimations() {
  // All flags first, so the figures agree with one reading of the store.
  const bool isOrcaBeaten = Controller::IsOrcaBossUnlocked();
  const bool isSeaGullBeaten = Controller::IsSeaGullBossUnlocked();
  const bool isStingrayBeaten = Controller::IsStingRayBossUnlocked();
  const bool isDolphinBeaten = Controller::IsDolphinBossUnlocked();
  const bool isSharkBeaten = Controller::IsSharkBossUnlocked();
  const bool isOctoBeaten = Controller::IsOctoBossUnlocked();
  // The clip numbers must match the figure, from 1 for the orca to 6 for the octopus; the text
  // only names the figure in the log.
  ShowBoss("orca", orcaAnimation, isOrcaBeaten, idle1Anim, death1Anim);
  ShowBoss("sea gull", seaGullAnimation, isSeaGullBeaten, idle2Anim, death2Anim);
  ShowBoss("stingray", stingrayAnimation, isStingrayBeaten, idle3Anim, death3Anim);
  ShowBoss("dolphin", dolphinAnimation, isDolphinBeaten, idle4Anim, death4Anim);
  ShowBoss("shark", sharkAnimation, isSharkBeaten, idle5Anim, death5Anim);
  ShowBoss("octopus", octaAnimation, isOctoBeaten, idle6Anim, death6Anim);
}

void BossScript::ShowBoss(const char* boss, engine::Animation* animation, bool isBeaten,
                          const std::string& idleAnim, const std::string& deathAnim) {
  // A missing figure ends its own call only, so the others still get their animation.
  if (!animation) {
    engine::Log::Write(std::string("BossScript: no animation player for the ") + boss +
                       " boss; its figure is skipped");
    return;
  }
  if (!isBeaten) {
    animation->Play(idleAnim);
    return;
  }
  animation->Play(deathAnim);
  // The sound is looked up on the animation's own object; without a source there the death clip
  // plays silently. Several beaten bosses start their sounds in the same call.
  if (auto* sound = animation->GetComponent<engine::AudioSource>()) sound->Play();
}

// A figure added to the class needs a line here as well as in DeclareRequiredFields.
void BossScript::RemapReferences(const engine::CloneMap& map) {
  orcaAnimation = map.Remap(orcaAnimation);
  seaGullAnimation = map.Remap(seaGullAnimation);
  stingrayAnimation = map.Remap(stingrayAnimation);
  dolphinAnimation = map.Remap(dolphinAnimation);
  sharkAnimation = map.Remap(sharkAnimation);
  octaAnimation = map.Remap(octaAnimation);
}

void BossScript::DeclareRequiredFields(engine::RequiredFields& fields) const {
  fields.Require("orcaAnimation", orcaAnimation);
  fields.Require("seaGullAnimation", seaGullAnimation);
  fields.Require("stingrayAnimation", stingrayAnimation);
  fields.Require("dolphinAnimation", dolphinAnimation);
  fields.Require("sharkAnimation", sharkAnimation);
  fields.Require("octaAnimation", octaAnimation);
}

}  // namespace brine
