// One windowed frame (game loop, visibility, GL drawing, UI) on the offscreen driver: a camera
// over a grid of boxes with some UI on top, and the real gameplay scene at 1280 x 720. Each
// timed frame waits until the GL work is finished: a software rasteriser draws behind the
// program, and a frame timed at its swap is not yet drawn.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <ctime>
#include <memory>

#include "gamedata/Constants.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/rendering/Camera.h"
#include "platform/rendering/MeshBuilder.h"
#include "platform/rendering/MeshRenderer.h"
#include "platform/rendering/RenderSettings.h"
#include "platform/ui/Label.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/UIRoot.h"
#include "platform/window/Window.h"
#include "platform/window/WindowedRunner.h"
#include "support/BenchSaveFolder.h"
#include "support/WildRun.h"

namespace {

// CPU time of every thread of the process: the software rasteriser's threads do most of a
// drawn frame's work, and on a busy machine their sum says more than the wall time does.
double ProcessCpuSeconds() {
  timespec now{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

void BuildScene(int boxesPerSide) {
  auto* camera = engine::GameObject::Create("Camera");
  camera->AddComponent<engine::Camera>();
  camera->transform()->SetPosition({0.0f, 10.0f, -20.0f});
  camera->transform()->SetEulerAngles({25.0f, 0.0f, 0.0f});
  engine::RenderSettings::SetSkybox(
      std::make_shared<engine::Material>("Sky", engine::Color{0.2f, 0.45f, 0.85f, 1.0f}));
  auto mesh = std::make_shared<engine::Mesh>(engine::MeshBuilder::Sphere(0.5f, 12, 8));
  auto material = std::make_shared<engine::Material>("Box", engine::Color::red);
  for (int x = 0; x < boxesPerSide; ++x) {
    for (int z = 0; z < boxesPerSide; ++z) {
      auto* box = engine::GameObject::Create("Box");
      box->transform()->SetPosition({(x - boxesPerSide / 2) * 2.0f, 0.0f, z * 2.0f});
      box->AddComponent<engine::MeshRenderer>(mesh, material);
    }
  }
  auto* root = engine::GameObject::Create("UIRoot");
  root->AddComponent<engine::UIRoot>();
  for (int i = 0; i < 20; ++i) {
    auto* widget = engine::GameObject::Create("Widget");
    widget->transform()->SetParent(root->transform(), false);
    widget->transform()->SetLocalPosition({-600.0f + i * 60.0f, 300.0f, 0.0f});
    auto* label = widget->AddComponent<engine::Label>();
    label->text = "123";
    auto* icon = engine::GameObject::Create("Icon");
    icon->transform()->SetParent(root->transform(), false);
    icon->transform()->SetLocalPosition({-600.0f + i * 60.0f, 250.0f, 0.0f});
    icon->AddComponent<engine::Sprite>()->size = {40.0f, 40.0f};
  }
}

void BM_RenderFrame(benchmark::State& state) {
  setenv("SDL_VIDEODRIVER", "offscreen", 1);
  engine::WindowOptions options;
  options.isVsync = false;
  options.isOffscreenAllowed = true;
  std::unique_ptr<engine::Window> window = engine::Window::Create(options);
  if (!window) {
    state.SkipWithError("no offscreen window");
    return;
  }
  {
    engine::EngineOptions engineOptions;
    engineOptions.isHeadless = false;
    engine::Engine engine(engineOptions);
    engine::WindowedRunner runner(*window, engine, false);
    BuildScene(static_cast<int>(state.range(0)));
    runner.RunOneFrame(1.0 / 60.0);
    runner.FinishDrawing();
    for (auto _ : state) {
      runner.RunOneFrame(1.0 / 60.0);
      runner.FinishDrawing();
    }
    state.counters["renderers"] = static_cast<double>(state.range(0) * state.range(0));
  }
}
BENCHMARK(BM_RenderFrame)->Arg(10)->Arg(30)->Unit(benchmark::kMillisecond);

// A free-roaming run of the real gameplay scene, drawn at 1280 x 720 once the spawner has
// placed its creatures.
void BM_GameplayFrameDrawn(benchmark::State& state) {
  setenv("SDL_VIDEODRIVER", "offscreen", 1);
  const brine_bench::BenchSaveFolder save;
  if (!save.isReady()) {
    state.SkipWithError("no temporary data folder could be made");
    return;
  }
  engine::WindowOptions options;
  options.isVsync = false;
  options.isOffscreenAllowed = true;
  std::unique_ptr<engine::Window> window = engine::Window::Create(options);
  if (!window) {
    state.SkipWithError("no offscreen window");
  } else {
    engine::Engine engine(engine::EngineOptions{.isHeadless = false});
    engine::WindowedRunner runner(*window, engine, false);
    if (!brine_bench::LoadWildRun(engine, save, 1000000)) {
      state.SkipWithError("the gameplay scene could not be loaded");
    } else {
      // The loading panel, the camera's starting move and the spawner's first batches.
      for (int frame = 0; frame < 600; ++frame) runner.RunOneFrame(1.0 / 60.0);
      runner.FinishDrawing();
      const double cpuBefore = ProcessCpuSeconds();
      for (auto _ : state) {
        runner.RunOneFrame(1.0 / 60.0);
        runner.FinishDrawing();
      }
      state.counters["allThreadsCpuMs"] = benchmark::Counter(
          (ProcessCpuSeconds() - cpuBefore) * 1e3 / static_cast<double>(state.iterations()));
      state.counters["fps"] =
          benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
      state.counters["pixels"] = window->width() * window->height();
    }
  }
  window.reset();
}
BENCHMARK(BM_GameplayFrameDrawn)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
