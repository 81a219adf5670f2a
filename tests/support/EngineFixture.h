#pragma once
// A fresh headless engine per test: fixed 1/60 s frames, the log captured but not echoed, failed
// assertions fatal. All engine state (time, scenes, settings, store, services, systems, objects)
// lives in the engine, so a test starts as a fresh process and leaves nothing behind; the game's
// static stores are reset by every engine too (Engine::AddResetHook).
//   class MyTest : public engine_test::EngineFixture {};
//   TEST_F(MyTest, ...) { LoadScene("S", [] { ... }); StepSeconds(1.0); ... }
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "platform/core/Engine.h"

namespace engine_test {

class EngineFixture : public ::testing::Test {
 protected:
  EngineFixture();
  explicit EngineFixture(engine::EngineOptions options);
  ~EngineFixture() override;

  engine::Engine& engine() { return *engine_; }
  void Step(int frames = 1) { engine_->Step(frames); }
  void StepSeconds(double seconds) { engine_->StepSeconds(seconds); }
  // Registers builder under name and loads it at once.
  void LoadScene(const std::string& name, std::function<void()> builder);
  // Ends the engine (OnDestroy of everything) and starts a new one with options, on which
  // ConfigureEngine then runs.
  void RestartEngine(engine::EngineOptions options = {});
  // What a fixture sets up in every engine of its test (a data folder, a store, a backend);
  // RestartEngine runs it, SetUp runs it for the first engine where it needs to.
  virtual void ConfigureEngine() {}
  // Ends the engine for good, e.g. so the store it holds closes before its folder is removed.
  void EndEngine() { engine_.reset(); }

 private:
  std::unique_ptr<engine::Engine> engine_;
};

}  // namespace engine_test
