#pragma once
// A headless engine over a fresh data folder and preference store, with the cross-promotion's
// process-wide state (downloader, list, resources, cloud configuration, backend address,
// reachability, URL opener) reset as in a new process. StartBackend serves a folder of cloud
// files and configuration on a free loopback port; the files are written by the test.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "backend/BackendServer.h"
#include "crosspromo/MoreGamesDownloader.h"
#include "platform/core/Application.h"
#include "platform/core/Log.h"
#include "platform/image/Resources.h"
#include "platform/image/Texture2D.h"
#include "platform/net/Reachability.h"
#include "platform/services/CloudRemoteConfig.h"
#include "platform/services/Services.h"
#include "platform/storage/PlayerPrefs.h"
#include "support/DesktopTransport.h"
#include "support/EngineFixture.h"

namespace brine_test {

class CrossPromoFixture : public engine_test::EngineFixture {
 protected:
  void SetUp() override {
    folder = MakeTempFolder("brine-crosspromo-data-XXXXXX");
    backendFolder = MakeTempFolder("brine-crosspromo-backend-XXXXXX");
    std::filesystem::create_directories(backendFolder + "/cloud/MoreGames");
    ConfigureEngine();
    engine::Log::ClearCaptured();
  }

  void TearDown() override {
    // The store closes with the engine, before its folder goes.
    EndEngine();
    if (server) server->Stop();
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
    std::filesystem::remove_all(backendFolder, ignored);
  }

  // A new engine (a fresh process for the downloader and the services) on the same data folder,
  // with the backend when one was started.
  void Relaunch() { RestartEngine(); }

  void ConfigureEngine() override {
    engine_test::UseDesktopTransport();
    engine::Application::SetPersistentDataPath(folder);
    engine::Application::SetOpenURLEnabled(false);
    engine::PlayerPrefs::Open(folder);
    if (server) engine::Services::SetBackendUrl(server->url());
  }

  static std::string MakeTempFolder(const std::string& pattern) {
    std::string path = (std::filesystem::temp_directory_path() / pattern).string();
    EXPECT_NE(mkdtemp(path.data()), nullptr);
    return path;
  }

  void StartBackend() {
    server = std::make_unique<backend::BackendServer>(backendFolder);
    ASSERT_GT(server->Start(), 0);
    engine::Services::SetBackendUrl(server->url());
  }

  // The cloud configuration's "version" as the backend serves it (an integer as text).
  void ServeRemoteVersion(int version) {
    WriteText(backendFolder + "/cloud-config.json",
              "{\"version\": \"" + std::to_string(version) + "\"}");
  }
  void ServeList(const std::string& text) {
    WriteText(backendFolder + "/cloud/MoreGames.plist", text);
  }
  // A PNG of width x height in one colour under the cloud icon folder; returns its bytes.
  std::vector<uint8_t> ServeIcon(const std::string& appName, int width, int height) {
    std::vector<uint8_t> png = SolidPng(width, height, {10, 120, 200, 255});
    WriteBytes(backendFolder + "/cloud/MoreGames/" + appName + ".png", png);
    return png;
  }

  static std::vector<uint8_t> SolidPng(int width, int height, engine::Color32 colour) {
    engine::Texture2D texture(width, height);
    for (int y = 0; y < height; ++y) {
      for (int x = 0; x < width; ++x) texture.SetPixel(x, y, colour);
    }
    return texture.EncodeToPNG();
  }

  static std::string ReadText(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
  }
  static std::vector<uint8_t> ReadBytes(const std::string& path) {
    std::string text = ReadText(path);
    return std::vector<uint8_t>(text.begin(), text.end());
  }
  static void WriteText(const std::string& path, const std::string& text) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
  }
  static void WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
  }
  static std::string FixtureText(const std::string& name) {
    return ReadText(std::string(BRINE_FIXTURES_DIR) + "/crosspromo/" + name);
  }

  // Steps frames (letting worker threads run between them) until done() or the real-time bound.
  bool StepUntil(const std::function<bool()>& done, double realSeconds = 10.0) {
    auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(realSeconds);
    while (!done()) {
      if (std::chrono::steady_clock::now() > end) return false;
      Step();
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
  }

  // True once the configuration fetch of Init completed and the refresh it may have started is
  // over, whatever its outcome.
  bool WaitForRefreshToSettle() {
    bool isFetched = StepUntil([] {
      return engine::Log::CapturedContains("Error in fetching error= ") ||
             engine::CloudRemoteConfig::GetValue(brine::MoreGamesDownloader::versionKey).source() ==
                 engine::ValueSource::kRemoteValue;
    });
    auto* downloader = brine::MoreGamesDownloader::SharedInstance();
    return isFetched && downloader != nullptr &&
           StepUntil([downloader] { return !downloader->isDownloading(); });
  }

  static int32_t LocalVersion() {
    return engine::PlayerPrefs::GetInt(brine::MoreGamesDownloader::localVersionKey);
  }
  static std::vector<std::string> DataNames() {
    std::vector<std::string> names;
    for (const auto& entry : brine::MoreGamesDownloader::Data()) names.push_back(entry.appName);
    return names;
  }

  std::string folder;
  std::string backendFolder;
  std::unique_ptr<backend::BackendServer> server;
};

// A list file holding the given app names, each with a package name derived from it.
inline std::string ListOf(const std::vector<std::string>& names) {
  std::string text = "<?xml version=\"1.0\"?>\n<plist version=\"1.0\"><dict><key>data</key><array>";
  for (const std::string& name : names) {
    text += "<dict><key>name</key><string>" + name +
            "</string><key>googlePackageName</key><string>com.example." + name + "</string></dict>";
  }
  return text + "</array></dict></plist>\n";
}

}  // namespace brine_test
