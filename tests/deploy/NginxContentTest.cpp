// The repository's sample content folder served by Debian's nginx with the deploy/ configuration,
// and the game's online paths played against it: remote configuration applied, the other-games
// list and icons downloaded and cached, a rewarded video filled.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "NginxServer.h"
#include "ads/AdsManager.h"
#include "ads/RemoteConfigManager.h"
#include "crosspromo/MoreGamesDownloader.h"
#include "gamedata/Controller.h"
#include "platform/core/Application.h"
#include "platform/core/Log.h"
#include "platform/services/AdSdkA.h"
#include "platform/services/AdSdkB.h"
#include "platform/services/RemoteConfigService.h"
#include "platform/services/Services.h"
#include "platform/storage/PlayerPrefs.h"
#include "support/DesktopTransport.h"
#include "support/EngineFixture.h"

namespace brine_deploy_test {
namespace {

const std::string kContent = std::string(BRINE_DEPLOY_DIR) + "/content";
const std::string kLocations = std::string(BRINE_DEPLOY_DIR) + "/nginx/brine-content.conf";

std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

class NginxContentTest : public engine_test::EngineFixture {
 protected:
  void SetUp() override {
    std::string why;
    ASSERT_TRUE(nginx.Start(kContent, kLocations, &why)) << why;
    std::string pattern = (fs::temp_directory_path() / "brine-deploy-data-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    folder = pattern;
    ConfigureEngine();
    engine::Log::ClearCaptured();
  }

  void TearDown() override {
    // The store closes with the engine, before its folder goes.
    EndEngine();
    // A build setting of the game, not state of an engine.
    brine::RemoteConfigManager::defaultNetworkAAppId.clear();
    nginx.Stop();
    std::error_code ignored;
    fs::remove_all(folder, ignored);
  }

  // A phone build on the sample content.
  void ConfigureEngine() override {
    engine_test::UseDesktopTransport();
    engine::Application::SetPersistentDataPath(folder.string());
    engine::PlayerPrefs::Open(folder.string());
    engine::Application::SetPlatform(engine::RuntimePlatform::kAndroid);
    engine::Services::SetBackendUrl(nginx.url());
  }

  // Steps frames, giving the HTTP worker threads real time, until done() or the real-time bound.
  bool StepUntil(const std::function<bool()>& done, double realSeconds = 10.0) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(realSeconds);
    while (!done()) {
      if (std::chrono::steady_clock::now() > end) return false;
      Step();
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
  }

  NginxServer nginx;
  fs::path folder;
};

TEST_F(NginxContentTest, EachKindOfContentHasItsTypeAndCacheRuleAndNothingElseIsServed) {
  const struct {
    const char* method;
    const char* path;
    int status;
    const char* type;
    const char* cache;
  } cases[] = {
      {"GET", "/config.json", 200, "application/json", "no-cache"},
      {"GET", "/cloud-config.json", 200, "application/json", "no-cache"},
      {"GET", "/cloud/MoreGames.plist", 200, "application/xml", "no-cache"},
      // The game asks for the list's address with a HEAD first.
      {"HEAD", "/cloud/MoreGames.plist", 200, "application/xml", "no-cache"},
      {"GET", "/cloud/MoreGames/Tide%20Racer.png", 200, "image/png", "public, max-age=3600"},
      {"GET", "/ads/a/rewardedVideo.json", 200, "application/json", "no-store"},
      {"GET", "/ads/b/rewarded.json", 200, "application/json", "no-store"},
      {"GET", "/ads/c/rewarded.json", 404, nullptr, nullptr},
      {"GET", "/cloud/MoreGames/Nobody.png", 404, nullptr, "public, max-age=3600"},
      {"GET", "/", 404, nullptr, nullptr},
      {"GET", "/nginx/brine-content.conf", 404, nullptr, nullptr},
      {"GET", "/cloud/../../README.md", 400, nullptr, nullptr},
      {"POST", "/config.json", 403, nullptr, nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.method) + " " + c.path);
    RawResponse response = Fetch(nginx.port(), c.method, c.path);
    EXPECT_EQ(response.status, c.status);
    if (c.type != nullptr) {
      EXPECT_EQ(response.headers["content-type"], c.type);
    }
    if (c.cache != nullptr) {
      EXPECT_EQ(response.headers["cache-control"], c.cache);
    }
    if (c.status == 200) {
      EXPECT_EQ(response.headers["x-content-type-options"], "nosniff");
      EXPECT_EQ(response.body.empty(), std::string(c.method) == "HEAD");
    }
  }
  // no-cache means "ask again", and asking again is cheap: the tag brings a 304 without a body.
  const RawResponse first = Fetch(nginx.port(), "GET", "/config.json");
  ASSERT_FALSE(first.headers.at("etag").empty());
  const RawResponse again = Fetch(nginx.port(), "GET", "/config.json",
                                  "If-None-Match: " + first.headers.at("etag") + "\r\n");
  EXPECT_EQ(again.status, 304);
  EXPECT_TRUE(again.body.empty());
}

TEST_F(NginxContentTest, TheRemoteConfigurationIsAppliedAndCached) {
  int calls = 0;
  brine::RemoteConfigManager::Initialize([&calls] { ++calls; });
  ASSERT_TRUE(StepUntil([&calls] { return calls > 0; }));
  EXPECT_TRUE(engine::Log::CapturedContains("RemoteConfig - New settings loaded this session"));
  // The sample's values, where they differ from the built-in fallbacks.
  EXPECT_TRUE(brine::RemoteConfigManager::IsNetworkATestMode());
  EXPECT_FALSE(brine::RemoteConfigManager::ShowStartingAd());
  EXPECT_EQ(brine::RemoteConfigManager::NetworkAInterstitialPriority(), 1000);
  EXPECT_FLOAT_EQ(brine::RemoteConfigManager::RunningClipVolume(), 0.4f);
  const std::string cached = ReadFile(folder / engine::RemoteConfigService::kCacheFileName);
  EXPECT_NE(cached.find("UnityAds_TestMode"), std::string::npos) << cached;
  EXPECT_NE(nginx.accessLog().find("\"GET /config.json HTTP/1.1\" 200"), std::string::npos)
      << nginx.accessLog();
}

TEST_F(NginxContentTest, TheOtherGamesListAndIconsAreDownloadedCachedAndReadOffline) {
  brine::MoreGamesDownloader::Init();
  ASSERT_TRUE(StepUntil([] {
    return engine::PlayerPrefs::GetInt(brine::MoreGamesDownloader::localVersionKey) == 1;
  })) << nginx.accessLog();
  EXPECT_EQ(ReadFile(folder / "MoreGames.plist"), ReadFile(kContent + "/cloud/MoreGames.plist"));
  std::vector<std::string> names;
  for (const auto& entry : brine::MoreGamesDownloader::Data()) names.push_back(entry.appName);
  ASSERT_EQ(names, (std::vector<std::string>{"Tide Racer", "Shell Hunt"}));
  for (const std::string& name : names) {
    SCOPED_TRACE(name);
    const std::string served = ReadFile(kContent + "/cloud/MoreGames/" + name + ".png");
    ASSERT_FALSE(served.empty());
    EXPECT_EQ(ReadFile(folder / "MoreGames" / (name + ".png")), served);
  }
  const std::string log = nginx.accessLog();
  EXPECT_NE(log.find("GET /cloud-config.json"), std::string::npos) << log;
  EXPECT_NE(log.find("GET /cloud/MoreGames/Shell%20Hunt.png"), std::string::npos) << log;

  // The next start, with the server gone: the cached list is what the game reads.
  nginx.Stop();
  RestartEngine();
  engine::Services::SetBackendUrl("");
  brine::MoreGamesDownloader::Init();
  Step(3);
  names.clear();
  for (const auto& entry : brine::MoreGamesDownloader::Data()) names.push_back(entry.appName);
  EXPECT_EQ(names, (std::vector<std::string>{"Tide Racer", "Shell Hunt"}));
  EXPECT_EQ(engine::PlayerPrefs::GetInt(brine::MoreGamesDownloader::localVersionKey), 1);
}

// The start-up chain of a phone build: the progress store starts the remote configuration, whose
// callback starts the ads; the sample's fills then make a rewarded video available and earned.
TEST_F(NginxContentTest, ARewardedVideoIsFilledAndEarned) {
  brine::RemoteConfigManager::defaultNetworkAAppId = "1234567";
  engine::AdSdkA::SetDefaultShowSeconds(0.1f);
  engine::AdSdkB::SetDefaultShowSeconds(0.1f);
  brine::Controller::Init();
  ASSERT_TRUE(StepUntil([] { return brine::AdsManager::IsRewardedVideoAvailable(); }))
      << nginx.accessLog();
  std::optional<bool> earned;
  ASSERT_TRUE(brine::AdsManager::ShowRewardedVideo([&earned](bool value) { earned = value; }));
  ASSERT_TRUE(StepUntil([&earned] { return earned.has_value(); }));
  EXPECT_TRUE(*earned);
  EXPECT_TRUE(engine::Log::CapturedContains("Unity Ads - did finish rewardedVideo"));
  EXPECT_NE(nginx.accessLog().find("GET /ads/a/rewardedVideo.json"), std::string::npos)
      << nginx.accessLog();
}

}  // namespace
}  // namespace brine_deploy_test
