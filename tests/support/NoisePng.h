#pragma once
// PNG bytes of an image of random pixels: nothing in it compresses, so its decode takes real work
// (milliseconds at the largest size a loader takes), far longer than an empty headless frame.
// Tests of work done off the main thread use it as the slow case.
#include <cstdint>
#include <vector>

namespace engine_test {

std::vector<uint8_t> NoisePng(int size, uint32_t seed);

}  // namespace engine_test
