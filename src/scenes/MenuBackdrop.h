#pragma once
// The 3D world behind the menu: a patch of sea under the sky, the menu camera, and the two
// background arrangements that LiveSceneHandler alternates (both start hidden): arrangement 0,
// the orca resting near the camera looping through its idle and swim clips (MainModel);
// arrangement 1, the orca chasing a dolphin along paths across the view (MenuPlayer, MenuEnemy).
// Also the six boss figures of the bosses panel, in a row out at sea, each with an idle and a
// death clip and its own audio source. Build() must run inside a scene builder.
#include <vector>

namespace engine {
class Animation;
class GameObject;
}  // namespace engine

namespace brine {

class MenuBackdrop {
 public:
  static constexpr const char* kIdleClip = "idle";
  static constexpr const char* kSwimClip = "run";
  static constexpr const char* kDeathClip = "death";

  engine::GameObject* camera = nullptr;
  engine::GameObject* sea = nullptr;
  std::vector<engine::GameObject*> liveCombinations;
  // Orca, sea gull, stingray, dolphin, shark, octopus.
  std::vector<engine::Animation*> bossAnimations;

  static MenuBackdrop Build();

 private:
  void BuildRestingArrangement();
  void BuildChaseArrangement();
  void BuildBossFigures();
};

}  // namespace brine
