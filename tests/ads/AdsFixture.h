#pragma once
// A headless engine over a fresh data folder and preference store, with a development backend
// serving a folder of its own on a free loopback port. Tests write the files the services read
// (config.json, ad fills under ads/) and step frames until the worker threads' answers arrive.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <thread>

#include "ads/AdsManager.h"
#include "ads/RemoteConfigManager.h"
#include "backend/BackendServer.h"
#include "platform/core/Application.h"
#include "platform/core/Log.h"
#include "platform/services/AdSdkA.h"
#include "platform/services/AdSdkB.h"
#include "platform/services/Services.h"
#include "platform/storage/PlayerPrefs.h"
#include "support/DesktopTransport.h"
#include "support/EngineFixture.h"

namespace brine_test {

class AdsFixture : public engine_test::EngineFixture {
 protected:
  void SetUp() override {
    std::string pattern = (std::filesystem::temp_directory_path() / "brine-ads-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    folder = pattern;
    dataFolder = folder / "data";
    siteFolder = folder / "site";
    std::filesystem::create_directories(dataFolder);
    std::filesystem::create_directories(siteFolder / "ads" / "a");
    std::filesystem::create_directories(siteFolder / "ads" / "b");
    backend = std::make_unique<backend::BackendServer>(siteFolder.string());
    ASSERT_GT(backend->Start(), 0);
    ConfigureEngine();
  }

  void TearDown() override {
    // The store closes with the engine, before its folder goes.
    EndEngine();
    backend->Stop();
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
  }

  // A new engine (a fresh process for the facades) on the same data folder and backend. Also
  // forgets the log, so waits on log lines see only what this run of the facade wrote.
  void Relaunch() { RestartEngine(); }

  void ConfigureEngine() override {
    engine_test::UseDesktopTransport();
    engine::Application::SetPersistentDataPath(dataFolder.string());
    engine::PlayerPrefs::Open(dataFolder.string());
    engine::Services::SetBackendUrl(backend->url());
    // Shows end quickly, so tests stay short.
    engine::AdSdkA::SetDefaultShowSeconds(0.1f);
    engine::AdSdkB::SetDefaultShowSeconds(0.1f);
    engine::Log::ClearCaptured();
  }

  // Writes a file the backend serves, relative to its root ("config.json", "ads/a/video.json").
  void Serve(const std::string& path, const std::string& text) {
    std::ofstream out(siteFolder / path, std::ios::binary | std::ios::trunc);
    out << text;
  }

  // Steps frames, giving the HTTP worker threads real time, until done() or a real-time limit.
  bool StepUntil(const std::function<bool()>& done, double limitSeconds = 5.0) {
    const auto end = std::chrono::steady_clock::now() +
                     std::chrono::milliseconds(static_cast<int>(limitSeconds * 1000));
    while (!done()) {
      if (std::chrono::steady_clock::now() > end) return false;
      Step();
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
  }

  // Frames over real seconds, for waits that must show that nothing arrives.
  void StepRealSeconds(double seconds) {
    StepUntil([] { return false; }, seconds);
  }

  static int CountLines(const std::string& text) {
    int count = 0;
    for (const std::string& line : engine::Log::Captured()) {
      if (line.find(text) != std::string::npos) ++count;
    }
    return count;
  }

  std::filesystem::path folder;
  std::filesystem::path dataFolder;
  std::filesystem::path siteFolder;
  std::unique_ptr<backend::BackendServer> backend;
};

}  // namespace brine_test
