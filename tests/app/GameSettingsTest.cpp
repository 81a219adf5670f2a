/*
 * Checks how the player's settings file is read, written and put to use. Text goes through
 * GameSettings::Load or FromText, where bad values turn into defaults and a warning, and the
 * result is handed on as window options, run options and mixer volumes. The other direction is
 * covered by Save, which writes a whole file, and StoreVolumes, which changes only the two volumes
 * and is also what the menu's settings page calls. The fixture gives each test a new folder and an
 * empty captured log, because several tests count the warnings.
 */
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "app/GameSettings.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/Application.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/SceneManager.h"
#include "platform/ui/Button.h"
#include "platform/ui/UISystem.h"
#include "scenes/GameScenes.h"
#include "scenes/MenuSceneBuilder.h"

namespace brine {
namespace {

namespace fs = std::filesystem;

// Holds a temporary folder for one test and silences the log's echo while it runs. The captured
// log is shared by the whole process, hence the clearing in SetUp.
class GameSettingsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "brine-settings-XXXXXX").string();
    // A failed ASSERT here keeps the test body from running, so no test goes on without its
    // folder.
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    folder = pattern;
    engine::Log::SetEchoToStderr(false);
    engine::Log::ClearCaptured();
  }
  void TearDown() override {
    // The echo is a process-wide switch, so it has to be turned on again for the tests that
    // follow.
    engine::Log::SetEchoToStderr(true);
    fs::remove_all(folder);
  }
  // An ofstream makes no folders, so nested must exist before this is called.
  void WriteFile(const std::string& text) { std::ofstream(Path()) << text; }
  // SetUp does not make nested, so Save and StoreVolumes must create the missing folder
  // themselves.
  std::string Path() const { return (folder / "nested" / "settings.ini").string(); }

  fs::path folder;
};

TEST_F(GameSettingsTest, SavedSettingsReadBackTheSameAndNothingIsLeftBeside) {
  GameSettings changed;
  changed.isFullscreen = true;
  changed.windowWidth = 1920;
  changed.windowHeight = 1080;
  // Zero is a valid volume and has to come back as 0, not as the default of 80.
  changed.musicVolume = 0;
  changed.effectsVolume = 35;
  changed.isVsync = false;
  changed.frameCap = 144;
  std::string error;
  ASSERT_TRUE(changed.Save(Path(), &error)) << error;
  bool exists = false;
  EXPECT_EQ(GameSettings::Load(Path(), &exists), changed);
  EXPECT_TRUE(exists);
  EXPECT_TRUE(engine::Log::Captured().empty());
  // Saving again replaces the file whole; no temporary file stays behind.
  ASSERT_TRUE(GameSettings{}.Save(Path(), &error)) << error;
  EXPECT_EQ(GameSettings::Load(Path()), GameSettings{});
  int files = 0;
  for (const auto& entry : fs::directory_iterator(folder / "nested")) {
    ++files;
    EXPECT_EQ(entry.path().filename(), "settings.ini");
  }
  EXPECT_EQ(files, 1);
}

TEST_F(GameSettingsTest, AMissingFileGivesTheDefaultsQuietly) {
  // Starts as true so that the false below can only have come from Load.
  bool exists = true;
  EXPECT_EQ(GameSettings::Load(Path(), &exists), GameSettings{});
  EXPECT_FALSE(exists);
  EXPECT_TRUE(engine::Log::Captured().empty());
}

