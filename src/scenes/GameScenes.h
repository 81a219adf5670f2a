#pragma once
// The game's scenes registered with the scene manager by name: the splash scene (the first of a
// launch), "MenuScene" and "GamePlayScene" (whose load takes the run's RunSettings). The app
// calls RegisterScenes() once before its first load. The menu's settings page writes the volumes
// through storeVolumes; without one (headless runs, tests) they are set for the session only.
#include "menus/SettingsPanel.h"

namespace brine {

void RegisterScenes(SettingsPanel::VolumeStore storeVolumes = {});

}  // namespace brine
