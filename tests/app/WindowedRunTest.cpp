#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "BrineProcess.h"

namespace {

namespace fs = std::filesystem;
using brine_app_test::RunBrine;

// Guards the windowed path of the executable: the gameplay scene drawn through the GL renderer
// into a real frame, on SDL's offscreen driver so no display is needed.
TEST(WindowedRunTest, ScreenshotOfTheGameplaySceneIsWrittenAsPng) {
  std::string pattern = (fs::temp_directory_path() / "brine-windowed-XXXXXX").string();
  ASSERT_NE(mkdtemp(pattern.data()), nullptr);
  const fs::path folder = pattern;
  const fs::path shot = folder / "shot.png";

  // The child inherits these, so the run needs neither a display nor a sound card.
  setenv("SDL_VIDEODRIVER", "offscreen", 1);
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  // Under the sanitizers: the GPU driver leaks at exit from a library unloaded before the report.
  setenv("LSAN_OPTIONS", "detect_leaks=0", 1);
  // The player's settings file goes to the test's folder, not the real config folder.
  setenv("XDG_CONFIG_HOME", (folder / "config").c_str(), 1);
  const auto result = RunBrine("--data-dir " + (folder / "data").string() + " --screenshot " +
                               shot.string() + " --seconds 1.5");
  ASSERT_EQ(result.exitCode, 0) << result.output;
  ASSERT_TRUE(fs::exists(shot));
  std::ifstream in(shot, std::ios::binary);
  std::string signature(8, '\0');
  in.read(signature.data(), 8);
  EXPECT_EQ(signature, std::string("\x89PNG\r\n\x1a\n", 8));
  EXPECT_GT(fs::file_size(shot), 10000u) << "a frame of the scene is more than a blank image";
  unsetenv("XDG_CONFIG_HOME");
  fs::remove_all(folder);
}

// A run started in a window with --mode skips the splash scene; the older save of a phone must
// still be taken over before the run's first Init.
TEST(WindowedRunTest, ModeStartOnAPhoneTakesOverTheOlderSave) {
  std::string pattern = (fs::temp_directory_path() / "brine-windowed-XXXXXX").string();
  ASSERT_NE(mkdtemp(pattern.data()), nullptr);
  const fs::path folder = pattern;
  fs::create_directories(folder / "shared_prefs");
  std::ofstream(folder / "shared_prefs" / "legacy.xml")
      << "<?xml version='1.0' encoding='utf-8' standalone='yes' ?>\n"
         "<map><string name=\"St%3Bsadlwpadoasp\">i%24240</string></map>\n";
  setenv("SDL_VIDEODRIVER", "offscreen", 1);
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  setenv("LSAN_OPTIONS", "detect_leaks=0", 1);
  const auto result = RunBrine("--platform android --mode wild --seconds 1 --screenshot " +
                               (folder / "shot.png").string() + " --data-dir " + folder.string());
  ASSERT_EQ(result.exitCode, 0) << result.output;
  const auto progress = RunBrine("--print-progress --data-dir " + folder.string());
  EXPECT_NE(progress.output.find("stamina 240 "), std::string::npos) << progress.output;
  fs::remove_all(folder);
}

// The bot's run drawn for a picture plays the same run as headless (its summary is printed)
// and saves its last frame.
TEST(WindowedRunTest, AutoplayWithAScreenshotPlaysTheRunAndSavesItsLastFrame) {
  std::string pattern = (fs::temp_directory_path() / "brine-windowed-XXXXXX").string();
  ASSERT_NE(mkdtemp(pattern.data()), nullptr);
  const fs::path folder = pattern;
  const fs::path shot = folder / "bot.png";
  setenv("SDL_VIDEODRIVER", "offscreen", 1);
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  setenv("LSAN_OPTIONS", "detect_leaks=0", 1);
  const auto result = RunBrine("--autoplay --mode wild --seed 3 --seconds 3 --screenshot " +
                               shot.string() + " --data-dir " + (folder / "data").string());
  ASSERT_EQ(result.exitCode, 0) << result.output;
  EXPECT_NE(result.output.find("run: wild, seed 3"), std::string::npos) << result.output;
  ASSERT_TRUE(fs::exists(shot));
  EXPECT_GT(fs::file_size(shot), 10000u);
  fs::remove_all(folder);
}

// A screenshot asked of a headless run, which draws nothing, is refused up front rather than
// skipped with success.
TEST(WindowedRunTest, ScreenshotOfAHeadlessRunIsRefusedWithAFailingExit) {
  std::string pattern = (fs::temp_directory_path() / "brine-noshot-XXXXXX").string();
  ASSERT_NE(mkdtemp(pattern.data()), nullptr);
  const fs::path folder = pattern;
  const fs::path shot = folder / "shot.png";
  for (const char* mode : {"--headless --autoplay --mode battle 7 --seconds 2", "--headless --seconds 1"}) {
    SCOPED_TRACE(mode);
    const auto result = RunBrine(std::string(mode) + " --data-dir " + (folder / "data").string() +
                                 " --screenshot " + shot.string());
    EXPECT_NE(result.exitCode, 0);
    EXPECT_FALSE(fs::exists(shot));
  }
  fs::remove_all(folder);
}

}  // namespace
