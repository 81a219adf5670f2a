// What synthesising the game's sounds costs at scene start-up: the menu tune (over a minute of
// music, made once per process), the ambience loops of a run and a button click.
#include <benchmark/benchmark.h>

#include "platform/audio/ClipSynth.h"

namespace {

void BM_MenuTune(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(engine::ClipSynth::MenuTune(7));
  state.SetLabel("72 s requested");
}
BENCHMARK(BM_MenuTune)->Unit(benchmark::kMillisecond);

void BM_Ambience(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(engine::ClipSynth::Ambience(true, 21));
}
BENCHMARK(BM_Ambience)->Unit(benchmark::kMillisecond);

void BM_Click(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(engine::ClipSynth::Click(3));
}
BENCHMARK(BM_Click)->Unit(benchmark::kMicrosecond);

}  // namespace
