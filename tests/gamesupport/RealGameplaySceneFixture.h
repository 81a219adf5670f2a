#pragma once
// GameplaySceneFixture with the game's own "GamePlayScene" (GamePlaySceneBuilder) in place of
// the small stand-in scene, for tests of what the real scene lays out and how it plays; `built`
// holds what the last load built.
#include "gamesupport/GameplaySceneFixture.h"
#include "scenes/GamePlaySceneBuilder.h"

namespace brine_test {

class RealGameplaySceneFixture : public GameplaySceneFixture {
 protected:
  void SetUp() override;

  // Steps until the real scene's run is in progress (at most maxSeconds); false if it never got
  // there. The stand-in fixture's StepUntilStarted reads the stand-in scene instead.
  bool StepUntilRunStarted(double maxSeconds = 10.0);

  brine::GamePlaySceneBuilder built;
};

}  // namespace brine_test
