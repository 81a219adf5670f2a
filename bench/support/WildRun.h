#pragma once
// Starts a free-roaming run of the real gameplay scene in an engine, as the menu would, on the
// benchmark's own save and with random seed 1, so every benchmark plays the same run: the
// game's scenes registered, the progress store's first values written and the load handed a wild
// run's settings.
// staminaSeconds above the stored stat keeps the run going however many frames are timed
// (0 keeps the stored stat). False when the scene could not be loaded.
#include <cstdint>

namespace engine {
class Engine;
}

namespace brine_bench {

class BenchSaveFolder;

bool LoadWildRun(engine::Engine& engine, const BenchSaveFolder& save, int32_t staminaSeconds = 0);

}  // namespace brine_bench
