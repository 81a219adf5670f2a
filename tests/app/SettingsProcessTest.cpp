#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/wait.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace {

namespace fs = std::filesystem;

struct Outcome {
  int exitCode = -1;
  std::string errors;
};

// Standard error of `brine arguments`, standard output dropped.
Outcome RunForErrors(const std::string& arguments) {
  Outcome outcome;
  const std::string command = std::string(BRINE_EXECUTABLE) + " " + arguments + " 2>&1 >/dev/null";
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) return outcome;
  std::array<char, 512> buffer{};
  while (fgets(buffer.data(), buffer.size(), pipe) != nullptr) outcome.errors.append(buffer.data());
  const int status = pclose(pipe);
  outcome.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return outcome;
}

std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Width and height from a PNG's header chunk.
std::pair<int, int> PngSize(const fs::path& path) {
  const std::string bytes = ReadFile(path);
  if (bytes.size() < 24) return {0, 0};
  auto word = [&bytes](std::size_t at) {
    int value = 0;
    for (std::size_t i = at; i < at + 4; ++i)
      value = value * 256 + static_cast<unsigned char>(bytes[i]);
    return value;
  };
  return {word(16), word(20)};
}

// The windowed game as a player starts it, on SDL's offscreen driver, with its own config and
// data folders.
class SettingsProcessTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "brine-settings-run-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    folder = pattern;
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    setenv("LSAN_OPTIONS", "detect_leaks=0", 1);
    setenv("XDG_CONFIG_HOME", (folder / "config").c_str(), 1);
  }
  void TearDown() override {
    unsetenv("XDG_CONFIG_HOME");
    fs::remove_all(folder);
  }

  Outcome Play() {
    return RunForErrors("--data-dir " + (folder / "data").string() + " --screenshot " +
                        (folder / "shot.png").string() + " --seconds 0.5");
  }
  fs::path SettingsFile() const { return folder / "config" / "brine" / "settings.ini"; }

  fs::path folder;
};

// A first start offline on a machine without vsync is a normal start: nothing on the terminal,
// and a settings file with the defaults to edit afterwards.
TEST_F(SettingsProcessTest, AFirstStartIsQuietAndLeavesTheDefaultSettingsToEdit) {
  const Outcome outcome = Play();
  ASSERT_EQ(outcome.exitCode, 0) << outcome.errors;
  EXPECT_EQ(outcome.errors, "");
  const std::string written = ReadFile(SettingsFile());
  EXPECT_NE(written.find("window_width = 1280\n"), std::string::npos) << written;
  EXPECT_NE(written.find("music_volume = 80\n"), std::string::npos) << written;
  EXPECT_EQ(PngSize(folder / "shot.png"), std::make_pair(1280, 720));
}

TEST_F(SettingsProcessTest, TheWindowTakesItsSizeFromTheFileAndBadValuesWarnOnce) {
  fs::create_directories(SettingsFile().parent_path());
  const std::string text =
      "window_width = 640\nwindow_height = 360\nmusic_volume = loud\nvsync = 7\n";
  std::ofstream(SettingsFile()) << text;
  const Outcome outcome = Play();
  ASSERT_EQ(outcome.exitCode, 0) << outcome.errors;
  EXPECT_EQ(PngSize(folder / "shot.png"), std::make_pair(640, 360));
  // One line, naming both bad values; the file is left as the player wrote it.
  EXPECT_EQ(std::count(outcome.errors.begin(), outcome.errors.end(), '\n'), 1) << outcome.errors;
  EXPECT_EQ(outcome.errors.rfind("warning: settings: ", 0), 0u) << outcome.errors;
  EXPECT_NE(outcome.errors.find("music_volume"), std::string::npos) << outcome.errors;
  EXPECT_NE(outcome.errors.find("vsync"), std::string::npos) << outcome.errors;
  EXPECT_EQ(ReadFile(SettingsFile()), text);
}

// Only the window reads the player's settings: headless runs (bots, tests) leave no trace there.
TEST_F(SettingsProcessTest, HeadlessRunsNeitherReadNorWriteTheSettings) {
  const Outcome outcome =
      RunForErrors("--headless --seconds 0.1 --data-dir " + (folder / "data").string());
  ASSERT_EQ(outcome.exitCode, 0) << outcome.errors;
  EXPECT_FALSE(fs::exists(folder / "config"));
}

// Offline is a normal way to play: the menu's failed fetches stay off the terminal unless the
// player asks for the debug lines, and then they come without an "error" in front.
TEST(QuietByDefaultTest, TheOfflineMenuPrintsNothingUnlessDebugLinesAreAskedFor) {
  std::string pattern = (fs::temp_directory_path() / "brine-quiet-XXXXXX").string();
  ASSERT_NE(mkdtemp(pattern.data()), nullptr);
  const std::string data = " --headless --seconds 1 --data-dir " + pattern;
  const Outcome quiet = RunForErrors(data);
  EXPECT_EQ(quiet.exitCode, 0);
  EXPECT_EQ(quiet.errors, "");
  const Outcome chatty = RunForErrors(data + " --log-level debug");
  EXPECT_EQ(chatty.exitCode, 0);
  EXPECT_NE(chatty.errors.find("Error in fetching error= offline"), std::string::npos)
      << chatty.errors;
  EXPECT_EQ(chatty.errors.find("error: "), std::string::npos) << chatty.errors;
  fs::remove_all(pattern);
}

}  // namespace
