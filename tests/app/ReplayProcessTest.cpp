// `brine --record` and `brine --replay` as a player and the CI use them: a session recorded by
// the bots or in a window plays back headless to the same hashes, the kept fixtures still play
// as they were recorded, a changed session is caught at its first differing frame, and files that
// cannot be trusted are refused without touching any save.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "BrineProcess.h"
#include "platform/replay/ReplayCodec.h"
#include "platform/replay/ReplayFile.h"

namespace {

namespace fs = std::filesystem;
using brine_app_test::RunBrine;
using brine_app_test::RunCommand;
using engine::ReplayCodec;

constexpr const char* kReRecord =
    "\nIf a change of the game's rules is meant to change how this recorded session plays, "
    "record the fixtures anew with scripts/record-fixtures (after rebasing on main) and commit "
    "them with the change; otherwise the change broke determinism or the rules by accident.";

// Standard output and standard error of `brine arguments`, together.
brine_app_test::ProcessResult RunBrineWithErrors(const std::string& arguments) {
  return RunCommand("{ " + std::string(BRINE_EXECUTABLE) + " " + arguments + " 2>&1; }");
}

std::string ReadAll(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Every file under folder with its bytes, subfolders included.
std::map<std::string, std::string> TreeBytes(const fs::path& folder) {
  std::map<std::string, std::string> files;
  for (const auto& entry : fs::recursive_directory_iterator(folder)) {
    if (entry.is_regular_file()) files[entry.path().string()] = ReadAll(entry.path());
  }
  return files;
}

void WriteAll(const fs::path& path, const std::string& text) {
  std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
}

// The hash after "recorded: N frames, final state hash " or "final state hash ".
std::string HashAfter(const std::string& output, const std::string& marker) {
  const size_t at = output.find(marker);
  return at == std::string::npos ? "" : output.substr(at + marker.size(), 16);
}

class ReplayProcessTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "brine-replay-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    folder = pattern;
  }
  void TearDown() override { fs::remove_all(folder); }

  // Records with the given options, replays headless and expects the same final hash.
  void ExpectReplayMatches(const std::string& recordOptions) {
    const fs::path file = folder / "session.rec";
    const auto recorded = RunBrine(recordOptions + " --data-dir " + (folder / "data").string() +
                                   " --record " + file.string());
    ASSERT_EQ(recorded.exitCode, 0) << recorded.output;
    const std::string hash = HashAfter(recorded.output, "final state hash ");
    ASSERT_EQ(hash.size(), 16u) << recorded.output;
    // With its errors: a refused replay says why only there.
    const auto replayed = RunBrineWithErrors("--replay " + file.string() + " --headless");
    EXPECT_EQ(replayed.exitCode, 0) << replayed.output;
    EXPECT_EQ(HashAfter(replayed.output, "final state hash "), hash) << replayed.output;
    EXPECT_NE(replayed.output.find("final state hash " + hash + ", recorded " + hash),
              std::string::npos)
        << replayed.output;
  }

  fs::path folder;
};

TEST_F(ReplayProcessTest, ABotSessionThroughTheMenuReplaysWithoutTheBot) {
  ExpectReplayMatches("--headless --autoplay --seed 3 --mode battle 7 --seconds 6");
}

TEST_F(ReplayProcessTest, AWindowedSessionRecordedOffscreenReplaysHeadless) {
  setenv("SDL_VIDEODRIVER", "offscreen", 1);
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  setenv("LSAN_OPTIONS", "detect_leaks=0", 1);
  ExpectReplayMatches("--mode battle 7 --seed 4 --seconds 3");
  const std::string text = ReadAll(folder / "session.rec");
  EXPECT_NE(text.find("\nframes variable "), std::string::npos) << "real frame times recorded";
  EXPECT_EQ(text.find("\nwindow 0 0 "), std::string::npos) << "the window's size recorded";
}

TEST_F(ReplayProcessTest, EveryFixtureReplaysAsRecordedAndLeavesTheDataFolderAlone) {
  const fs::path fixtures = fs::path(BRINE_FIXTURES_DIR) / "replays";
  const fs::path data = folder / "data";
  fs::create_directories(data);
  int count = 0;
  for (const auto& entry : fs::directory_iterator(fixtures)) {
    if (entry.path().extension() != ".rec") continue;
    SCOPED_TRACE(entry.path().filename().string());
    ++count;
    const auto replayed =
        RunBrine("--replay " + entry.path().string() + " --headless --data-dir " + data.string());
    EXPECT_EQ(replayed.exitCode, 0) << replayed.output << kReRecord;
    EXPECT_NE(replayed.output.find("replay: matches the recording"), std::string::npos)
        << replayed.output << kReRecord;
  }
  EXPECT_EQ(count, 3) << "the wild run, the won battle and the menu session";
  EXPECT_TRUE(fs::is_empty(data)) << "a replay plays in a temporary folder of its own";
}

