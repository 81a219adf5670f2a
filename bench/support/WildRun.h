#pragma once
// Starts a free-roaming run of the real gameplay scene in an engine, as the menu would: the
// game's scenes registered, the progress store's first values written and the load handed a wild
// run's settings.
// staminaSeconds above the stored stat keeps the run going however many frames are timed
// (0 keeps the stored stat). False when the scene could not be loaded.
#include <cstdint>

namespace engine {
class Engine;
}

namespace brine_bench {

bool LoadWildRun(engine::Engine& engine, int32_t staminaSeconds = 0);

}  // namespace brine_bench
