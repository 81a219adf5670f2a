/*
 * Runs the static ads facade against two simulated ad networks, A and B, whose fills are JSON
 * files served by the fixture's backend. A typical test writes the fills, starts the facade, steps
 * the engine until both networks have answered, then asks for an ad and looks at which network is
 * showing. Results are read from the facade's instance, the events sent by network B and the
 * captured log lines, so several checks depend on exact log text. The facade and both SDKs are
 * reached through static calls, and a second start leaves the existing records alone, so tests
 * that need several configurations call Relaunch before each one.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "ads/AdsFixture.h"
#include "ads/AdsManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/SceneManager.h"
#include "platform/services/AdSdkA.h"
#include "platform/services/AdSdkB.h"
#include "platform/storage/PlayerPrefs.h"

namespace brine_test {
namespace {

using brine::AdsManager;

// The field order matters because the tests fill this by position: the interstitial pair comes
// first, then the rewarded pair, with A before B in each. {1000, 500, 900, 400} therefore gives A
// 1000 and 900, and B 500 and 400. Start passes the fields on in the same order.
struct Priorities {
  int aInterstitial = 1000;
  int bInterstitial = 500;
  int aRewarded = 1000;
  int bRewarded = 500;
};

class AdsManagerTest : public AdsFixture {
 protected:
  // Fills the backend hands out; an absent file is no fill for that network.
  void ServeFills(bool networkA, bool networkB, const std::string& aFill = "{}",
                  const std::string& bFill = "{}") {
    // Clearing the folder keeps fills of an earlier table case from lingering, since a leftover
    // file would make a network ready that this case wants without fill.
    std::filesystem::remove_all(siteFolder / "ads");
    std::filesystem::create_directories(siteFolder / "ads" / "a");
    std::filesystem::create_directories(siteFolder / "ads" / "b");
    if (networkA) {
      // The file names repeat the placement ids that Start passes by default, "video" and
      // "rewardedVideo". Both placements get the same fill, so a fill's duration or result applies
      // to whichever kind is shown.
      Serve("ads/a/video.json", aFill);
      Serve("ads/a/rewardedVideo.json", aFill);
    }
    if (networkB) {
      Serve("ads/b/interstitial.json", bFill);
      Serve("ads/b/rewarded.json", bFill);
    }
  }

  static void Start(const Priorities& p = {}, bool showAdOnLaunch = false,
                    const std::string& rewardedId = "rewardedVideo", bool adsAllowed = true) {
    AdsManager::Initialize(adsAllowed, "1234567", "video", rewardedId, "sdk-key-secret",
                           p.aInterstitial, p.bInterstitial, p.aRewarded, p.bRewarded, true,
                           showAdOnLaunch);
  }

  // Until both networks have answered the first load of both ad kinds.
  bool WaitForLoads() {
    // A failed load counts as an answer too, otherwise a case without fills would never end. For
    // network A ready and error lines are added up: two errors reach 2 just as two ready lines do.
    // Network B is followed through its events, one for each ad kind.
    return StepUntil([] {
      const int aAnswers = CountLines("Unity Ads - video is Ready") +
                           CountLines("Unity Ads - rewardedVideo is Ready") +
                           CountLines("Unity Ads - error message=");
      return aAnswers >= 2 && HasEvent("INTER") && HasEvent("REWARDED");
    });
  }

  static bool HasEvent(const std::string& kind) {
    for (const std::string& text : engine::AdSdkB::sentEvents()) {
      // The LOAD prefix covers success and failure alike, as in LOADEDINTER and LOADINTERFAILED.
      // It also keeps out DISPLAYEDINTER, which contains INTER but says nothing about a load.
      if (text.starts_with("LOAD") && text.find(kind) != std::string::npos) return true;
    }
    return false;
  }

  // Which network shows an ad right now: 'A', 'B' or '-'.
  static char Showing() {
    if (engine::AdSdkA::isShowing()) return 'A';
    if (engine::AdSdkB::isShowing()) return 'B';
    return '-';
  }

  // Needed between two shows in one test, because Showing would otherwise still report the earlier
  // ad.
  bool WaitUntilNothingShows() {
    return StepUntil([] { return Showing() == '-'; });
  }
};

// No fills are served, since only the setup matters here. The four priorities all differ, so a
// swapped argument would put a wrong number in one of the records.
TEST_F(AdsManagerTest, InitializeSetsUpBothNetworksOnAPersistentObject) {
  ServeFills(false, false);
  Start({1000, 500, 900, 400});
  ASSERT_TRUE(AdsManager::instance);
  engine::GameObject* object = engine::GameObject::Find("AdsManager");
  ASSERT_NE(object, nullptr);
  EXPECT_TRUE(object->isDontDestroyOnLoad());
  const std::vector<AdsManager::AdsData>& records = AdsManager::instance->adsData;
  ASSERT_EQ(records.size(), 2u);
  EXPECT_EQ(records[0].AdNetworkKey, "UnityAds");
  EXPECT_EQ(records[0].InterstitialPriority, 1000);
  EXPECT_EQ(records[0].RewardedVideoPriority, 900);
  EXPECT_EQ(records[1].AdNetworkKey, "Applovin");
  EXPECT_EQ(records[1].InterstitialPriority, 500);
  EXPECT_EQ(records[1].RewardedVideoPriority, 400);
  EXPECT_TRUE(engine::AdSdkA::isInitialized());
  EXPECT_TRUE(engine::AdSdkA::isTestMode());
  EXPECT_TRUE(engine::AdSdkB::isInitialized());
  EXPECT_TRUE(engine::Log::CapturedContains("AdsManager - UnityAds TestMode= True"));
  // The facade logs during setup, but the SDK key and the app id handed over by Start must not
  // appear in that output.
  EXPECT_FALSE(engine::Log::CapturedContains("sdk-key-secret"));
  EXPECT_FALSE(engine::Log::CapturedContains("1234567"));

  engine::SceneManager::RegisterScene("Other", [] {});
  ASSERT_TRUE(engine().LoadSceneNow("Other"));
  EXPECT_TRUE(AdsManager::instance) << "the facade survives scene changes";
  // A second start changes nothing.
  Start({1, 2, 3, 4});
  // The record still holds 1000 and not the 1 of the second call, so priorities are fixed by the
  // first start until a relaunch.
  EXPECT_EQ(AdsManager::instance->adsData[0].InterstitialPriority, 1000);
}

// Fills are available and a starting ad is requested, which leaves the adsAllowed argument as the
// one reason for nothing to happen.
TEST_F(AdsManagerTest, AdsNotAllowedLeaveNoFacadeAndNeverCallBack) {
  ServeFills(true, true);
  Start({}, true, "rewardedVideo", false);
  // Gives any delayed setup or load time to show up before the absence checks below.
  StepRealSeconds(0.3);
  EXPECT_FALSE(AdsManager::instance);
  EXPECT_EQ(engine::GameObject::Find("AdsManager"), nullptr);
  EXPECT_FALSE(engine::AdSdkA::isInitialized());
  int calls = 0;
  EXPECT_FALSE(AdsManager::ShowInterstitial());
  EXPECT_FALSE(AdsManager::IsInterstitialAvailable());
  EXPECT_FALSE(AdsManager::IsRewardedVideoAvailable());
  // A refused request returns false and does not run the callback, so a caller has to act on the
  // return value instead of waiting for an answer.
  EXPECT_FALSE(AdsManager::ShowRewardedVideo([&calls](bool) { ++calls; }));
  EXPECT_EQ(calls, 0);
}

// Unlike a start with ads disallowed, the marker still yields an instance, but one with no network
// records. Its object is not kept across scenes, so the facade is gone after the next scene load.
TEST_F(AdsManagerTest, AdsRemovedMarkerSetsUpNoNetworkAndEndsWithTheScene) {
  ServeFills(true, true);
  // Only the presence counts, not the value.
  engine::PlayerPrefs::SetInt(AdsManager::adsRemovedKey, 0);
  Start({}, true);
  StepRealSeconds(0.3);
  ASSERT_TRUE(AdsManager::instance);
  EXPECT_TRUE(AdsManager::instance->areAdsRemoved);
  EXPECT_TRUE(AdsManager::instance->adsData.empty());
  EXPECT_EQ(AdsManager::instance->networkAAppId, "");
  EXPECT_FALSE(engine::AdSdkA::isInitialized());
  EXPECT_FALSE(engine::AdSdkB::isInitialized());
  EXPECT_FALSE(AdsManager::ShowInterstitial());
  EXPECT_FALSE(AdsManager::IsRewardedVideoAvailable());
  EXPECT_FALSE(AdsManager::ShowRewardedVideo([](bool) {}));
  // Plays a return from the background by hand. With no networks set up, this must not start a
  // load either, which the empty event list confirms.
  AdsManager::instance->OnApplicationPause(false);
  StepRealSeconds(0.2);
  EXPECT_TRUE(engine::AdSdkB::sentEvents().empty()) << "nothing was loaded";

  engine::SceneManager::RegisterScene("Other", [] {});
  ASSERT_TRUE(engine().LoadSceneNow("Other"));
  EXPECT_FALSE(AdsManager::instance);
  // The static calls must keep answering false once the instance has gone with its scene.
  EXPECT_FALSE(AdsManager::ShowInterstitial());
}

// Each row gives the readiness of A and B, the priorities and the network expected for each ad
// kind. The two kinds are decided separately: with {-1, 500, 1000, 500} A is left out for
// interstitials, so B shows, while for rewarded videos A wins with 1000 against 500.
TEST_F(AdsManagerTest, NetworkIsChosenByPriorityAndReadinessForEachAdKind) {
  struct Case {
    const char* name;
    bool isAReady;
    bool isBReady;
    Priorities priorities;
    char interstitial;
    char rewarded;
  };
  const Case cases[] = {
      {"defaults, both ready", true, true, {}, 'A', 'A'},
      {"network B preferred", true, true, {500, 1000, 500, 1000}, 'B', 'B'},
      {"equal priorities keep network A first", true, true, {7, 7, 7, 7}, 'A', 'A'},
      {"negative priority leaves a ready network out", true, true, {-1, 500, 1000, 500}, 'B', 'A'},
      {"preferred network not ready", false, true, {}, 'B', 'B'},
      {"only the lower network ready", true, false, {500, 1000, 500, 1000}, 'A', 'A'},
      {"both left out", true, true, {-1, -1, -1, -1}, '-', '-'},
      {"neither ready", false, false, {}, '-', '-'},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Without a fresh launch the facade would keep the priorities of the previous row.
    Relaunch();
    ServeFills(c.isAReady, c.isBReady);
    Start(c.priorities);
    ASSERT_TRUE(WaitForLoads());
    const bool expectsInterstitial = c.interstitial != '-';
    EXPECT_EQ(AdsManager::IsInterstitialAvailable(), expectsInterstitial);
    EXPECT_EQ(AdsManager::ShowInterstitial(), expectsInterstitial);
    // No engine step lies between the request and this check, so the chosen network must already
    // be showing when ShowInterstitial returns.
    EXPECT_EQ(Showing(), c.interstitial);
    ASSERT_TRUE(WaitUntilNothingShows());

    const bool expectsRewarded = c.rewarded != '-';
    EXPECT_EQ(AdsManager::IsRewardedVideoAvailable(), expectsRewarded);
    // The callback does nothing, but it must be a real one so that the check below can tell
    // whether the facade stored it.
    EXPECT_EQ(AdsManager::ShowRewardedVideo([](bool) {}), expectsRewarded);
    EXPECT_EQ(Showing(), c.rewarded);
    // Not stored when no video could be asked for.
    EXPECT_EQ(static_cast<bool>(AdsManager::instance->RewardedVideoCallback), expectsRewarded);
  }
}

// Network A reports each way a video can end, and the callback runs for all three, with true for
// "finished" and false for the others. Network B behaves differently, as the next test shows.
TEST_F(AdsManagerTest, NetworkARewardedCallbackHearsTrueOnlyWhenFinished) {
  struct Case {
    const char* result;
    bool expected;
  };
  for (const Case& c : {Case{"finished", true}, Case{"skipped", false}, Case{"failed", false}}) {
    SCOPED_TRACE(c.result);
    Relaunch();
    // The pieces join into a fill such as {"seconds": 0.1, "result": "skipped"}, where the short
    // duration keeps the wait brief.
    ServeFills(true, false, std::string(R"({"seconds": 0.1, "result": ")") + c.result + "\"}");
    Start();
    ASSERT_TRUE(WaitForLoads());
    // An optional tells a callback that has not run yet from one that ran with false.
    std::optional<bool> heard;
    ASSERT_TRUE(AdsManager::ShowRewardedVideo([&heard](bool earned) { heard = earned; }));
    ASSERT_TRUE(StepUntil([&heard] { return heard.has_value(); }));
    EXPECT_EQ(*heard, c.expected);
    EXPECT_TRUE(engine::Log::CapturedContains("Unity Ads - did finish rewardedVideo callback= "));
  }
}

// When network B does not approve the reward, the callback is not run at all, rather than run with
// false. Code that waits for an answer from this network may therefore never get one.
TEST_F(AdsManagerTest, NetworkBRewardedCallbackOnlyOnApproval) {
  for (bool isApproved : {true, false}) {
    SCOPED_TRACE(isApproved);
    Relaunch();
    // Network A gets no fill, so B is chosen although its default priority of 500 is below A's
    // 1000.
    ServeFills(false, true, "{}",
               std::string(R"({"seconds": 0.1, "approved": )") + (isApproved ? "true}" : "false}"));
    Start();
    ASSERT_TRUE(WaitForLoads());
    int calls = 0;
    bool earned = false;
    ASSERT_TRUE(AdsManager::ShowRewardedVideo([&](bool value) {
      ++calls;
      earned = value;
    }));
    EXPECT_EQ(Showing(), 'B');
    // The hidden report marks the end of the video in both cases. Waiting for the callback would
    // not work here, because the case without approval has none.
    ASSERT_TRUE(StepUntil([] { return engine::Log::CapturedContains("Rewarded Video Hidden"); }));
    EXPECT_EQ(calls, isApproved ? 1 : 0);
    EXPECT_EQ(earned, isApproved);
  }
}

// Both ad kinds use the placement "video", so the finish report carries the same id for either
// kind and the facade treats it as a rewarded one.
TEST_F(AdsManagerTest, SharedNetworkAPlacementFinishesAsARewardedVideo) {
  ServeFills(true, false, R"({"seconds": 0.1})");
  Start({}, false, "video");
  ASSERT_TRUE(StepUntil([] { return AdsManager::IsRewardedVideoAvailable(); }));
  int calls = 0;
  ASSERT_TRUE(AdsManager::ShowRewardedVideo([&calls](bool) { ++calls; }));
  ASSERT_TRUE(StepUntil([&calls] { return calls == 1; }));
  // The rewarded branch reloads the shared placement; its interstitial finish calls back again.
  ASSERT_TRUE(StepUntil([] { return AdsManager::IsInterstitialAvailable(); }));
  ASSERT_TRUE(AdsManager::ShowInterstitial());
  // The callback stays stored after its first use, so the interstitial's finish raises the count
  // from 1 to 2. Whatever a callback captures must live long enough for such a repeat.
  ASSERT_TRUE(StepUntil([&calls] { return calls == 2; }));
}

// Several load reports arrive after launch and more than one could trigger the starting ad. The
// showAdOnLaunch flag drops once an ad has been shown, and later reports must then leave the
// screen empty.
TEST_F(AdsManagerTest, StartingAdIsShownOnceAtTheFirstReportThatCanShowOne) {
  ServeFills(true, true, R"({"seconds": 0.1})", R"({"seconds": 0.1})");
  Start({}, true);
  ASSERT_TRUE(StepUntil([] { return !AdsManager::instance->showAdOnLaunch; }));
  EXPECT_NE(Showing(), '-');
  ASSERT_TRUE(WaitUntilNothingShows());
  ASSERT_TRUE(WaitForLoads());
  // Taken after all loads are in, this count is the baseline: the two reports fed in by hand below
  // must not add another line.
  const int checks = CountLines("Show Starting Ad");
  // Later ready and loaded reports find the starting ad done.
  AdsManager::instance->OnNetworkAReady("video");
  AdsManager::instance->OnNetworkBEvent("LOADEDINTER");
  EXPECT_EQ(Showing(), '-');
  EXPECT_EQ(CountLines("Show Starting Ad"), checks);
  // Either network may be the first to report, so the test adds up both and expects 1 + 0 or 0 +
  // 1.
  const int shownByA = CountLines("Unity Ads - did start video");
  int shownByB = 0;
  for (const std::string& text : engine::AdSdkB::sentEvents()) {
    if (text.find("DISPLAYEDINTER") != std::string::npos) ++shownByB;
  }
  EXPECT_EQ(shownByA + shownByB, 1);
}

// The loads finish and some time passes without an ad appearing by itself. An explicit request
// then still works and goes to A, whose default priority is higher.
TEST_F(AdsManagerTest, NoStartingAdWhenNotAskedForButGameOverAdsStillShow) {
  ServeFills(true, true);
  Start({}, false);
  ASSERT_TRUE(WaitForLoads());
  StepRealSeconds(0.2);
  EXPECT_EQ(Showing(), '-');
  EXPECT_FALSE(engine::Log::CapturedContains("Show Starting Ad"));
  EXPECT_TRUE(AdsManager::ShowInterstitial());
  EXPECT_EQ(Showing(), 'A');
}

// Events are recognised by the marker text they contain, so "REWARDAPPROVEDINFO:10" matches
// despite its suffix. An event with two markers, such as "DISPLAYEDINTER HIDDENINTER", logs just
// the shown line, because matching stops at the first hit. Reordering the facade's checks could
// change that result.
TEST_F(AdsManagerTest, NetworkBEventsAreMatchedInOrderAndOnlyTheFirstActs) {
  struct Case {
    const char* event;
    const char* line;
  };
  const Case cases[] = {
      {"DISPLAYEDINTER", "Applovin - Ad Shown"},
      {"DISPLAYEDINTER HIDDENINTER", "Applovin - Ad Shown"},
      {"HIDDENINTER", "Applovin - Ad Hidden"},
      {"LOADEDINTER", "Applovin - Ad Loaded"},
      {"LOADINTERFAILED", "Applovin - Ad Failed to Load"},
      {"REWARDAPPROVEDINFO:10", "Applovin - Rewarded Video success"},
      {"LOADEDREWARDED", "Applovin - Rewarded Video Loaded"},
      {"LOADREWARDEDFAILED", "Applovin - Rewarded Video Failed to Load"},
      {"HIDDENREWARDED", "Applovin - Rewarded Video Hidden"},
      // Only the failed interstitial load compares the whole text.
      {"XLOADINTERFAILED", nullptr},
      {"SOMETHINGELSE", nullptr},
  };
  ServeFills(false, false);
  Start();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.event);
    // Clearing the log for each row makes the count below cover this one event.
    engine::Log::ClearCaptured();
    AdsManager::instance->OnNetworkBEvent(c.event);
    const std::vector<std::string> lines = engine::Log::Captured();
    const int applovinLines = CountLines("Applovin - ");
    // A null line marks an event that the facade must ignore without logging.
    if (c.line == nullptr) {
      EXPECT_EQ(applovinLines, 0);
    } else {
      EXPECT_EQ(applovinLines, 1);
      EXPECT_TRUE(engine::Log::CapturedContains(c.line));
    }
  }
}

// No rewarded video was requested, so no callback is stored when the approval arrives. The success
// line must be logged all the same.
TEST_F(AdsManagerTest, NetworkBApprovalWithoutAStoredCallbackIsHarmless) {
  ServeFills(false, false);
  Start();
  AdsManager::instance->OnNetworkBEvent("REWARDAPPROVEDINFO");
  EXPECT_TRUE(engine::Log::CapturedContains("Applovin - Rewarded Video success"));
}

}  // namespace
}  // namespace brine_test
