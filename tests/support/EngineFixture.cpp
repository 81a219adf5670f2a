/*
 * Builds and tears down the engine that each test runs against, along with the process-wide assert
 * and log settings around it. The engine is made in the constructor, so it already exists when
 * SetUp runs, and it is replaced only through RestartEngine.
 */
#include "support/EngineFixture.h"

#include <utility>

#include "platform/core/Assert.h"
#include "platform/core/Log.h"
#include "platform/core/SceneManager.h"

namespace engine_test {

EngineFixture::EngineFixture() : EngineFixture(engine::EngineOptions{}) {}

EngineFixture::EngineFixture(engine::EngineOptions options) {
  // A programming error ends the test that made it, in release builds of the tests too.
  engine::Assert::SetFatal(true);
  engine::Log::SetEchoToStderr(false);
  engine::Log::ClearCaptured();
  engine_ = std::make_unique<engine::Engine>(options);
}

EngineFixture::~EngineFixture() {
  engine_.reset();
  engine::Log::SetEchoToStderr(true);
}

void EngineFixture::LoadScene(const std::string& name, std::function<void()> builder) {
  engine::SceneManager::RegisterScene(name, std::move(builder));
  ASSERT_TRUE(engine_->LoadSceneNow(name));
}

void EngineFixture::RestartEngine(engine::EngineOptions options) {
  // Destroys the old engine before the new one is built; assigning the make_unique result alone
  // would have both alive at once.
  engine_.reset();
  engine_ = std::make_unique<engine::Engine>(options);
  ConfigureEngine();
}

}  // namespace engine_test