// Each bad value falls back to its own default while the good ones around it are kept, and all
// the problems of a file share one warning line. The file stays as the player wrote it.
TEST_F(GameSettingsTest, BadValuesFallBackToDefaultsWithOneWarningLine) {
  const GameSettings defaults;
  const struct {
    const char* line;
    const char* named;
  } cases[] = {
      {"fullscreen = maybe", "fullscreen"},
      {"window_width = 12", "window_width"},
      {"window_width = 1280px", "window_width"},
      {"window_height = 99999", "window_height"},
      {"music_volume = -5", "music_volume"},
      {"effects_volume = 101", "effects_volume"},
      {"effects_volume = ", "effects_volume"},
      {"vsync = 2", "vsync"},
      {"frame_cap = 5", "frame_cap"},
      {"frame_cap = 60.5", "frame_cap"},
      {"colour = blue", "unknown key 'colour'"},
      {"just some words", "not a key = value line"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    // Without this the warnings of earlier rows would add up and the count of one would fail.
    engine::Log::ClearCaptured();
    fs::create_directories(folder / "nested");
    // The bad line stands between good ones. The comment line and the uneven spaces around
    // fullscreen=on must not count as problems.
    const std::string text =
        std::string("# mine\nmusic_volume = 42\n") + c.line + "\n  fullscreen=on  \n";
    WriteFile(text);
    GameSettings read = GameSettings::Load(Path());
    // A bad music_volume line comes after the good 42 and still wins: the result is the default
    // 80, not the earlier value. In the other rows 42 stays.
    EXPECT_EQ(read.musicVolume, std::string(c.line).rfind("music_volume", 0) == 0 ? 80 : 42);
    EXPECT_TRUE(read.isFullscreen);
    EXPECT_EQ(read.windowWidth, defaults.windowWidth);
    EXPECT_EQ(read.windowHeight, defaults.windowHeight);
    EXPECT_EQ(read.effectsVolume, defaults.effectsVolume);
    EXPECT_EQ(read.isVsync, defaults.isVsync);
    EXPECT_EQ(read.frameCap, defaults.frameCap);
    ASSERT_EQ(engine::Log::Captured().size(), 1u);
    EXPECT_NE(engine::Log::Captured()[0].find(c.named), std::string::npos)
        << engine::Log::Captured()[0];
    // Reads the file back to show that Load did not rewrite it.
    std::ifstream in(Path());
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), text);
  }
}

TEST_F(GameSettingsTest, SeveralProblemsStillMakeOneLine) {
  fs::create_directories(folder / "nested");
  // Two bad values and a good one: the single warning must name the first two keys and leave out
  // window_width.
  WriteFile("vsync = sometimes\nframe_cap = fast\nwindow_width = 2560\n");
  GameSettings read = GameSettings::Load(Path());
  EXPECT_EQ(read.windowWidth, 2560);
  EXPECT_TRUE(read.isVsync);
  ASSERT_EQ(engine::Log::Captured().size(), 1u);
  const std::string& line = engine::Log::Captured()[0];
  EXPECT_NE(line.find("vsync"), std::string::npos) << line;
  EXPECT_NE(line.find("frame_cap"), std::string::npos) << line;
  EXPECT_EQ(line.find("window_width"), std::string::npos) << line;
}

// What was read must reach the window and the mixer as it was written.
TEST_F(GameSettingsTest, SettingsReachTheWindowOptionsAndTheMasterVolumes) {
  std::string problems;
  // FromText needs no file and hands its complaints back in problems, which stays empty when the
  // text is good.
  const GameSettings read = GameSettings::FromText(
      "fullscreen = yes\nwindow_width = 800\nwindow_height = 600\nvsync = off\n"
      "music_volume = 25\neffects_volume = 0\nframe_cap = 30\n",
      &problems);
  ASSERT_EQ(problems, "");
  const engine::WindowOptions window = read.ToWindowOptions();
  EXPECT_TRUE(window.isFullscreen);
  EXPECT_EQ(window.width, 800);
  EXPECT_EQ(window.height, 600);
  EXPECT_FALSE(window.isVsync);
  // The frame cap travels with the run options, apart from the window options.
  EXPECT_EQ(read.ToRunOptions().frameCap, 30);
  engine::Engine engine;
  auto& audio = engine.GetSystem<engine::AudioSystem>();
  read.ApplyVolumes(audio);
  // The file holds percentages while the mixer takes fractions, so 25 becomes 0.25.
  EXPECT_FLOAT_EQ(audio.masterVolume(engine::AudioBus::kMusic), 0.25f);
  EXPECT_FLOAT_EQ(audio.masterVolume(engine::AudioBus::kEffects), 0.0f);
}

