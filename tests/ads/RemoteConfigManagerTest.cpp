/*
 * Checks how the remote configuration reader turns a fetched JSON document into ad and game
 * settings. Initialize creates one persistent component that waits for the service to complete,
 * applies the result, logs its origin and runs the caller's callback; the static getters then
 * return the fetched value or a fallback. The first completion with an empty configuration is only
 * noted, and the next one is applied. Fallbacks and the callback are static members, so tests that
 * set fallbacks clear them again at the end.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "ads/AdsFixture.h"
#include "ads/RemoteConfigManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/SceneManager.h"
#include "platform/services/RemoteConfigService.h"

namespace brine_test {
namespace {

using brine::RemoteConfigManager;

// Logged once per applied fetch, so counting this line tells how many completions took effect.
constexpr const char* kNewSettingsLine =
    "RemoteConfig - New settings loaded this session; update values accordingly.";

class RemoteConfigManagerTest : public AdsFixture {
 protected:
  // Looks the object up by name on every call and returns null while none exists. Tests can
  // therefore poll it and ask again after a scene load or a destroy instead of holding a pointer.
  static RemoteConfigManager* Component() {
    engine::GameObject* object = engine::GameObject::Find("RemoteConfigManager");
    return object ? object->GetComponent<RemoteConfigManager>() : nullptr;
  }
};

// The two layouts are easy to mix up: an app id key reads network, platform, setting, while a
// priority key reads network, setting, platform. A key built the wrong way finds no value and ends
// in the fallback, so a mistake would show up only as a default setting.
TEST_F(RemoteConfigManagerTest, KeysPutThePlatformInTheMiddleOfStringsAndAtTheEndOfPriorities) {
  struct Case {
    std::string key;
    const char* expected;
  };
  const Case cases[] = {
      {RemoteConfigManager::GetAppId("UnityAds"), "UnityAds_Android_AppId"},
      {RemoteConfigManager::GetInterstitialId("UnityAds"), "UnityAds_Android_Interstitial_Id"},
      {RemoteConfigManager::GetRewardedVideoId("UnityAds"), "UnityAds_Android_RewardedVideo_Id"},
      {RemoteConfigManager::GetAppId("Applovin"), "Applovin_Android_AppId"},
      {RemoteConfigManager::GetInterstitialPriority("UnityAds"),
       "UnityAds_Interstitial_Priority_Android"},
      {RemoteConfigManager::GetRewardedVideoPriority("Applovin"),
       "Applovin_RewardedVideo_Priority_Android"},
      {RemoteConfigManager::GetShowStartingAdKey(), "ShowStartingAd_Android"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.expected);
    EXPECT_EQ(c.key, c.expected);
  }
  // The network names are the first part of every key of that network, so changing one would cut
  // it off from its stored settings.
  EXPECT_STREQ(RemoteConfigManager::networkAId, "UnityAds");
  EXPECT_STREQ(RemoteConfigManager::networkBId, "Applovin");
}

TEST_F(RemoteConfigManagerTest, FetchedConfigurationIsReadUnderItsKeysWithFallbacksForTheRest) {
  // The fallbacks must be in place before the getters are read. These are static, so they would
  // carry over into later tests if they were not cleared at the end.
  RemoteConfigManager::defaultNetworkAAppId = "7654321";
  RemoteConfigManager::defaultNetworkBSdkKey = "built-in-key";
  RemoteConfigManager::defaultPrivacyPolicyURL = "https://example.org/privacy";
  // Before any completion the starting ad reads true; the applied configuration lacks its key.
  EXPECT_TRUE(RemoteConfigManager::ShowStartingAd());
  // Each entry drives a different path: plain values, a negative priority, a number too large for
  // the field and a key in the wrong layout. The large one is 2 to the power of 64 minus 1, whose
  // low 32 bits are all ones and would read as -1 if simply cut off.
  Serve("config.json", R"({"UnityAds_Android_Interstitial_Id": "inter",
                           "Applovin_Android_AppId": "remote-key",
                           "UnityAds_Interstitial_Priority_Android": -1,
                           "Applovin_RewardedVideo_Priority_Android": 2000,
                           "Applovin_Interstitial_Priority_Android": 18446744073709551615,
                           "UnityAds_Android_RewardedVideo_Priority": 7,
                           "UnityAds_TestMode": true,
                           "runningClipVolume": 0.75})");
  int calls = 0;
  RemoteConfigManager::Initialize([&calls] { ++calls; });
  ASSERT_TRUE(StepUntil([&calls] { return calls > 0; }));
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(CountLines(kNewSettingsLine), 1);
  // The document has no app id for network A, so the fallback set above is used. Network B below
  // has both, and there the fetched key wins over the built-in one.
  EXPECT_EQ(RemoteConfigManager::NetworkAAppId(), "7654321");
  EXPECT_EQ(RemoteConfigManager::NetworkAInterstitialId(), "inter");
  EXPECT_EQ(RemoteConfigManager::NetworkARewardedVideoId(), "rewardedVideo");
  EXPECT_EQ(RemoteConfigManager::NetworkBAppId(), "remote-key");
  // Kept as it stands: the ads facade is the one that leaves a negative priority out.
  EXPECT_EQ(RemoteConfigManager::NetworkAInterstitialPriority(), -1);
  // Beyond 32 bits: the fallback, not a wrapped -1 that would take network B out of the choice.
  EXPECT_EQ(RemoteConfigManager::NetworkBInterstitialPriority(), 500);
  // Stored with the platform in the middle, the string-setting layout: not a priority key.
  EXPECT_EQ(RemoteConfigManager::NetworkARewardedVideoPriority(), 1000);
  EXPECT_EQ(RemoteConfigManager::NetworkBRewardedVideoPriority(), 2000);
  // The test mode key carries no platform part, unlike the ids and priorities.
  EXPECT_TRUE(RemoteConfigManager::IsNetworkATestMode());
  EXPECT_EQ(RemoteConfigManager::PrivacyPolicyURL(), "https://example.org/privacy");
  EXPECT_FALSE(RemoteConfigManager::ShowStartingAd());
  EXPECT_FLOAT_EQ(RemoteConfigManager::RunningClipVolume(), 0.75f);
  EXPECT_FALSE(engine::Log::CapturedContains("remote-key"));
  RemoteConfigManager::defaultNetworkAAppId.clear();
  RemoteConfigManager::defaultNetworkBSdkKey.clear();
  RemoteConfigManager::defaultPrivacyPolicyURL.clear();
}

// The fetched document holds no identifiers, so the values read below can only come from the
// environment.
TEST_F(RemoteConfigManagerTest, BuiltInFallbacksComeFromTheBuildSettingsInTheEnvironment) {
  // Without them a configuration lacking the identifiers left both ad SDKs without credentials.
  setenv(RemoteConfigManager::networkAAppIdVariable, "7000001", 1);
  setenv(RemoteConfigManager::networkBSdkKeyVariable, "env-sdk-key", 1);
  setenv(RemoteConfigManager::privacyPolicyURLVariable, "https://example.org/p", 1);
  Serve("config.json", R"({"runningClipVolume": 0.5})");
  int calls = 0;
  RemoteConfigManager::Initialize([&calls] { ++calls; });
  ASSERT_TRUE(StepUntil([&calls] { return calls > 0; }));
  EXPECT_EQ(RemoteConfigManager::NetworkAAppId(), "7000001");
  EXPECT_EQ(RemoteConfigManager::NetworkBAppId(), "env-sdk-key");
  EXPECT_EQ(RemoteConfigManager::PrivacyPolicyURL(), "https://example.org/p");
  EXPECT_FALSE(engine::Log::CapturedContains("env-sdk-key"));
  // Both the variables and the static fallbacks have to be reset, because either could feed these
  // values into a later test in the same process.
  unsetenv(RemoteConfigManager::networkAAppIdVariable);
  unsetenv(RemoteConfigManager::networkBSdkKeyVariable);
  unsetenv(RemoteConfigManager::privacyPolicyURLVariable);
  RemoteConfigManager::defaultNetworkAAppId.clear();
  RemoteConfigManager::defaultNetworkBSdkKey.clear();
  RemoteConfigManager::defaultPrivacyPolicyURL.clear();
}

// The callback of the first call is kept and runs once, while the one passed to the second call is
// never run. A caller that comes late therefore gets no notice of its own.
TEST_F(RemoteConfigManagerTest, SecondInitializeDropsItsCallback) {
  Serve("config.json", R"({"ShowStartingAd_Android": true})");
  int first = 0, second = 0;
  RemoteConfigManager::Initialize([&first] { ++first; });
  RemoteConfigManager::Initialize([&second] { ++second; });
  ASSERT_TRUE(StepUntil([&first] { return first > 0; }));
  // A later completion re-reads the settings but has no callback left to run.
  engine::RemoteConfigService::FetchConfigs({}, {});
  ASSERT_TRUE(StepUntil([] { return CountLines(kNewSettingsLine) == 2; }));
  EXPECT_EQ(first, 1);
  EXPECT_EQ(second, 0);
  EXPECT_TRUE(RemoteConfigManager::ShowStartingAd());
  // The second Initialize must reuse the existing object, since a second component would handle
  // every completion twice.
  EXPECT_EQ(engine().liveObjectCount(), 1) << "one configuration object only";
}

// An empty configuration needs two completions. The first sets hasCalledCallback but runs no
// callback, logs nothing and changes no setting, so the flag means that an empty completion was
// seen, not that the caller was told. The second is applied like any other.
TEST_F(RemoteConfigManagerTest, FirstEmptyCompletionOnlyArmsTheSecondOneCallsBack) {
  Serve("config.json", "{}");
  int calls = 0;
  RemoteConfigManager::Initialize([&calls] { ++calls; });
  // The flag is the one visible trace of the first completion, so the test waits for it and then
  // allows some time for a callback that must not come.
  ASSERT_TRUE(StepUntil([] { return Component() != nullptr && Component()->hasCalledCallback; }));
  StepRealSeconds(0.2);
  EXPECT_EQ(calls, 0);
  EXPECT_TRUE(engine::Log::Captured().empty());
  EXPECT_TRUE(RemoteConfigManager::ShowStartingAd()) << "no setting changes on the first";

  engine::RemoteConfigService::FetchConfigs({}, {});
  ASSERT_TRUE(StepUntil([&calls] { return calls > 0; }));
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(CountLines(kNewSettingsLine), 1);
  // The applied configuration lacks the starting ad key, which turns the initial true into false.
  EXPECT_FALSE(RemoteConfigManager::ShowStartingAd());
}

// Each row arranges where the configuration comes from: a served file, a cache file in the data
// folder, or neither. Exactly one log line must name that origin.
TEST_F(RemoteConfigManagerTest, LogLineFollowsTheOriginOfTheAppliedConfiguration) {
  struct Case {
    const char* name;
    bool hasBackendFile;
    bool hasCache;
    const char* line;
  };
  const Case cases[] = {
      {"fetched", true, false, kNewSettingsLine},
      {"cached", false, true,
       "RemoteConfig - No settings loaded this session; using cached values from a previous "
       "session."},
      {"default", false, false,
       "RemoteConfig - No settings loaded this session; using default values."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Relaunch();
    // Both sources are removed first, as a file left from an earlier row would give this row a
    // different origin.
    std::filesystem::remove(siteFolder / "config.json");
    std::filesystem::remove(dataFolder / engine::RemoteConfigService::kCacheFileName);
    if (c.hasBackendFile) Serve("config.json", R"({"runningClipVolume": 0.5})");
    if (c.hasCache) {
      std::ofstream(dataFolder / engine::RemoteConfigService::kCacheFileName)
          << R"({"runningClipVolume": 0.5})";
      engine::Services::SetBackendUrl("");
    }
    if (!c.hasBackendFile && !c.hasCache) engine::Services::SetBackendUrl("");
    engine::Log::ClearCaptured();
    int calls = 0;
    RemoteConfigManager::Initialize([&calls] { ++calls; });
    // The default configuration is empty: only its second completion is applied.
    if (!c.hasBackendFile && !c.hasCache) {
      ASSERT_TRUE(StepUntil([] { return Component() && Component()->hasCalledCallback; }));
      // Supplies the second completion by hand, after the wait above has made sure that the first
      // one has been handled.
      engine::RemoteConfigService::FetchConfigs({}, {});
    }
    ASSERT_TRUE(StepUntil([&calls] { return calls > 0; }));
    EXPECT_EQ(CountLines("RemoteConfig - "), 1);
    EXPECT_TRUE(engine::Log::CapturedContains(c.line));
    // Puts the backend address back, because the rows without a served file replaced it and the
    // next row may need it.
    engine::Services::SetBackendUrl(backend->url());
  }
}

// The component is looked up again after the scene load, which shows that the object itself was
// kept and not merely an old pointer to it.
TEST_F(RemoteConfigManagerTest, ConfigurationObjectSurvivesSceneChanges) {
  engine::SceneManager::RegisterScene("Other", [] {});
  RemoteConfigManager::Initialize([] {});
  ASSERT_NE(Component(), nullptr);
  EXPECT_TRUE(Component()->gameObject()->isDontDestroyOnLoad());
  ASSERT_TRUE(engine().LoadSceneNow("Other"));
  EXPECT_NE(Component(), nullptr);
}

// The object is destroyed right after Initialize, before any step has let the fetch complete.
// Destruction must release the static callback, and the late answer must then reach nobody.
TEST_F(RemoteConfigManagerTest, DestroyedComponentNeitherHearsTheServiceNorCallsBack) {
  Serve("config.json", R"({"runningClipVolume": 0.5})");
  int calls = 0;
  RemoteConfigManager::Initialize([&calls] { ++calls; });
  engine::Object::Destroy(Component()->gameObject());
  // The engine gets one step to carry out the destruction before the callback is checked.
  Step();
  EXPECT_EQ(RemoteConfigManager::CompletionCallback, nullptr);
  StepRealSeconds(0.5);
  EXPECT_EQ(calls, 0);
  // The volume is still the built-in 0.4 and not the served 0.5, so the late configuration was not
  // applied.
  EXPECT_FLOAT_EQ(RemoteConfigManager::RunningClipVolume(), 0.4f);
}

}  // namespace
}  // namespace brine_test
