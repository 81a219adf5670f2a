#pragma once
// A headless engine over a real preference store in a fresh folder; the engine starts the game's
// static stores (progress, preference wrapper, ads and configuration) as in a new process.
// Relaunch() ends the engine, and with it that state, but keeps the save.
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
    ConfigureEngine();
    engine::Log::ClearCaptured();
  }

  void TearDown() override {
    // The store closes with the engine, before its folder goes.
    EndEngine();
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
  }

  // As if the game were closed and launched again on the same save.
  void Relaunch() { RestartEngine(); }

  void ConfigureEngine() override {
    engine::Application::SetPersistentDataPath(folder);
    engine::PlayerPrefs::Open(folder);
  }

  std::string folder;
};

}  // namespace brine_test