// The menu's volume page writes the player's file: the volumes change and everything else the
// file held stays, and the next start applies what was stored.
TEST_F(GameSettingsTest, VolumesSetInTheMenuAreStoredAndAppliedAtTheNextStart) {
  GameSettings before;
  before.windowWidth = 1600;
  // Vsync is on by default, so finding it off at the end proves that the menu kept the file's
  // other settings.
  before.isVsync = false;
  std::string error;
  ASSERT_TRUE(before.Save(Path(), &error)) << error;
  {
    // This engine lives only inside the block. It is gone before the file is read again and before
    // the second engine, which plays the next start, is made.
    engine::Engine engine;
    // The menu reads and writes a save; it must be this test's, never the player's.
    engine::Application::SetPersistentDataPath((folder / "data").string());
    const std::string path = Path();
    // The scenes are given a function for storing volumes, so the menu writes to this test's path.
    // The lambda keeps its own copy of the path.
    RegisterScenes([path](int music, int effects, std::string* error) {
      return GameSettings::StoreVolumes(path, music, effects, error);
    });
    ASSERT_TRUE(engine.LoadSceneNow(MenuSceneBuilder::kSceneName));
    engine.Step(1);
    before.ApplyVolumes(engine.GetSystem<engine::AudioSystem>());
    engine::GameObject* open = engine::GameObject::Find("UI/MainMenu/SettingsButton");
    ASSERT_NE(open, nullptr);
    // The tap goes through the UI system, so it also proves that the button is bound to opening
    // the page.
    ASSERT_TRUE(engine::UISystem::Get().Tap(open->GetComponent<engine::Button>()));
    engine::GameObject* page = engine::GameObject::Find("UI/SettingsMenu");
    ASSERT_NE(page, nullptr);
    ASSERT_TRUE(page->activeSelf());
    auto* panel = page->GetComponent<SettingsPanel>();
    // Two steps take the music from 80 to 60, so one step is 10. The test makes no save call of
    // its own after these.
    panel->MusicDown();
    panel->MusicDown();
    panel->EffectsDown();
  }
  bool exists = false;
  const GameSettings after = GameSettings::Load(Path(), &exists);
  ASSERT_TRUE(exists);
  EXPECT_EQ(after.musicVolume, 60);
  EXPECT_EQ(after.effectsVolume, 90);
  EXPECT_EQ(after.windowWidth, 1600);
  EXPECT_FALSE(after.isVsync);
  engine::Engine next;
  after.ApplyVolumes(next.GetSystem<engine::AudioSystem>());
  EXPECT_FLOAT_EQ(next.GetSystem<engine::AudioSystem>().masterVolume(engine::AudioBus::kMusic),
                  0.6f);
}

TEST_F(GameSettingsTest, StoringVolumesMakesTheFileAndClampsButNeverReplacesWhatIsNoFile) {
  std::string error;
  // Neither the file nor its folder exists yet, and 140 lies above the range, so it is stored as
  // 100.
  ASSERT_TRUE(GameSettings::StoreVolumes(Path(), 30, 140, &error)) << error;
  GameSettings made;
  made.musicVolume = 30;
  made.effectsVolume = 100;
  EXPECT_EQ(GameSettings::Load(Path()), made);
  // The player's own lines stay, even those the game cannot use; only the volumes change.
  const std::string written =
      "# mine\nvsync = maybe\nmusic_volume = 5\ncolour = teal\neffects_volume=7\n";
  // The temporary stream closes at the end of this statement, so the text is on disk before
  // StoreVolumes reads it.
  std::ofstream(Path()) << written;
  ASSERT_TRUE(GameSettings::StoreVolumes(Path(), 40, 0, &error)) << error;
  std::ifstream read(Path());
  // The extra parentheses keep this from being parsed as a function declaration.
  const std::string text((std::istreambuf_iterator<char>(read)), std::istreambuf_iterator<char>());
  // Volume lines are rewritten where they stand and in the usual spacing: effects_volume=7 becomes
  // effects_volume = 0, while the unusable vsync and colour lines keep their text and place.
  EXPECT_EQ(text, "# mine\nvsync = maybe\nmusic_volume = 40\ncolour = teal\neffects_volume = 0\n");
  // A folder where the file should be is not a settings file to replace: false, with a reason.
  const std::string blocked = (folder / "blocked.ini").string();
  fs::create_directories(fs::path(blocked) / "inside");
  // Emptied so that the check below cannot pass on text from an earlier call.
  error.clear();
  EXPECT_FALSE(GameSettings::StoreVolumes(blocked, 50, 50, &error));
  EXPECT_NE(error.find("blocked.ini"), std::string::npos) << error;
  // The refused call must also leave the folder and its contents in place.
  EXPECT_TRUE(fs::is_directory(fs::path(blocked) / "inside"));
}

}  // namespace
}  // namespace brine
