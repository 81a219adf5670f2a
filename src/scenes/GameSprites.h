#pragma once
// The game's pictures, drawn in code as signed-distance shapes into one sprite atlas: button and
// panel faces (nine-sliced), stat bars, filled and empty stars (a star's empty version is its name
// followed by "_Background"), the lock, meat, the game-over picture, the orca and the nine
// creature kinds (by their tag names, twice as wide as tall), and the icons of the buttons (play,
// pause, home, retry, shop, sound, bite, help, view, back, close and the menu's own). Every UI root of the scenes uses Atlas(); the pixels are painted when first drawn, so
// headless runs only pay for the name lookup.
#include <memory>

namespace engine {
class SpriteAtlas;
}  // namespace engine

namespace brine {

class GameSprites {
 public:
  // Made once per process; immutable afterwards.
  static std::shared_ptr<const engine::SpriteAtlas> Atlas();
};

}  // namespace brine