// The menu fixture is an online session: the remote configuration came from a backend, and a
// rewarded video was watched to its end. Its replay meets none of that backend (it is long
// gone), yet plays the same, from the answers the recording kept.
TEST_F(ReplayProcessTest, TheMenuFixtureWatchesARewardedVideoFromItsRecordedAnswers) {
  const fs::path fixture = fs::path(BRINE_FIXTURES_DIR) / "replays" / "menu.rec";
  engine::ReplayFile file;
  std::string error;
  ASSERT_TRUE(engine::ReplayFile::Read(fixture.string(), "", &file, &error)) << error;
  EXPECT_FALSE(file.Option("backend").empty());
  int videoFills = 0;
  for (const engine::HttpAnswer& answer : file.answers) {
    if (answer.url.find("/ads/a/rewardedVideo.json") != std::string::npos) ++videoFills;
  }
  EXPECT_GE(videoFills, 1) << "a fill of the rewarded video placement";
  const auto replayed =
      RunBrineWithErrors("--replay " + fixture.string() + " --headless --log-level info");
  EXPECT_EQ(replayed.exitCode, 0) << replayed.output << kReRecord;
  for (const char* line :
       {"RemoteConfig - New settings loaded this session", "Unity Ads - did start rewardedVideo",
        "Unity Ads - did finish rewardedVideo callback= set", "replay: matches the recording"}) {
    EXPECT_NE(replayed.output.find(line), std::string::npos) << line << "\n" << replayed.output;
  }
}

// What the session read from the data folder at its start goes into the recording: an older
// save of the phone (which the migration takes over) and the cached remote configuration. The
// replay starts from them in its own folder; without them it goes another way.
TEST_F(ReplayProcessTest, TheOlderSaveAndTheCachesAreRecordedAndReplayedFrom) {
  const fs::path data = folder / "data";
  fs::create_directories(data / "shared_prefs");
  WriteAll(data / "shared_prefs" / "legacy.xml",
           "<?xml version='1.0' encoding='utf-8' standalone='yes' ?>\n<map>\n"
           "  <string name=\"St%3Bsadlwpadoasp\">i%24240</string>\n"
           "  <string name=\"Sqwedas\">i%2432</string>\n</map>\n");
  WriteAll(data / "remote-config-cache.json", R"({"ShowStartingAd_Android": false})");
  const fs::path recording = folder / "session.rec";
  const auto recorded = RunBrine(
      "--headless --autoplay --platform android --mode wild --seed 3 --seconds 2 "
      "--data-dir " +
      data.string() + " --record " + recording.string());
  ASSERT_EQ(recorded.exitCode, 0) << recorded.output;
  engine::ReplayFile file;
  std::string error;
  ASSERT_TRUE(engine::ReplayFile::Read(recording.string(), "", &file, &error)) << error;
  std::vector<std::string> paths;
  for (const auto& kept : file.header.files) paths.push_back(kept.path);
  EXPECT_EQ(paths,
            (std::vector<std::string>{"shared_prefs/legacy.xml", "remote-config-cache.json"}));
  const auto before = TreeBytes(data);
  const auto replayed =
      RunBrine("--replay " + recording.string() + " --headless --data-dir " + data.string());
  EXPECT_EQ(replayed.exitCode, 0) << replayed.output;
  EXPECT_NE(replayed.output.find("stamina 240"), std::string::npos) << replayed.output;

  std::istringstream in(ReadAll(recording));
  std::string withoutFiles;
  for (std::string line; std::getline(in, line);) {
    if (line.rfind("file ", 0) != 0) withoutFiles += line + "\n";
  }
  const fs::path stripped = folder / "stripped.rec";
  WriteAll(stripped, withoutFiles);
  const auto strippedReplay = RunBrine("--replay " + stripped.string() + " --headless");
  EXPECT_EQ(strippedReplay.exitCode, 1) << strippedReplay.output;
  EXPECT_NE(strippedReplay.output.find("DIFFERS from the recording"), std::string::npos)
      << strippedReplay.output;
  EXPECT_EQ(TreeBytes(data), before) << "the replays left the player's folder alone";
}

