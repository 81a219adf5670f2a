#pragma once
// The game's scenes registered with the scene manager by name. The app calls RegisterScenes()
// once before its first load. The splash scene and "MenuScene" join here when they are built;
// until then loading "MenuScene" is logged by the scene manager as an unknown scene.
namespace brine {

void RegisterScenes();

}  // namespace brine
