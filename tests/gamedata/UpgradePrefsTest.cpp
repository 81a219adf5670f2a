// The older-save collection at launch on each platform path. The splash waits on the callback,
// so every path, a bad file included, must run it exactly once.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "gamedata/StoreFixture.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/legacy/IOSPrefsBridge.h"
#include "platform/legacy/SharedPrefsHelperLibController.h"

namespace brine {
namespace {

using engine::PlayerPrefs;
using engine::RuntimePlatform;

// The build supplies the directory as a macro, so the tests don't depend on the working directory.
const std::string kFixtures = std::string(BRINE_FIXTURES_DIR) + "/legacy/";

class UpgradePrefsTest : public StoreFixture {
 protected:
  // Counting the runs, instead of setting a flag, makes a callback that runs twice fail as clearly
  // as one that never runs.
  void Upgrade() {
    BrinePlayerPrefs::UpgradePrefs([this] { ++callbackRuns; });
  }
  // An output stream doesn't create directories, hence the call before it. Binary mode keeps the
  // bytes as given, the line end included.
  void WriteFile(const std::string& path, const std::string& text) {
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream(path, std::ios::binary) << text;
  }

  int callbackRuns = 0;
};

TEST_F(UpgradePrefsTest, DesktopRunsCallbackAtOnceOnPersistentObject) {
  Upgrade();
  EXPECT_EQ(callbackRuns, 1);
  EXPECT_TRUE(BrinePlayerPrefs::oldEntries.empty());
  ASSERT_NE(BrinePlayerPrefs::sharedInstance, nullptr);
  // The name is part of the contract, because the iOS answer is addressed to an object called
  // this.
  engine::GameObject* object = engine::GameObject::Find("BrinePlayerPrefs");
  ASSERT_NE(object, nullptr);
  EXPECT_EQ(object->GetComponent<BrinePlayerPrefs>(), BrinePlayerPrefs::sharedInstance);
  EXPECT_TRUE(object->isDontDestroyOnLoad());

  // A second call reuses the one instance.
  Upgrade();
  EXPECT_EQ(engine::GameObject::Find("BrinePlayerPrefs")->GetComponent<BrinePlayerPrefs>(),
            BrinePlayerPrefs::sharedInstance);
  EXPECT_EQ(callbackRuns, 2);
}

TEST_F(UpgradePrefsTest, DestroyingTheObjectForgetsTheInstance) {
  Upgrade();
  // The instance pointer is static and would outlive the object, so destruction has to clear it.
  // The step lets the engine finish the destruction before the check.
  engine::Object::Destroy(engine::GameObject::Find("BrinePlayerPrefs"));
  Step();
  EXPECT_EQ(BrinePlayerPrefs::sharedInstance, nullptr);
}

TEST_F(UpgradePrefsTest, AndroidReadsOlderPreferenceFileAndMigratesFromIt) {
  engine::Application::SetPlatform(RuntimePlatform::kAndroid);
  std::filesystem::create_directories(folder + "/shared_prefs");
  // No path is handed over in this test: the file has to be found at this place under the
  // persistent data folder.
  std::filesystem::copy_file(kFixtures + "all_kinds.xml", folder + "/shared_prefs/legacy.xml");
  Upgrade();
  EXPECT_EQ(callbackRuns, 1);
  EXPECT_EQ(BrinePlayerPrefs::oldEntries.size(), 7u);
  // The value must come back from the getter and also be in the store itself afterwards, so that
  // it no longer depends on the older file.
  EXPECT_EQ(Controller::GetStamina(), 240);
  EXPECT_EQ(PlayerPrefs::GetInt("St;sadlwpadoasp"), 240);
}

TEST_F(UpgradePrefsTest, AndroidBadOrMissingFileStillRunsCallbackWithNoEntries) {
  engine::Application::SetPlatform(RuntimePlatform::kAndroid);
  // GetStrength reads this key, so the 44 shows at the end of each case whether a failed read
  // damaged the store.
  PlayerPrefs::SetInt("Sqwedas", 44);
  struct Case {
    const char* name;
    std::string path;
    bool logged;
  };
  // A file that exists but can't be used is logged. A missing one is not, since having no older
  // save is an ordinary start.
  const Case cases[] = {
      {"malformed", kFixtures + "malformed.xml", true},
      {"wrong root", kFixtures + "wrong_root.xml", true},
      {"missing", folder + "/nothing-here.xml", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The log is shared by the cases, so without this the message of a malformed file would still
    // be found in the missing one.
    engine::Log::ClearCaptured();
    // A planted entry proves that a failed read empties the list; starting from an empty list
    // would prove nothing.
    BrinePlayerPrefs::oldEntries = {{"stale", "x$1"}};
    engine::SharedPrefsHelperLibController::SetPreferencesFilePath(c.path);
    callbackRuns = 0;
    Upgrade();
    EXPECT_EQ(callbackRuns, 1);
    EXPECT_TRUE(BrinePlayerPrefs::oldEntries.empty());
    EXPECT_EQ(engine::Log::CapturedContains("not read"), c.logged);
    // What was stored stays intact.
    EXPECT_EQ(Controller::GetStrength(), 44);
  }
}

TEST_F(UpgradePrefsTest, IosDeliveryArrivesAsMessageOnTheNamedObject) {
  engine::Application::SetPlatform(RuntimePlatform::kIPhone);
  // Keys come first, parted by "~", then "^", then the values in the same order. "%24" is a
  // percent-encoded "$", so "s%2474" is "s$74" and gives 74 for the first key, and the second gets
  // 900. The line end must not spoil the last value.
  WriteFile(folder + "/legacy_ios_prefs.txt", "Sqwedas~Mlksdlasksalklk^s%2474~s%24900\n");
  Upgrade();
  EXPECT_EQ(callbackRuns, 1);
  EXPECT_EQ(Controller::GetStrength(), 74);
  EXPECT_EQ(Controller::GetCurrency(), 900);

  // A later answer of the iOS side, addressed by object and message name, replaces the entries.
  engine::GameObject::Find("BrinePlayerPrefs")
      ->SendMessage("FetchediOSPrefs", std::string("Spdddasdsadas^s%2431"));
  // The callback given to Upgrade is still held after its first run, so a later delivery runs it
  // again.
  EXPECT_EQ(callbackRuns, 2);
  EXPECT_EQ(Controller::GetSpeed(), 31);
  // One entry, not three: the new delivery replaces the two earlier ones.
  EXPECT_EQ(BrinePlayerPrefs::oldEntries.size(), 1u);
}

TEST_F(UpgradePrefsTest, IosWithoutOlderSaveOrWithBadDeliveryStillRunsCallback) {
  engine::Application::SetPlatform(RuntimePlatform::kIPhone);
  Upgrade();
  EXPECT_EQ(callbackRuns, 1);
  EXPECT_TRUE(BrinePlayerPrefs::oldEntries.empty());

  // With no "^" the text can't be split into keys and values, so it must count as an empty
  // delivery and still release the caller.
  WriteFile(folder + "/legacy_ios_prefs.txt", "no separator here");
  callbackRuns = 0;
  Upgrade();
  EXPECT_EQ(callbackRuns, 1);
  EXPECT_TRUE(BrinePlayerPrefs::oldEntries.empty());
}

}  // namespace
}  // namespace brine
