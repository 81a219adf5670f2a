/*
 * Runs the remote config, cloud storage and ad services end to end against a backend that serves
 * files from a folder, and checks number and ad fill parsing with tables of inputs. A fixture test
 * writes what the backend will answer, starts a request, then steps frames until the callback has
 * recorded a result. An empty backend URL means offline. The data folder outlives an engine
 * restart, so a test can tell a cached answer from a fresh one.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <thread>

#include "backend/BackendFolder.h"
#include "platform/core/Application.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/net/Reachability.h"
#include "platform/services/AdFill.h"
#include "platform/services/AdSdkA.h"
#include "platform/services/AdSdkB.h"
#include "platform/services/CloudRemoteConfig.h"
#include "platform/services/CloudStorage.h"
#include "platform/services/RemoteConfigService.h"
#include "platform/services/RuntimeConfig.h"
#include "platform/services/Services.h"
#include "support/DesktopTransport.h"
#include "support/EngineFixture.h"

namespace {

class ServicesTest : public engine_test::EngineFixture {
 protected:
  // ConfigureEngine is called here because a virtual call made while the base class is being
  // constructed cannot reach this override. The data folder is created first, since its path is
  // handed to the engine.
  ServicesTest() {
    dataFolder = served.outside() / "data";
    std::filesystem::create_directories(dataFolder);
    ConfigureEngine();
  }
  // A new engine, where every service starts afresh, on the same data folder with backend
  // (empty: offline).
  void Relaunch(const std::string& backend) {
    RestartEngine();
    // Set after the restart, because any ConfigureEngine run as part of it would put the served
    // URL back.
    engine::Services::SetBackendUrl(backend);
  }
  void ConfigureEngine() override {
    engine_test::UseDesktopTransport();
    engine::Application::SetPersistentDataPath(dataFolder.string());
    engine::Services::SetBackendUrl(served.url());
  }
  // Steps frames (real time passes too, for the worker threads) until done() holds.
  bool StepUntil(const std::function<bool()>& done, int frames = 1500) {
    // The condition is tested before each step, so a condition that already holds costs no frame.
    // With the default 1500 frames and at least 1 ms of sleep in each, a wait lasts at least 1.5 s
    // before it gives up.
    for (int i = 0; i < frames && !done(); ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
      Step();
    }
    // Asked once more because the last step may have met the condition. It can therefore run again
    // after it has held, so it must not change state.
    return done();
  }
  static std::string ReadFile(const std::filesystem::path& path) {
    // Binary mode keeps the bytes as they are on disk. A file that cannot be opened reads as an
    // empty string.
    std::ifstream file(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), {});
  }

  backend_test::BackendFolder served;
  std::filesystem::path dataFolder;
};

TEST_F(ServicesTest, RemoteConfigIsRemoteThenCachedAfterARestartThenDefaultWithNeither) {
  served.Write("config.json", R"({"UnityAds_Interstitial_Priority_Android": -1, "flag": true})");
  std::vector<engine::ConfigOrigin> origins;
  // Each call starts a new engine, so the handler has to be added again. The origins gathered in
  // earlier launches stay in the vector, which is why completion is measured against the size
  // before the call.
  auto fetch = [&](const std::string& backend) {
    Relaunch(backend);
    engine::RemoteConfigService::AddFetchCompletedHandler(
        [&](const engine::ConfigResponse& r) { origins.push_back(r.requestOrigin); });
    std::size_t before = origins.size();
    engine::RemoteConfigService::FetchConfigs({}, {});
    EXPECT_EQ(origins.size(), before) << "completed inside the call";
    return StepUntil([&] { return origins.size() > before; });
  };
  ASSERT_TRUE(fetch(served.url()));
  EXPECT_EQ(origins.back(), engine::ConfigOrigin::kRemote);
  const engine::RuntimeConfig& config = engine::RemoteConfigService::appConfig();
  // The fallback of 1000 differs from the served -1, so only a value that was really read can
  // pass.
  EXPECT_EQ(config.GetInt("UnityAds_Interstitial_Priority_Android", 1000), -1);
  EXPECT_TRUE(config.GetBool("flag", false));
  EXPECT_EQ(config.GetInt("missing", 500), 500);
  EXPECT_EQ(config.GetKeys().size(), 2u);

  // Offline with the same data folder: the values can only come from what the previous launch
  // stored.
  ASSERT_TRUE(fetch(""));
  EXPECT_EQ(origins.back(), engine::ConfigOrigin::kCached);
  EXPECT_EQ(engine::RemoteConfigService::appConfig().GetInt(
                "UnityAds_Interstitial_Priority_Android", 1000),
            -1);

  // A backend that fails falls back to the cache too, and says why.
  std::filesystem::remove(served.served() / "config.json");
  ASSERT_TRUE(fetch(served.url()));
  EXPECT_EQ(origins.back(), engine::ConfigOrigin::kCached);
  // The origin alone looks the same as in the offline launch; the logged status shows that the
  // backend was asked and refused.
  EXPECT_TRUE(engine::Log::CapturedContains("HTTP 404"));

  // With the cache file gone and no backend, neither source is left and the config has no keys.
  std::filesystem::remove(dataFolder / engine::RemoteConfigService::kCacheFileName);
  ASSERT_TRUE(fetch(""));
  EXPECT_EQ(origins.back(), engine::ConfigOrigin::kDefault);
  EXPECT_TRUE(engine::RemoteConfigService::appConfig().GetKeys().empty());
}

TEST(RuntimeConfigTest, IntegersOutsideThe32BitRangeGiveTheFallbackWhateverTheirJsonType) {
  struct Case {
    const char* json;
    int32_t expected;
  };
  // The fallback is 7, which no accepted case expects, so a 7 always means rejection. Both ends of
  // the range are tried with their neighbours: 2147483647 is accepted and 2147483648 is not.
  // 18446744073709550616 is 2^64 - 1000, whose low 32 bits read as signed give -1000. A string
  // holding an integer in range, such as "-17", is converted.
  const Case cases[] = {
      {"2147483647", 2147483647},
      {"-2147483648", INT32_MIN},
      {"\"-17\"", -17},
      {"2147483648", 7},
      {"-2147483649", 7},
      {"9223372036854775807", 7},
      {"-9223372036854775808", 7},
      // Unsigned in JSON: these wrapped to -1 and -1000.
      {"9223372036854775808", 7},
      {"18446744073709551615", 7},
      {"18446744073709550616", 7},
      {"\"18446744073709551615\"", 7},
      {"\"2147483648\"", 7},
      {"1e30", 7},
      {"-1e30", 7},
      {"2.5", 7},
      {"true", 7},
      {"null", 7},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.json);
    engine::RuntimeConfig config;
    ASSERT_TRUE(config.LoadJson(std::string("{\"k\": ") + c.json + "}"));
    EXPECT_EQ(config.GetInt("k", 7), c.expected);
  }
}

TEST(AdFillTest, FillTextsOfAnyShapeGiveAFillOrAReason) {
  struct Case {
    const char* text;
    bool isFilled;
    float seconds;
    engine::ShowResult result;
    const char* why;
  };
  // The default length is 5 seconds. Numeric lengths are held between 0 and 600: 1e300 gives 600
  // and -3 gives 0. A result or fill of the wrong type counts as finished and filled, while text
  // that is not a JSON object gives no fill.
  const Case cases[] = {
      {"{}", true, 5.0f, engine::ShowResult::kFinished, ""},
      {R"({"fill": false})", false, 5.0f, engine::ShowResult::kFinished, "no fill"},
      {R"({"seconds": 1e300, "result": "skipped"})", true, 600.0f, engine::ShowResult::kSkipped,
       ""},
      {R"({"seconds": -3, "result": 7, "fill": "yes"})", true, 0.0f, engine::ShowResult::kFinished,
       ""},
      {"[1, 2]", false, 5.0f, engine::ShowResult::kFinished,
       "the fill at test is not a JSON object"},
      {"{\"seconds\": ", false, 5.0f, engine::ShowResult::kFinished, "not a JSON object"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    engine::AdFill fill = engine::AdFill::FromJson(c.text, 5.0f, "test");
    EXPECT_EQ(fill.isFilled, c.isFilled);
    EXPECT_FLOAT_EQ(fill.seconds, c.seconds);
    EXPECT_EQ(fill.result, c.result);
    // An empty expected text is found in any string, so those cases accept whatever reason is
    // given.
    EXPECT_NE(fill.why.find(c.why), std::string::npos) << fill.why;
  }
}

// Three fetches run in one engine: a good file, a broken one, then offline with a broken cache.
// The handler's count tells the completions apart.
TEST_F(ServicesTest, DamagedRemoteConfigNeitherReplacesNorDestroysTheCache) {
  served.Write("config.json", R"({"a": 1})");
  int completions = 0;
  engine::ConfigOrigin last{};
  engine::RemoteConfigService::AddFetchCompletedHandler([&](const engine::ConfigResponse& r) {
    ++completions;
    last = r.requestOrigin;
  });
  engine::RemoteConfigService::FetchConfigs({}, {});
  ASSERT_TRUE(StepUntil([&] { return completions == 1; }));
  served.Write("config.json", "{not json");
  engine::RemoteConfigService::FetchConfigs({}, {});
  ASSERT_TRUE(StepUntil([&] { return completions == 2; }));
  EXPECT_EQ(last, engine::ConfigOrigin::kCached);
  EXPECT_EQ(engine::RemoteConfigService::appConfig().GetInt("a", 0), 1);

  // A damaged cache is read as absent but left for a person to look at.
  std::filesystem::path cache = dataFolder / engine::RemoteConfigService::kCacheFileName;
  // The temporary stream is closed at the end of this statement, so the text is on disk before the
  // next fetch starts.
  std::ofstream(cache) << "garbage";
  engine::Services::SetBackendUrl("");
  engine::RemoteConfigService::FetchConfigs({}, {});
  ASSERT_TRUE(StepUntil([&] { return completions == 3; }));
  // The origin is the default even though this same engine loaded valid values earlier.
  EXPECT_EQ(last, engine::ConfigOrigin::kDefault);
  EXPECT_EQ(ReadFile(cache), "garbage");
}

TEST_F(ServicesTest, CloudFileDownloadsIntoALocalFileAndFailuresKeepTheOldOne) {
  served.Write("cloud/MoreGames/Sea Gull.png", "icon bytes");
  std::filesystem::path local = dataFolder / "icon.png";
  // Empty until a callback has run, so it serves as both the completion flag and the outcome.
  std::optional<engine::TaskResult> result;
  auto reference = engine::CloudStorage::GetReference("MoreGames").Child("Sea Gull.png");
  reference.GetFileAsync(local.string(), [&](const engine::TaskResult& r) { result = r; });
  ASSERT_TRUE(StepUntil([&] { return result.has_value(); }));
  EXPECT_TRUE(result->isCompletedSuccessfully()) << result->error;
  EXPECT_EQ(ReadFile(local), "icon bytes");

  std::string url;
  // Without the reset the next wait would end at once on the download's result.
  result.reset();
  reference.GetDownloadUrlAsync([&](const engine::TaskResult& r, const std::string& u) {
    result = r;
    url = u;
  });
  ASSERT_TRUE(StepUntil([&] { return result.has_value(); }));
  // The space in the name is encoded as %20, while the slashes between folders stay.
  EXPECT_EQ(url, served.url() + "/cloud/MoreGames/Sea%20Gull.png");

  struct Case {
    std::string path;
    bool isOnline;
    std::string errorPart;
  };
  // The last case names a file that exists on the backend, so only being offline can make it fail.
  std::vector<Case> cases = {{"MoreGames/Missing.png", true, "not found"},
                             {"../config.json", true, "invalid cloud path"},
                             {"MoreGames/Sea Gull.png", false, "offline"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    engine::Services::SetBackendUrl(c.isOnline ? served.url() : "");
    result.reset();
    engine::CloudStorage::GetReference(c.path).GetFileAsync(
        local.string(), [&](const engine::TaskResult& r) { result = r; });
    // Even a path that is refused as invalid reports through a later frame, never inside the call.
    EXPECT_FALSE(result.has_value());
    ASSERT_TRUE(StepUntil([&] { return result.has_value(); }));
    EXPECT_TRUE(result->isFaulted);
    EXPECT_NE(result->error.find(c.errorPart), std::string::npos) << result->error;
    EXPECT_EQ(ReadFile(local), "icon bytes");
  }
}

TEST_F(ServicesTest, CloudRemoteConfigReadsDefaultsUntilFetchedValuesAreActivated) {
  served.Write("cloud-config.json", R"({"version": 3})");
  engine::CloudRemoteConfig::SetDefaults({{"version", "0"}});
  EXPECT_EQ(engine::CloudRemoteConfig::GetValue("version").LongValue(), 0);
  std::optional<engine::TaskResult> result;
  // A tick is 100 ns, so 86400 ticks are 8.64 ms.
  engine::CloudRemoteConfig::FetchAsync(engine::CloudRemoteConfig::Ticks(86400),
                                        [&](const engine::TaskResult& r) { result = r; });
  ASSERT_TRUE(StepUntil([&] { return result.has_value(); }));
  EXPECT_TRUE(result->isCompletedSuccessfully()) << result->error;
  // The fetch has succeeded, yet reads still give the default until Activate is called.
  EXPECT_EQ(engine::CloudRemoteConfig::GetValue("version").LongValue(), 0);
  EXPECT_TRUE(engine::CloudRemoteConfig::Activate());
  // Nothing new was fetched since the first activation, so the second call returns false.
  EXPECT_FALSE(engine::CloudRemoteConfig::Activate());
  EXPECT_EQ(engine::CloudRemoteConfig::GetValue("version").LongValue(), 3);

  engine::Services::SetBackendUrl("");
  result.reset();
  // The expiry counts the engine's real time: 8.64 ms are gone after one frame, so the fetch
  // goes out again and fails offline.
  Step();
  engine::CloudRemoteConfig::FetchAsync(engine::CloudRemoteConfig::Ticks(86400),
                                        [&](const engine::TaskResult& r) { result = r; });
  ASSERT_TRUE(StepUntil([&] { return result.has_value(); }));
  EXPECT_TRUE(result->isFaulted);
  // A failed fetch leaves the activated values in place.
  EXPECT_EQ(engine::CloudRemoteConfig::GetValue("version").LongValue(), 3);
}

// Turns each callback into one line of text, so a test can compare both the order and the
// arguments. The show result is written as its number; skipped is 1.
class RecordingListener : public engine::AdSdkAListener {
 public:
  void OnAdsReady(const std::string& p) override { reports.push_back("ready " + p); }
  void OnAdsDidError(const std::string& m) override { reports.push_back("error " + m); }
  void OnAdsDidStart(const std::string& p) override { reports.push_back("start " + p); }
  void OnAdsDidFinish(const std::string& p, engine::ShowResult r) override {
    reports.push_back("finish " + p + " " + std::to_string(static_cast<int>(r)));
  }
  std::vector<std::string> reports;
};

TEST_F(ServicesTest, AdSdkAFillShowsForItsSecondsAndNoFillDoesNotSpin) {
  served.Write("ads/a/rewardedVideo.json", R"({"seconds": 1, "result": "skipped"})");
  RecordingListener listener;
  engine::AdSdkA::AddListener(&listener);
  engine::AdSdkA::Initialize("1234567", false);
  // The id passed to Initialize must not reach the log.
  EXPECT_FALSE(engine::Log::CapturedContains("1234567"));
  engine::AdSdkA::Load("rewardedVideo");
  // No file was written for this placement, so its load ends in an error report.
  engine::AdSdkA::Load("video");
  ASSERT_TRUE(StepUntil([&] { return listener.reports.size() == 2; }));
  EXPECT_TRUE(engine::AdSdkA::IsReady("rewardedVideo"));
  EXPECT_FALSE(engine::AdSdkA::IsReady("video"));

  // A listener that reloads on every error gets no new request until the retry delay is over.
  engine::AdSdkA::Load("video");
  StepSeconds(1.0);
  EXPECT_EQ(listener.reports.size(), 2u);

  std::optional<engine::ShowResult> shown;
  engine::AdSdkA::Show("rewardedVideo", [&](engine::ShowResult r) { shown = r; });
  EXPECT_TRUE(engine::AdSdkA::isShowing());
  // The fill is used up as soon as its show starts.
  EXPECT_FALSE(engine::AdSdkA::IsReady("rewardedVideo"));
  StepSeconds(0.5);
  EXPECT_FALSE(shown.has_value());
  // The steps add up to 1.1 s, just past the fill's length of 1 s; at 0.5 s the callback had not
  // yet run.
  StepSeconds(0.6);
  ASSERT_TRUE(shown.has_value());
  EXPECT_EQ(*shown, engine::ShowResult::kSkipped);
  std::vector<std::string> expectedTail = {"start rewardedVideo", "finish rewardedVideo 1"};
  EXPECT_EQ(std::vector<std::string>(listener.reports.end() - 2, listener.reports.end()),
            expectedTail);
  // The two loads may finish in either order.
  std::vector<std::string> loads(listener.reports.begin(), listener.reports.begin() + 2);
  std::sort(loads.begin(), loads.end());
  EXPECT_EQ(loads,
            (std::vector<std::string>{"error placement video: no fill", "ready rewardedVideo"}));
  // The listener is a local registered by pointer, so it is removed before it goes out of scope.
  engine::AdSdkA::RemoveListener(&listener);
}

class EventRecorder : public engine::Component {
 public:
  // Events are delivered by method name, so the handler is registered under the name the SDK sends
  // to.
  EventRecorder() { RegisterMethod(engine::AdSdkB::kEventMethod, &EventRecorder::OnNetworkBEvent); }
  void OnNetworkBEvent(std::string text) { events.push_back(text); }
  std::vector<std::string> events;
};

TEST_F(ServicesTest, AdSdkBSendsEventTextsToItsReceiverByName) {
  served.Write("ads/b/rewarded.json", R"({"seconds": 0.5})");
  served.Write("ads/b/interstitial.json", R"({"fill": false})");
  EventRecorder* recorder = nullptr;
  LoadScene("Ads", [&] {
    // The object's name must match the one given to SetEventReceiver below.
    recorder = engine::GameObject::Create("AdsManager")->AddComponent<EventRecorder>();
  });
  engine::AdSdkB::SetSdkKey(std::string(86, 'k'));
  engine::AdSdkB::InitializeSdk();
  EXPECT_FALSE(engine::Log::CapturedContains(std::string(86, 'k')));
  engine::AdSdkB::SetEventReceiver("AdsManager");
  engine::AdSdkB::PreloadInterstitial();
  engine::AdSdkB::LoadRewardedVideo();
  ASSERT_TRUE(StepUntil([&] { return recorder->events.size() == 2; }));
  EXPECT_FALSE(engine::AdSdkB::HasPreloadedInterstitial());
  EXPECT_TRUE(engine::AdSdkB::IsRewardedVideoReady());
  engine::AdSdkB::ShowRewardedVideo();
  StepSeconds(1.0);
  std::vector<std::string> expected = {"LOADINTERFAILED", "LOADEDREWARDED", "DISPLAYEDREWARDED",
                                       "REWARDAPPROVEDINFO", "HIDDENREWARDED"};
  // The two loads may finish in either order, so the first two events are sorted on both sides.
  // The three events of the show must come in exactly this order.
  std::sort(expected.begin(), expected.begin() + 2);
  std::vector<std::string> got = recorder->events;
  std::sort(got.begin(), got.begin() + 2);
  EXPECT_EQ(got, expected);

  // Offline there is no fill at all.
  engine::Services::SetBackendUrl("");
  engine::AdSdkB::LoadRewardedVideo();
  // Five events came before, so the sixth is the answer to the offline load.
  ASSERT_TRUE(StepUntil([&] { return recorder->events.size() == 6; }));
  EXPECT_EQ(recorder->events.back(), "LOADREWARDEDFAILED");
}

}  // namespace

namespace {

TEST_F(ServicesTest, FillWithFieldsOfTheWrongTypeIsReadWithDefaultsInsteadOfThrowing) {
  struct Case {
    const char* fill;
    bool isFilled;
    engine::ShowResult result;
  };
  const Case cases[] = {
      {R"({"fill": "no"})", true, engine::ShowResult::kFinished},
      {R"({"fill": null})", true, engine::ShowResult::kFinished},
      {R"({"fill": false, "result": 7})", false, engine::ShowResult::kFinished},
      {R"({"result": 2, "approved": "yes", "seconds": "3"})", true, engine::ShowResult::kFinished},
      {R"({"result": "skipped", "fill": 1})", true, engine::ShowResult::kSkipped},
  };
  int index = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fill);
    // A new engine for each case keeps listeners, fills and retry delays from carrying over.
    Relaunch(served.url());
    RecordingListener listener;
    engine::AdSdkA::AddListener(&listener);
    engine::AdSdkA::Initialize("1234567", false);
    // No case gives a numeric length, so the default applies; a short one keeps the shows brief.
    engine::AdSdkA::SetDefaultShowSeconds(0.05f);
    const std::string placement = "p" + std::to_string(index++);
    served.Write("ads/a/" + placement + ".json", c.fill);
    engine::AdSdkA::Load(placement);
    // A fill and a refusal each produce a report, so this wait suits both kinds of case.
    ASSERT_TRUE(StepUntil([&] { return !listener.reports.empty(); }));
    EXPECT_EQ(engine::AdSdkA::IsReady(placement), c.isFilled);
    if (c.isFilled) {
      std::optional<engine::ShowResult> shown;
      engine::AdSdkA::Show(placement, [&](engine::ShowResult r) { shown = r; });
      ASSERT_TRUE(StepUntil([&] { return shown.has_value(); }));
      EXPECT_EQ(*shown, c.result);
    }
    engine::AdSdkA::RemoveListener(&listener);
  }
}

}  // namespace
