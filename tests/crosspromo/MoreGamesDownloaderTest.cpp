/*
 * Checks a cached list of promoted apps and their icons, and its refresh from a cloud store when
 * the remote version is above the stored one. The cache consists of a list file, an icon folder
 * and a version number in the preferences. Init prepares and reads the cache at once and starts
 * the configuration fetch, whose result decides on a download in later frames, so the tests step
 * the engine until it is over. A successful refresh stores the version last, which makes
 * LocalVersion() the signal that list and icons are finished. Since the downloader's state is
 * process-wide, loops over refresh cases call Relaunch first.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "crosspromo/CrossPromoFixture.h"
#include "crosspromo/MoreGamesDownloader.h"
#include "platform/core/GameObject.h"
#include "platform/core/SceneManager.h"

namespace brine_test {
namespace {

namespace fs = std::filesystem;
using brine::MoreGamesData;
using brine::MoreGamesDownloader;

class MoreGamesDownloaderTest : public CrossPromoFixture {
 protected:
  // The cache as a previous run at localVersion left it.
  void SeedCache(int localVersion, const std::string& listText) {
    // Must run before Init, which reads this file; otherwise the test would start from the
    // built-in list.
    WriteText(folder + "/MoreGames.plist", listText);
    fs::create_directories(folder + "/MoreGames");
    engine::PlayerPrefs::SetInt(MoreGamesDownloader::localVersionKey, localVersion);
  }
};

// The data folder is fresh, with no list, icon folder or stored version, which is the condition
// for seeding. Nothing is stepped before the checks, so copying and reading both have to finish
// inside Init.
TEST_F(MoreGamesDownloaderTest, FirstStartSeedsTheCacheFromBuiltInResourcesBeforeReading) {
  MoreGamesDownloader::Init();

  ASSERT_TRUE(fs::exists(folder + "/MoreGames.plist"));
  EXPECT_EQ(ReadText(folder + "/MoreGames.plist"), *engine::Resources::LoadText("MoreGames"));
  std::vector<engine::Resources::NamedTexture> icons =
      engine::Resources::LoadAllTextures("MoreGames");
  ASSERT_FALSE(icons.empty());
  ASSERT_EQ(MoreGamesDownloader::Data().size(), icons.size());
  // The built-in icons are available as textures, so the cached files are decoded and compared by
  // pixels, not by their encoded bytes.
  for (const auto& icon : icons) {
    SCOPED_TRACE(icon.name);
    engine::Texture2D decoded;
    ASSERT_TRUE(decoded.LoadImage(ReadBytes(folder + "/MoreGames/" + icon.name + ".png")));
    EXPECT_EQ(decoded.pixels(), icon.texture->pixels());
  }
  // Ties the list to the icons: the path derived from each app name must lead to a file that was
  // seeded.
  for (const MoreGamesData& entry : MoreGamesDownloader::Data()) {
    SCOPED_TRACE(entry.appName);
    EXPECT_FALSE(entry.googlePlayPackageName.empty());
    EXPECT_TRUE(fs::exists(MoreGamesDownloader::IconFilePath(entry.appName)));
  }
  auto* downloader = MoreGamesDownloader::SharedInstance();
  ASSERT_NE(downloader, nullptr);
  EXPECT_EQ(downloader->name(), "MoreGamesDownloader");
  EXPECT_TRUE(downloader->gameObject()->isDontDestroyOnLoad());
}

TEST_F(MoreGamesDownloaderTest, SeedingLeavesAnExistingCacheAlone) {
  struct Case {
    const char* what;
    bool hasList;
    bool hasIconFolder;
    int localVersion;
  };
  // Each case leaves one single trace of an earlier run, and each trace alone must prevent
  // seeding. In the last one the stored 4 does so with no file present.
  const Case cases[] = {
      {"list only", true, false, 0},
      {"icon folder only", false, true, 0},
      {"nothing cached but a stored version", false, false, 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Clears the list held in memory from the case before. The data folder outlives the relaunch,
    // so its files are removed separately.
    Relaunch();
    fs::remove_all(folder + "/MoreGames");
    fs::remove(folder + "/MoreGames.plist");
    if (c.hasList) WriteText(folder + "/MoreGames.plist", ListOf({"Cached"}));
    if (c.hasIconFolder) fs::create_directories(folder + "/MoreGames");
    engine::PlayerPrefs::SetInt(MoreGamesDownloader::localVersionKey, c.localVersion);

    // Registered first so that there is something to seed from; without it, an absent file would
    // say nothing about the check.
    MoreGamesDownloader::RegisterBuiltInResources();
    MoreGamesDownloader::CheckForInitialSetup();

    EXPECT_EQ(fs::exists(folder + "/MoreGames.plist"), c.hasList);
    EXPECT_EQ(fs::exists(folder + "/MoreGames"), c.hasIconFolder);
    // No separate read is made, so this also shows that the setup check loads whatever list is
    // cached.
    EXPECT_EQ(DataNames(),
              c.hasList ? std::vector<std::string>{"Cached"} : std::vector<std::string>{});
  }
}

TEST_F(MoreGamesDownloaderTest, ReadsEveryFieldOfTheListInOrderIgnoringOtherKeys) {
  WriteText(folder + "/MoreGames.plist", FixtureText("MoreGames.plist"));
  bool reported = false;
  // The name is relative to the data folder, and the callback runs before the call returns.
  MoreGamesDownloader::ReadDataFromPList("MoreGames.plist", [&](bool ok) { reported = ok; });

  EXPECT_TRUE(reported);
  // The order follows the file, and a field without a value is an empty string, as in the second
  // entry.
  const std::vector<MoreGamesData> expected = {
      {"Tide Racer", "2000000001", "com.brinestudio.tideracer", "com.brinestudio.tideracer.amzn"},
      {"Shell Hunt", "", "com.brinestudio.shellhunt", ""},
  };
  EXPECT_EQ(MoreGamesDownloader::Data(), expected);
}

// The list in memory is replaced only after the whole file has been parsed, so every kind of
// damage, even a file cut off in the middle of an entry, leaves Alpha and Beta in place.
TEST_F(MoreGamesDownloaderTest, MalformedListFileReportsFalseAndKeepsTheCurrentList) {
  WriteText(folder + "/Good.plist", ListOf({"Alpha", "Beta"}));
  MoreGamesDownloader::ReadDataFromPList("Good.plist", {});
  ASSERT_EQ(DataNames(), (std::vector<std::string>{"Alpha", "Beta"}));

  struct Case {
    const char* what;
    const char* text;  // null: no file at all
  };
  const Case cases[] = {
      {"missing file", nullptr},
      {"empty file", ""},
      {"not XML", "this is not a list"},
      {"no plist element", "<?xml version=\"1.0\"?><dict><key>data</key><array/></dict>"},
      {"unsupported version",
       "<plist version=\"2.0\"><dict><key>data</key><array/></dict></plist>"},
      {"root is an array", "<plist version=\"1.0\"><array/></plist>"},
      {"no data key", "<plist version=\"1.0\"><dict><key>apps</key><array/></dict></plist>"},
      {"data is not an array",
       "<plist version=\"1.0\"><dict><key>data</key><string>x</string></dict></plist>"},
      {"cut off", "<plist version=\"1.0\"><dict><key>data</key><array><dict><key>name</key>"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove(folder + "/Bad.plist");
    if (c.text != nullptr) WriteText(folder + "/Bad.plist", c.text);
    // All cases log the same path, so an old message would otherwise satisfy the check below.
    engine::Log::ClearCaptured();
    int reports = 0;
    // Starts as true so that only a callback that really reports false passes.
    bool reported = true;
    MoreGamesDownloader::ReadDataFromPList("Bad.plist", [&](bool ok) {
      ++reports;
      reported = ok;
    });
    EXPECT_EQ(reports, 1);
    EXPECT_FALSE(reported);
    EXPECT_TRUE(engine::Log::CapturedContains("cannot read " + folder + "/Bad.plist"));
    EXPECT_EQ(DataNames(), (std::vector<std::string>{"Alpha", "Beta"}));
  }
}

TEST_F(MoreGamesDownloaderTest, ElementsThatAreNotDictionariesAreSkipped) {
  WriteText(folder + "/MoreGames.plist",
            "<plist version=\"1.0\"><dict><key>data</key><array><string>stray</string>"
            "<dict><key>name</key><string>Kept</string></dict><dict/></array></dict></plist>");
  MoreGamesDownloader::ReadDataFromPList("MoreGames.plist", {});
  // The stray string is dropped, but the empty dictionary is still an entry, with an empty name.
  EXPECT_EQ(DataNames(), (std::vector<std::string>{"Kept", ""}));
}

// The whole successful path: 3 is above 2, so the list is fetched, then an icon for each of its
// names, and at last 3 is stored.
TEST_F(MoreGamesDownloaderTest, RemoteVersionAboveLocalDownloadsListAndIconsThenStoresIt) {
  SeedCache(2, ListOf({"Old"}));
  ServeRemoteVersion(3);
  ServeList(FixtureText("MoreGames.plist"));
  // Names with spaces, as real titles have them.
  std::vector<uint8_t> tideRacer = ServeIcon("Tide Racer", 20, 10);
  std::vector<uint8_t> shellHunt = ServeIcon("Shell Hunt", 8, 8);
  StartBackend();

  MoreGamesDownloader::Init();
  // Right after Init the cached list is still in use, because the refresh needs further frames.
  EXPECT_EQ(DataNames(), std::vector<std::string>{"Old"});
  ASSERT_TRUE(StepUntil([] { return LocalVersion() == 3; }));

  EXPECT_EQ(DataNames(), (std::vector<std::string>{"Tide Racer", "Shell Hunt"}));
  // The served text is kept as it came, without being parsed and written anew.
  EXPECT_EQ(ReadText(folder + "/MoreGames.plist"), FixtureText("MoreGames.plist"));
  EXPECT_EQ(ReadBytes(folder + "/MoreGames/Tide Racer.png"), tideRacer);
  EXPECT_EQ(ReadBytes(folder + "/MoreGames/Shell Hunt.png"), shellHunt);
  // The list arrives under this temporary name, which must be gone once it has replaced the cached
  // file.
  EXPECT_FALSE(fs::exists(folder + "/MoreGames.plist.download"));
}

TEST_F(MoreGamesDownloaderTest, DownloadsOnlyWhenTheRemoteVersionIsAboveTheLocalOne) {
  struct Case {
    int localVersion;
    int remoteVersion;
    bool isDownloaded;
  };
  // Only a strictly greater remote version counts: 3 over 2 downloads, an equal 3 does not, and a
  // local 5 is not taken back to 3.
  const Case cases[] = {{2, 3, true}, {3, 3, false}, {5, 3, false}, {0, 0, false}};
  ServeList(ListOf({"Remote"}));
  ServeIcon("Remote", 4, 4);
  StartBackend();
  for (const Case& c : cases) {
    SCOPED_TRACE("local " + std::to_string(c.localVersion) + ", remote " +
                 std::to_string(c.remoteVersion));
    // The backend keeps running across the relaunch, and the fixture points the new engine at it
    // again.
    Relaunch();
    SeedCache(c.localVersion, ListOf({"Cached"}));
    // Written before Init, which starts the fetch that reads it.
    ServeRemoteVersion(c.remoteVersion);
    engine::Log::ClearCaptured();

    MoreGamesDownloader::Init();
    // Waiting for a new version would time out in the cases that download nothing, so this waits
    // for the fetch and for any download it started.
    ASSERT_TRUE(WaitForRefreshToSettle());

    EXPECT_EQ(DataNames(), std::vector<std::string>{c.isDownloaded ? "Remote" : "Cached"});
    EXPECT_EQ(LocalVersion(), c.isDownloaded ? c.remoteVersion : c.localVersion);
  }
}

TEST_F(MoreGamesDownloaderTest, RemoteVersionBeyond32BitsReadsAsTheInAppDefault) {
  ServeList(ListOf({"Remote"}));
  ServeIcon("Remote", 4, 4);
  StartBackend();
  // These are 2^32, -2^32 and 2^63-1, all outside the 32-bit range. Each reads as the default 0,
  // which is not above the local 2; clamping the positive ones to 2147483647 would have started a
  // download.
  for (const char* version : {"4294967296", "-4294967296", "9223372036854775807"}) {
    SCOPED_TRACE(version);
    Relaunch();
    SeedCache(2, ListOf({"Cached"}));
    // Written by hand because ServeRemoteVersion takes an int, which cannot hold these values.
    WriteText(backendFolder + "/cloud-config.json", std::string("{\"version\": ") + version + "}");

    MoreGamesDownloader::Init();
    ASSERT_TRUE(WaitForRefreshToSettle());
    EXPECT_EQ(DataNames(), std::vector<std::string>{"Cached"});
    EXPECT_EQ(LocalVersion(), 2);
  }
}

// The version is the only record of success. It stays at 2 after the failure, so the next Init
// finds 3 above 2 again and retries.
TEST_F(MoreGamesDownloaderTest, FailedDownloadKeepsTheVersionAndTheNextInitRetries) {
  SeedCache(2, ListOf({"Old"}));
  ServeRemoteVersion(3);
  StartBackend();

  // No list in the cloud store yet: asking its address fails.
  MoreGamesDownloader::Init();
  ASSERT_TRUE(WaitForRefreshToSettle());
  EXPECT_EQ(LocalVersion(), 2);
  EXPECT_EQ(DataNames(), std::vector<std::string>{"Old"});

  ServeList(ListOf({"New"}));
  ServeIcon("New", 4, 4);
  // Called again in the same process, without a relaunch, so Init must be able to start a new
  // refresh with the downloader that already exists.
  MoreGamesDownloader::Init();
  ASSERT_TRUE(StepUntil([] { return LocalVersion() == 3; }));
  EXPECT_EQ(DataNames(), std::vector<std::string>{"New"});
}

TEST_F(MoreGamesDownloaderTest, DamagedDownloadedListLeavesTheCachedListIntact) {
  const std::string cached = ListOf({"Old"});
  SeedCache(2, cached);
  ServeRemoteVersion(3);
  // The transfer itself succeeds with this text; only parsing reveals that it is cut off.
  ServeList("<plist version=\"1.0\"><dict><key>data</key>");
  StartBackend();

  MoreGamesDownloader::Init();
  ASSERT_TRUE(WaitForRefreshToSettle());

  // The message names the temporary file, which shows that the list is parsed before it can
  // replace the cached one.
  EXPECT_TRUE(engine::Log::CapturedContains("cannot read " + folder + "/MoreGames.plist.download"));
  EXPECT_EQ(LocalVersion(), 2);
  EXPECT_EQ(ReadText(folder + "/MoreGames.plist"), cached);
  EXPECT_EQ(DataNames(), std::vector<std::string>{"Old"});
  EXPECT_FALSE(fs::exists(folder + "/MoreGames.plist.download"));
}

// An empty list is well formed, so it replaces the one on disk and in memory. With no icon to
// finish, the version stays at 2, and the remote 3 still counts as newer at the next Init.
TEST_F(MoreGamesDownloaderTest, EmptyDownloadedListReplacesTheListButNeverStoresTheVersion) {
  SeedCache(2, ListOf({"Old"}));
  ServeRemoteVersion(3);
  ServeList(ListOf({}));
  StartBackend();

  MoreGamesDownloader::Init();
  ASSERT_TRUE(WaitForRefreshToSettle());
  EXPECT_TRUE(MoreGamesDownloader::Data().empty());
  EXPECT_EQ(ReadText(folder + "/MoreGames.plist"), ListOf({}));
  EXPECT_EQ(LocalVersion(), 2);

  // The next Init downloads again.
  ServeList(ListOf({"Back"}));
  ServeIcon("Back", 4, 4);
  MoreGamesDownloader::Init();
  ASSERT_TRUE(StepUntil([] { return LocalVersion() == 3; }));
  EXPECT_EQ(DataNames(), std::vector<std::string>{"Back"});
}

// Beta is in the list but has no icon on the backend. Its failed request still counts towards the
// end of the refresh, so 3 is stored, and the icon cached earlier is not touched.
TEST_F(MoreGamesDownloaderTest, MissingIconStillCountsAsFinishedAndKeepsTheCachedFile) {
  SeedCache(2, ListOf({"Alpha", "Beta"}));
  std::vector<uint8_t> cachedBeta = SolidPng(3, 3, {1, 2, 3, 255});
  WriteBytes(folder + "/MoreGames/Beta.png", cachedBeta);
  ServeRemoteVersion(3);
  ServeList(ListOf({"Alpha", "Beta"}));
  ServeIcon("Alpha", 4, 4);
  StartBackend();

  MoreGamesDownloader::Init();
  ASSERT_TRUE(StepUntil([] { return LocalVersion() == 3; }));
  EXPECT_EQ(ReadBytes(folder + "/MoreGames/Beta.png"), cachedBeta);
}

// An icon is downloaded beside the cached file and takes its place only after passing the checks.
// Three names cover an accepted icon, one that is no PNG and one that is too large.
TEST_F(MoreGamesDownloaderTest, DownloadedIconReplacesTheCachedOneOnlyOnceItDecodes) {
  SeedCache(2, ListOf({"Good", "Portal", "Huge"}));
  std::vector<uint8_t> cachedPortal = SolidPng(3, 3, {1, 2, 3, 255});
  std::vector<uint8_t> cachedHuge = SolidPng(5, 5, {4, 5, 6, 255});
  WriteBytes(folder + "/MoreGames/Portal.png", cachedPortal);
  WriteBytes(folder + "/MoreGames/Huge.png", cachedHuge);
  ServeRemoteVersion(3);
  ServeList(ListOf({"Good", "Portal", "Huge"}));
  std::vector<uint8_t> good = ServeIcon("Good", 6, 6);
  // A captive portal answers every address with its own page.
  WriteText(backendFolder + "/cloud/MoreGames/Portal.png", "<html><body>Sign in</body></html>");
  // A valid PNG that is refused for its size alone, 600 being above the limit of 512.
  ServeIcon("Huge", 600, 600);
  StartBackend();

  MoreGamesDownloader::Init();
  // The version is stored although two icons were refused: a refused icon is finished, not
  // retried.
  ASSERT_TRUE(StepUntil([] { return LocalVersion() == 3; }));
  EXPECT_EQ(ReadBytes(folder + "/MoreGames/Good.png"), good);
  EXPECT_EQ(ReadBytes(folder + "/MoreGames/Portal.png"), cachedPortal);
  EXPECT_EQ(ReadBytes(folder + "/MoreGames/Huge.png"), cachedHuge);
  EXPECT_TRUE(
      engine::Log::CapturedContains("the downloaded icon of \"Portal\" is not used: "
                                    "not a PNG file"));
  EXPECT_TRUE(
      engine::Log::CapturedContains("the downloaded icon of \"Huge\" is not used: "
                                    "the image of 600x600 is larger than 512x512"));
  // The temporary file has to disappear in all three cases, whether it was moved into place or
  // refused.
  for (const char* name : {"Good", "Portal", "Huge"}) {
    EXPECT_FALSE(fs::exists(folder + "/MoreGames/" + name + ".png.download")) << name;
  }
}

TEST_F(MoreGamesDownloaderTest, AppNamesThatAreNotPlainFileNamesGetNoIconPath) {
  struct Case {
    const char* name;
    bool isPlain;
  };
  // Dots within a name are fine, but the names "." and ".." stand for folders. Both kinds of slash
  // are refused on every platform, as is a line break.
  const Case cases[] = {{"Reef Runner", true}, {"a.b", true},          {"", false},
                        {".", false},          {"..", false},          {"../../prefs", false},
                        {"sub/name", false},   {"back\\slash", false}, {"line\nbreak", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(MoreGamesDownloader::IsPlainFileName(c.name), c.isPlain);
    // An empty path is how callers learn that a name has no icon file.
    EXPECT_EQ(MoreGamesDownloader::IconFilePath(c.name).empty(), !c.isPlain);
  }
  EXPECT_EQ(MoreGamesDownloader::IconFilePath("Reef Runner"),
            folder + "/MoreGames/Reef Runner.png");
}

TEST_F(MoreGamesDownloaderTest, DownloadedNamesCannotWriteOutsideTheIconFolder) {
  SeedCache(2, ListOf({"Old"}));
  ServeRemoteVersion(3);
  // Joined to the icon folder, the first name would resolve to escaped.png in the data folder,
  // which is the path checked below.
  ServeList(ListOf({"../escaped", "Fine"}));
  ServeIcon("Fine", 4, 4);
  // Served so that a request for this icon could succeed; its absence from the data folder is then
  // due to the name check and not to a missing file.
  WriteBytes(backendFolder + "/cloud/escaped.png", SolidPng(2, 2, {9, 9, 9, 255}));
  StartBackend();

  MoreGamesDownloader::Init();
  ASSERT_TRUE(StepUntil([] { return LocalVersion() == 3; }));
  EXPECT_FALSE(fs::exists(folder + "/escaped.png"));
  EXPECT_TRUE(fs::exists(folder + "/MoreGames/Fine.png"));
  // The name check concerns the icon only: the entry stays in the list, and the refresh still
  // completes.
  EXPECT_EQ(DataNames(), (std::vector<std::string>{"../escaped", "Fine"}));
}

TEST_F(MoreGamesDownloaderTest, OfflineNothingIsDownloadedAndTheFetchErrorIsLogged) {
  SeedCache(2, ListOf({"Old"}));
  // No backend address: the configuration fetch fails and the in-app default "0" decides.
  MoreGamesDownloader::Init();
  // Without a backend the wait ends through the logged fetch error, since no remote value will
  // arrive.
  ASSERT_TRUE(WaitForRefreshToSettle());
  EXPECT_TRUE(engine::Log::CapturedContains("Error in fetching error= "));
  EXPECT_EQ(DataNames(), std::vector<std::string>{"Old"});
  EXPECT_EQ(LocalVersion(), 2);
}

TEST_F(MoreGamesDownloaderTest, UnreachableNetworkReportsFalseAtOnce) {
  ServeList(ListOf({"Remote"}));
  StartBackend();
  MoreGamesDownloader::Init();
  // The backend is running and serves a list, so only the forced state can make the refresh fail.
  engine::Reachability::Force(engine::NetworkReachability::kNotReachable);
  int reports = 0;
  bool reported = true;
  MoreGamesDownloader::SharedInstance()->DownloadMoreGamesData([&](bool ok) {
    ++reports;
    reported = ok;
  });
  // No frame is stepped after the call, so the single report must come from within it.
  EXPECT_EQ(reports, 1);
  EXPECT_FALSE(reported);
}

TEST_F(MoreGamesDownloaderTest, SecondRefreshWhileOneRunsReportsFalseInsteadOfSharingTheCache) {
  ServeList(ListOf({"Remote"}));
  ServeIcon("Remote", 4, 4);
  StartBackend();
  MoreGamesDownloader::Init();
  MoreGamesDownloader* downloader = MoreGamesDownloader::SharedInstance();
  // Vectors record every report, so a callback that ran twice would be noticed.
  std::vector<bool> first;
  std::vector<bool> second;
  downloader->DownloadMoreGamesData([&](bool ok) { first.push_back(ok); });
  downloader->DownloadMoreGamesData([&](bool ok) { second.push_back(ok); });
  // The second call is turned away before any step, while the first one is still running and goes
  // on to succeed.
  EXPECT_EQ(second, std::vector<bool>{false});

  ASSERT_TRUE(StepUntil([&] { return !first.empty(); }));
  EXPECT_EQ(first, std::vector<bool>{true});
  EXPECT_FALSE(downloader->isDownloading());
  EXPECT_EQ(DataNames(), std::vector<std::string>{"Remote"});
}

TEST_F(MoreGamesDownloaderTest, FailedOrEmptyListRequestIsLoggedAndKeepsTheCachedList) {
  struct Case {
    const char* what;
    const char* path;
    const char* logLine;
  };
  const Case cases[] = {
      {"missing file", "/cloud/Absent.plist", "Error fetching more games data "},
      {"empty body", "/cloud/Empty.plist", "Looks like internet is down"},
      {"refused connection", nullptr, "Error fetching more games data "},
  };
  const std::string cached = ListOf({"Old"});
  SeedCache(2, cached);
  // The file exists but has no bytes, so the request succeeds with an empty body, which has a log
  // line of its own.
  WriteText(backendFolder + "/cloud/Empty.plist", "");
  StartBackend();
  MoreGamesDownloader::Init();
  MoreGamesDownloader* downloader = MoreGamesDownloader::SharedInstance();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Two cases expect the same log line, so the one from the first must not count for the last.
    engine::Log::ClearCaptured();
    // A port that was free a moment ago refuses the connection.
    std::string address = c.path != nullptr ? server->url() + c.path : "http://127.0.0.1:1/x";
    int reports = 0;
    bool reported = true;
    // DownloadData is a coroutine that goes on over later frames. Its callback refers to locals of
    // this loop pass, so the wait for its report has to come before they go out of scope.
    downloader->StartCoroutine("DownloadData", downloader->DownloadData(address, [&](bool ok) {
      ++reports;
      reported = ok;
    }));
    ASSERT_TRUE(StepUntil([&] { return reports > 0; }));
    EXPECT_EQ(reports, 1);
    EXPECT_FALSE(reported);
    EXPECT_TRUE(engine::Log::CapturedContains(c.logLine));
    EXPECT_EQ(ReadText(folder + "/MoreGames.plist"), cached);
  }
}

TEST_F(MoreGamesDownloaderTest, ComponentPlacedInASceneIsTheSharedOneAndSurvivesLoads) {
  // The component registers itself as the shared one when it is added, without a call to Init.
  LoadScene("First",
            [] { engine::GameObject::Create("Promo")->AddComponent<MoreGamesDownloader>(); });
  MoreGamesDownloader* placed = MoreGamesDownloader::SharedInstance();
  ASSERT_NE(placed, nullptr);
  EXPECT_TRUE(placed->gameObject()->isDontDestroyOnLoad());

  MoreGamesDownloader::Init();
  EXPECT_EQ(MoreGamesDownloader::SharedInstance(), placed);
  // Init neither created an object of its own nor renamed the placed one.
  EXPECT_EQ(engine::GameObject::Find("MoreGamesDownloader"), nullptr);

  engine::GameObject* second = engine::GameObject::Create("Second");
  second->AddComponent<MoreGamesDownloader>();
  // A second component gives up its whole game object at once; the step below lets the removal
  // take place.
  EXPECT_TRUE(second->isMarkedForDestroy());
  Step();
  EXPECT_EQ(MoreGamesDownloader::SharedInstance(), placed);

  LoadScene("Next", [] {});
  EXPECT_TRUE(placed->isAlive());
  EXPECT_EQ(MoreGamesDownloader::SharedInstance(), placed);
}

TEST_F(MoreGamesDownloaderTest, InitAdoptsAndRenamesAComponentThatIsNotShared) {
  engine::GameObject::Create("Promo")->AddComponent<MoreGamesDownloader>();
  // As if the shared one had been forgotten while this one stayed in the scene.
  MoreGamesDownloader::ResetState();

  MoreGamesDownloader::Init();
  MoreGamesDownloader* shared = MoreGamesDownloader::SharedInstance();
  ASSERT_NE(shared, nullptr);
  EXPECT_EQ(shared->gameObject()->name(), "MoreGamesDownloader");
  // The old name is gone, so the existing object was renamed and no second one stands beside it.
  EXPECT_EQ(engine::GameObject::Find("Promo"), nullptr);
}

}  // namespace
}  // namespace brine_test