// An input changed in the middle of the battle (one stick deflection turned the other way): the
// replay names the first hash after it as the first differing frame. A changed rule is
// ReplayRuleChangeTest's.
TEST_F(ReplayProcessTest, AChangedSessionIsReportedAtItsFirstDifferingFrame) {
  const fs::path source = fs::path(BRINE_FIXTURES_DIR) / "replays" / "battle.rec";
  engine::ReplayFile file;
  std::string error;
  ASSERT_TRUE(engine::ReplayFile::Read(source.string(), "", &file, &error)) << error;
  const int middle = file.FrameCount() / 2;
  std::istringstream in(ReadAll(source));
  std::string changed;
  int changedFrame = 0;
  for (std::string line; std::getline(in, line);) {
    std::string record;
    ASSERT_TRUE(ReplayCodec::Unseal(line, &record));
    const std::vector<std::string> f = ReplayCodec::Fields(record);
    // e FRAME 9 (a stick) KEY INDEX X Y
    if (changedFrame == 0 && f[0] == "e" && f[2] == "9" && std::stoi(f[1]) >= middle) {
      changedFrame = std::stoi(f[1]);
      double x = 0.0;
      ASSERT_TRUE(ReplayCodec::ParseFloat(f[5], &x));
      line = ReplayCodec::Seal("e " + f[1] + " 9 " + f[3] + " " + f[4] + " " +
                               ReplayCodec::Float(x > 0.0 ? -1.0 : 1.0) + " " + f[6]);
    }
    changed += line + "\n";
  }
  ASSERT_GT(changedFrame, 0) << "the battle fixture holds no stick event after its middle";
  const fs::path altered = folder / "altered.rec";
  WriteAll(altered, changed);
  const int expected = file.hashes.lower_bound(changedFrame)->first;
  const auto replayed = RunBrine("--replay " + altered.string() + " --headless");
  EXPECT_EQ(replayed.exitCode, 1) << replayed.output;
  EXPECT_NE(replayed.output.find("DIFFERS from the recording, first at frame " +
                                 std::to_string(expected) + "\n"),
            std::string::npos)
      << "changed at frame " << changedFrame << "\n"
      << replayed.output;
}

TEST_F(ReplayProcessTest, DamagedForeignAndOtherBuildsAreRefusedWithoutTouchingTheSave) {
  const fs::path data = folder / "data";
  ASSERT_EQ(RunBrine("--headless --seconds 1 --data-dir " + data.string()).exitCode, 0);
  const auto before = TreeBytes(data);
  ASSERT_FALSE(before.empty());
  const std::string good = ReadAll(fs::path(BRINE_FIXTURES_DIR) / "replays" / "menu.rec");
  std::string damaged = good;
  damaged[damaged.size() / 2] ^= 0x01;
  std::string otherBuild = good;
  const size_t build = otherBuild.find("\nbuild ") + 1;
  otherBuild.replace(build, otherBuild.find('\n', build) - build, ReplayCodec::Seal("build 0.0.1"));
  struct Case {
    const char* name;
    std::string text;
    const char* message;
  } cases[] = {
      {"damaged", damaged, "damaged"},
      {"foreign", "PK\x03\x04 not a recording at all\n", "is not a brine replay file"},
      {"another build", otherBuild, "was recorded by brine 0.0.1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path file = folder / "case.rec";
    WriteAll(file, c.text);
    const auto result =
        RunBrineWithErrors("--replay " + file.string() + " --headless --data-dir " + data.string());
    EXPECT_EQ(result.exitCode, 2) << result.output;
    EXPECT_NE(result.output.find(c.message), std::string::npos) << result.output;
    EXPECT_EQ(TreeBytes(data), before) << "the save stays exactly as it was";
  }
}

TEST_F(ReplayProcessTest, ATruncatedRecordingPlaysAsFarAsItGoesAndSaysSo) {
  const std::string good = ReadAll(fs::path(BRINE_FIXTURES_DIR) / "replays" / "battle.rec");
  const fs::path file = folder / "cut.rec";
  WriteAll(file, good.substr(0, good.size() * 2 / 3));
  const auto result = RunBrine("--replay " + file.string() + " --headless");
  EXPECT_EQ(result.exitCode, 0) << result.output;
  EXPECT_NE(result.output.find("the recording is truncated"), std::string::npos) << result.output;
  EXPECT_NE(result.output.find("replay: matches the recording"), std::string::npos)
      << result.output;
}

}  // namespace
