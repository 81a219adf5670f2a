/*
 * Readies a figure's run animation at start and, when Run is called, fades into it and starts the
 * figure's path mover. Either part may be absent: the other still works.
 */
#include "menus/MenuEnemy.h"

#include "menus/PathMover.h"
#include "platform/animation/Animation.h"
#include "platform/core/Log.h"

namespace brine {

MenuEnemy::MenuEnemy() { RegisterMethod(kRun, &MenuEnemy::Run); }

void MenuEnemy::Start() {
  if (!anim) anim = GetComponentInChildren<engine::Animation>(true);
  if (!pathMover) pathMover = GetComponent<PathMover>();
  if (engine::Animation* player = anim) (*player)[runAnimName].speed = runAnimSpeed;
}

// Without a mover the animation still plays, and the log names the figure.
void MenuEnemy::Run() {
  if (engine::Animation* player = anim) player->CrossFade(runAnimName, kCrossFadeSeconds);
  if (PathMover* mover = pathMover) {
    mover->StartMoving();
  } else {
    engine::Log::Write("MenuEnemy '" + name() + "': no path mover; it runs on the spot");
  }
}

// Swaps both references for their counterparts in the clone map, so a cloned figure need not drive
// the original's animation or mover.
void MenuEnemy::RemapReferences(const engine::CloneMap& map) {
  anim = map.Remap(anim);
  pathMover = map.Remap(pathMover);
}

}  // namespace brine
