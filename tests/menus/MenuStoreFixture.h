#pragma once
// A headless engine over a real preference store in a fresh folder, with the process-wide game
// state (progress store, preference wrapper, ads and configuration stand-ins) reset as in a new
// process. Relaunch() ends the engine and the process state but keeps the save.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "ads/AdsManager.h"
#include "ads/RemoteConfigManager.h"
#include "gamedata/BrinePlayerPrefs.h"
#include "gamedata/Controller.h"
#include "platform/core/Application.h"
#include "platform/core/Log.h"
#include "platform/legacy/SharedPrefsHelperLibController.h"
#include "platform/storage/PlayerPrefs.h"
#include "support/EngineFixture.h"

namespace brine_test {

class MenuStoreFixture : public engine_test::EngineFixture {
 protected:
  void SetUp() override {
    std::string pattern = (std::filesystem::temp_directory_path() / "brine-menu-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    folder = pattern;
    engine::Application::SetPersistentDataPath(folder);
    engine::Application::SetPlatform(engine::RuntimePlatform::kDesktop);
    engine::PlayerPrefs::Open(folder);
    engine::SharedPrefsHelperLibController::SetPreferencesFilePath("");
    ResetProcessState();
    engine::Log::ClearCaptured();
  }

  void TearDown() override {
    RestartEngine();
    ResetProcessState();
    engine::Application::SetPlatform(engine::RuntimePlatform::kDesktop);
    engine::Application::ClearQuitRequest();
    engine::PlayerPrefs::Close();
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
  }

  // As if the game were closed and launched again on the same save.
  void Relaunch() {
    RestartEngine();
    engine::PlayerPrefs::Close();
    ResetProcessState();
    engine::PlayerPrefs::Open(folder);
  }

  static void ResetProcessState() {
    brine::Controller::ResetForTesting();
    brine::RemoteConfigManager::ResetForTesting();
    brine::AdsManager::ResetForTesting();
    brine::BrinePlayerPrefs::oldEntries.clear();
    brine::BrinePlayerPrefs::Callback = nullptr;
    brine::BrinePlayerPrefs::SetWriteObserver(nullptr);
  }

  std::string folder;
};

}  // namespace brine_test
