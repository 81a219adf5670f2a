#pragma once
// Builds the splash scene, the first scene of a launch: the game's title on the 1280 × 720 design
// resolution and the Splash component, which moves on to "MenuScene" once the older save has
// been collected. Build() must run inside a scene builder.
namespace engine {
class GameObject;
class Label;
}  // namespace engine

namespace brine {

class Splash;

class SplashSceneBuilder {
 public:
  static constexpr const char* kSceneName = "SplashScene";

  engine::GameObject* root = nullptr;
  engine::Label* title = nullptr;
  Splash* splash = nullptr;

  static SplashSceneBuilder Build();
};

}  // namespace brine
