#pragma once
// The game's scenes registered with the scene manager by name: the splash scene (the first of a
// launch), "MenuScene" and "GamePlayScene". The app calls RegisterScenes() once before its first
// load.
namespace brine {

void RegisterScenes();

}  // namespace brine
