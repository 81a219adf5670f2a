#pragma once
// A real preference store in a fresh temporary folder per test, in an engine of the test's own:
// the store, the settings and the game's static stores start as in a fresh process.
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
#include "platform/storage/PlayerPrefs.h"
#include "support/EngineFixture.h"

namespace brine {

class StoreFixture : public engine_test::EngineFixture {
 protected:
  void SetUp() override {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "brine-gamedata-XXXXXX").string();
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

  // As if the process ended and started again on the same save.
  void Restart() { RestartEngine(); }

  void ConfigureEngine() override {
    engine::Application::SetPersistentDataPath(folder);
    engine::PlayerPrefs::Open(folder);
  }

  std::string folder;
};

}  // namespace brine
