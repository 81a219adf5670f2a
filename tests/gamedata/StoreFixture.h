#pragma once
// A real preference store in a fresh temporary folder per test, and the process-wide state of
// the progress store, the preference wrapper and the ads stand-ins reset to a fresh process.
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

namespace brine {

class StoreFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "brine-gamedata-XXXXXX").string();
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
    ResetProcessState();
    engine::PlayerPrefs::Close();
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
  }

  // As if the process ended and started again on the same save.
  void Restart() {
    engine::PlayerPrefs::Close();
    ResetProcessState();
    engine::PlayerPrefs::Open(folder);
  }

  static void ResetProcessState() {
    Controller::ResetForTesting();
    RemoteConfigManager::ResetForTesting();
    AdsManager::ResetForTesting();
    BrinePlayerPrefs::oldEntries.clear();
    BrinePlayerPrefs::Callback = nullptr;
    BrinePlayerPrefs::SetWriteObserver(nullptr);
  }

  std::string folder;
};

}  // namespace brine
