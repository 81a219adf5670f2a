/*
 * Runs a timed chase as two chained coroutines: Start sets the animation speed and launches Chase,
 * which sets this figure moving and then launches CallEnemy, which makes the other figure run.
 */
#include "menus/MenuPlayer.h"

#include "menus/MenuEnemy.h"
#include "menus/PathMover.h"
#include "platform/animation/Animation.h"
#include "platform/core/Log.h"
#include "platform/core/RequiredFields.h"

namespace brine {

void MenuPlayer::Start() {
  if (!anim) anim = GetComponentInChildren<engine::Animation>(true);
  if (!pathMover) pathMover = GetComponent<PathMover>();
  if (engine::Animation* player = anim) (*player)[runAnimName].speed = runSpeed;
  StartCoroutine("Chase", Chase());
}

// References are read after the wait, so they are judged as they stand then.
engine::Coroutine MenuPlayer::Chase() {
  co_await engine::WaitForSeconds{chaseStartDelay};
  if (engine::Animation* player = anim) player->Play(runAnimName);
  if (PathMover* mover = pathMover) {
    mover->StartMoving();
  } else {
    engine::Log::Write("MenuPlayer '" + name() + "': no path mover; it chases on the spot");
  }
  // Started last, so its delay counts from the set-off: with the defaults 0.5 and 3.0 the prey
  // runs about 3.5 seconds after Start.
  StartCoroutine("CallEnemy", CallEnemy());
}

engine::Coroutine MenuPlayer::CallEnemy() {
  co_await engine::WaitForSeconds{callEnemyDelay};
  if (MenuEnemy* prey = enemy) {
    prey->Run();
  } else {
    engine::Log::Write("MenuPlayer '" + name() + "': no creature to chase");
  }
}

void MenuPlayer::RemapReferences(const engine::CloneMap& map) {
  enemy = map.Remap(enemy);
  anim = map.Remap(anim);
  pathMover = map.Remap(pathMover);
}

void MenuPlayer::DeclareRequiredFields(engine::RequiredFields& fields) const {
  fields.Require("enemy", enemy);
}

}  // namespace brine
