// Cost of one durable preference write, in the store's two sync modes.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/storage/PlayerPrefs.h"

namespace {

std::string MakeFolder() {
  std::string pattern = (std::filesystem::temp_directory_path() / "brine-bench-XXXXXX").string();
  return mkdtemp(pattern.data()) != nullptr ? pattern : std::string();
}

// Arg 0: synchronous=NORMAL (survives a process kill); arg 1: FULL (also power loss).
void BM_PlayerPrefsSetInt(benchmark::State& state) {
  std::string folder = MakeFolder();
  if (folder.empty()) {
    state.SkipWithError("no temporary folder");
    return;
  }
  // The store lives in an engine.
  engine::Engine engine;
  engine::PlayerPrefs::SetPowerLossDurable(state.range(0) == 1);
  engine::PlayerPrefs::Open(folder);
  // A handful of keys, like the game's counters, rewritten in turn.
  const std::string keys[] = {"meat", "stars", "level", "upgrade", "boss", "family", "ads", "x"};
  int32_t value = 0;
  for (auto _ : state) {
    engine::PlayerPrefs::SetInt(keys[value & 7], value);
    ++value;
  }
  if (engine::PlayerPrefs::GetInt(keys[(value - 1) & 7], -1) != value - 1) {
    state.SkipWithError("last write not read back");
  }
  engine::PlayerPrefs::Close();
  std::error_code ignored;
  std::filesystem::remove_all(folder, ignored);
}
BENCHMARK(BM_PlayerPrefsSetInt)
    ->ArgName("full")
    ->Arg(0)
    ->Arg(1)
    ->Repetitions(3)
    ->ReportAggregatesOnly(true);

void BM_PlayerPrefsGetInt(benchmark::State& state) {
  std::string folder = MakeFolder();
  engine::Engine engine;
  engine::PlayerPrefs::Open(folder);
  engine::PlayerPrefs::SetInt("meat", 12);
  for (auto _ : state) benchmark::DoNotOptimize(engine::PlayerPrefs::GetInt("meat"));
  engine::PlayerPrefs::Close();
  std::error_code ignored;
  std::filesystem::remove_all(folder, ignored);
}
BENCHMARK(BM_PlayerPrefsGetInt);

}  // namespace
