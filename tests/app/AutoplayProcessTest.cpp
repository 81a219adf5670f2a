#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "BrineProcess.h"
#include "app/ProgressReport.h"
#include "gamedata/Controller.h"
#include "platform/storage/PlayerPrefs.h"
#include "support/EngineFixture.h"

namespace {

namespace fs = std::filesystem;
using brine::Controller;
using brine_app_test::RunBrine;
using engine::PlayerPrefs;

// The game's executable playing the real gameplay scene headless, on a save made here.
class AutoplayProcessTest : public engine_test::EngineFixture {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "brine-autoplay-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    folder = pattern;
  }
  void TearDown() override {
    PlayerPrefs::Close();
    fs::remove_all(folder);
  }

  // A save past its first start with a small stamina, so a run ends within seconds, and meat
  // to spend in the menu.
  void WriteSave(int32_t stamina, int32_t meat = 0) {
    fs::remove_all(folder);
    PlayerPrefs::Open(folder.string());
    PlayerPrefs::SetString(Controller::firstRunKey, Controller::firstRunMarker);
    PlayerPrefs::SetInt(Controller::strengthKey, Controller::strengthStartingValue);
    PlayerPrefs::SetInt(Controller::speedKey, Controller::speedStartingValue);
    PlayerPrefs::SetInt(Controller::staminaKey, stamina);
    PlayerPrefs::SetInt(Controller::currencyKey, meat);
    for (const std::string& price :
         {Controller::strengthUpgradePrice, Controller::speedUpgradePrice,
          Controller::staminaUpgradePrice}) {
      PlayerPrefs::SetInt(price, Controller::upgradesStartingPrice);
    }
    PlayerPrefs::Close();
  }

  int32_t StoredKills() {
    PlayerPrefs::Open(folder.string());
    int32_t kills = 0;
    for (int32_t counter = 1; counter <= 9; ++counter) {
      kills += PlayerPrefs::GetInt(Controller::KillCounterKey(counter));
    }
    PlayerPrefs::Close();
    return kills;
  }

  static size_t Count(const std::string& text, const std::string& part) {
    size_t count = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) {
      ++count;
    }
    return count;
  }

  brine_app_test::ProcessResult Autoplay(const std::string& arguments) {
    return RunBrine("--headless --autoplay --data-dir " + folder.string() + " " + arguments);
  }

  fs::path folder;
};

TEST_F(AutoplayProcessTest, WildRunEndsByItselfWhenTheStaminaRunsOut) {
  WriteSave(4);
  const auto result = Autoplay("--mode wild --seed 5");
  ASSERT_EQ(result.exitCode, 0) << result.output;
  EXPECT_NE(result.output.find("run: wild, seed 5\n"), std::string::npos) << result.output;
  EXPECT_NE(result.output.find("end: stamina ran out, the orca died\n"), std::string::npos)
      << result.output;
  EXPECT_EQ(result.output.find("never started"), std::string::npos) << result.output;
  // The run was counted in the store the bot played on.
  PlayerPrefs::Open(folder.string());
  EXPECT_EQ(PlayerPrefs::GetInt(Controller::gamePlayCountKey), 1);
}

// Three runs through the menu, the second and third after shopping with the meat of the save:
// the same seed and save must give the same text, run for run.
TEST_F(AutoplayProcessTest, SameSeedGivesTheSameSummariesOverThreeRuns) {
  WriteSave(6, 250);
  const auto first = Autoplay("--mode battle 7 --seed 11 --runs 3");
  ASSERT_EQ(first.exitCode, 0) << first.output;
  WriteSave(6, 250);
  const auto second = Autoplay("--mode battle 7 --seed 11 --runs 3");
  EXPECT_EQ(second.output, first.output);
  EXPECT_EQ(Count(first.output, "bot: swam"), 3u) << first.output;
  EXPECT_NE(first.output.find("=== total: 3 runs"), std::string::npos) << first.output;
}

// From the splash through the menu's buttons, three times: every run is played to its end and
// stored, the menu is back after each, and the meat won buys an upgrade on a later visit.
TEST_F(AutoplayProcessTest, ThreeRunsFromTheSplashThroughTheMenuStoreKillsAndBuyUpgrades) {
  // The first-run stamina: enough for three sharks.
  WriteSave(Controller::staminaStartingValue);
  const auto result = Autoplay("--mode battle 7 --seed 5 --runs 3");
  ASSERT_EQ(result.exitCode, 0) << result.output;
  EXPECT_EQ(Count(result.output, "end: battle won\n"), 3u) << result.output;
  EXPECT_NE(result.output.find("=== run 3 of 3\n"), std::string::npos) << result.output;
  EXPECT_GE(StoredKills(), 9) << result.output;
  PlayerPrefs::Open(folder.string());
  EXPECT_EQ(PlayerPrefs::GetInt(Controller::gamePlayCountKey), 3) << "three runs were started";
  PlayerPrefs::Close();
  const brine::ProgressReport stored = brine::ProgressReport::ReadFolder(folder.string());
  const int32_t levels = stored.strength.level + stored.speed.level + stored.stamina.level;
  EXPECT_GT(levels, 3) << "no upgrade was bought\n" << result.output;
  // What the menu spent is what the runs won less what is left.
  EXPECT_LT(stored.meat, stored.totalMeat);
  // The first visit has nothing to spend; a later one buys.
  EXPECT_LT(Count(result.output, "menu: bought nothing"), 3u) << result.output;
}

