#pragma once
// A fresh headless engine per test: fixed 1/60 s frames, the log captured but not echoed, failed
// assertions fatal, and every engine-wide state (time, scenes, systems, objects) reset when the
// test ends.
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
  // Ends the engine (OnDestroy of everything) and starts a new one with options.
  void RestartEngine(engine::EngineOptions options = {});

 private:
  std::unique_ptr<engine::Engine> engine_;
};

}  // namespace engine_test