// A seeded wild run: the bot swims out to the nearest family member it has not found, bumps
// into it and then calls it, and the store keeps it found.
TEST_F(AutoplayProcessTest, BotFindsAFamilyMemberInASeededWildRun) {
  WriteSave(60);
  const auto result = Autoplay("--mode wild --seed 5");
  ASSERT_EQ(result.exitCode, 0) << result.output;
  EXPECT_EQ(result.output.find("family found: none"), std::string::npos) << result.output;
  // Once found, the member is called whenever a creature comes near.
  EXPECT_EQ(result.output.find(" 0 family calls"), std::string::npos) << result.output;
  const brine::ProgressReport stored = brine::ProgressReport::ReadFolder(folder.string());
  int found = 0;
  for (bool isFound : stored.family) found += isFound ? 1 : 0;
  EXPECT_GE(found, 1) << result.output;
}

// A whole run of every game type in the game's own scene: it must end by itself and leave its
// kills in the store the bot played on, not only in the summary.
TEST_F(AutoplayProcessTest, EveryGameTypeEndsByItselfWithKillsCountedInTheStore) {
  const struct {
    const char* arguments;
    const char* ending;
  } cases[] = {{"--mode wild --seed 5", "end: stamina ran out, the orca died\n"},
               {"--mode battle 7 --seed 5", "end: battle won\n"},
               {"--mode adventure 1 --seed 5", "end: stamina ran out, the orca died\n"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.arguments);
    WriteSave(120);
    const auto result = Autoplay(c.arguments);
    ASSERT_EQ(result.exitCode, 0) << result.output;
    EXPECT_NE(result.output.find(c.ending), std::string::npos) << result.output;
    EXPECT_GT(StoredKills(), 0) << result.output;
  }
}

TEST_F(AutoplayProcessTest, RefusedRunsSayWhyAndExitWithAnError) {
  WriteSave(4);
  const struct {
    const char* arguments;
    int exitCode;
  } cases[] = {{"--mode adventure 5", 1}, {"--mode battle 12", 2}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.arguments);
    const auto result = Autoplay(c.arguments);
    EXPECT_EQ(result.exitCode, c.exitCode);
    EXPECT_TRUE(result.output.empty()) << result.output;
  }
}

// Starting straight into a run skips the splash; the older save must still be collected before
// the first Init writes its first-run values over everything it does not find.
TEST_F(AutoplayProcessTest, OlderSaveOfAPhoneIsTakenOverWhenARunStartsStraightAway) {
  const struct {
    const char* platform;
    const char* file;
    const char* text;
  } cases[] = {{"android", "shared_prefs/legacy.xml",
                "<?xml version='1.0' encoding='utf-8' standalone='yes' ?>\n<map>\n"
                "  <string name=\"St%3Bsadlwpadoasp\">i%24240</string>\n"
                "  <string name=\"Sqwedas\">i%2432</string>\n</map>\n"},
               {"iphone", "legacy_ios_prefs.txt", "St%3Bsadlwpadoasp~Sqwedas^i%24240~i%2432"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.platform);
    fs::remove_all(folder);
    fs::create_directories((folder / c.file).parent_path());
    std::ofstream(folder / c.file) << c.text;
    const auto result =
        Autoplay(std::string("--platform ") + c.platform + " --mode wild --seed 5 --seconds 2");
    ASSERT_EQ(result.exitCode, 0) << result.output;
    PlayerPrefs::Open(folder.string());
    EXPECT_EQ(PlayerPrefs::GetInt(Controller::staminaKey), 240);
    EXPECT_EQ(PlayerPrefs::GetInt(Controller::strengthKey), 32);
    // What the older save did not hold still got its first-run value.
    EXPECT_EQ(PlayerPrefs::GetInt(Controller::speedKey), Controller::speedStartingValue);
    PlayerPrefs::Close();
  }
}

// The store's notices reach the summary: a run that could not be saved says so and fails, and a
// damaged save that was set aside is named.
TEST_F(AutoplayProcessTest, StoreNoticesReachTheSummaryAndAnUnsavedRunFails) {
  // A read-only data folder, and one that cannot be created: the store can only keep the run in
  // memory.
  std::ofstream(folder / "a-file") << "x";
  fs::create_directories(folder / "read-only");
  const std::string arguments = "--headless --autoplay --mode wild --seed 5 --seconds 20 ";
  for (const brine_app_test::ProcessResult& result :
       {brine_app_test::RunInReadOnlyFolder(
            folder / "read-only", arguments + "--data-dir " + (folder / "read-only").string()),
        RunBrine(arguments + "--data-dir " + (folder / "a-file" / "save").string())}) {
    EXPECT_EQ(result.exitCode, 1) << result.output;
    EXPECT_NE(result.output.find("store warning: "), std::string::npos) << result.output;
    EXPECT_NE(result.output.find("memory only"), std::string::npos) << result.output;
    EXPECT_NE(result.output.find("added to the store but not saved\n"), std::string::npos)
        << result.output;
    EXPECT_NE(result.output.find("saved: no"), std::string::npos) << result.output;
  }
  // A damaged save: set aside, and the run is saved in a new one.
  {
    fs::remove_all(folder);
    fs::create_directories(folder);
    std::ofstream(folder / PlayerPrefs::kFileName) << std::string(4096, '\x5a');
    const auto result = Autoplay("--mode wild --seed 5 --seconds 2");
    EXPECT_EQ(result.exitCode, 0) << result.output;
    EXPECT_NE(result.output.find("store warning: the damaged save was set aside as"),
              std::string::npos)
        << result.output;
    EXPECT_EQ(result.output.find("saved: no"), std::string::npos) << result.output;
  }
}

}  // namespace
