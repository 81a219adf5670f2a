// Recording and playing back a session at the engine level: the recorder passes input through
// and writes it with its frames, the player gives the same frames back and finds the first frame
// where the world went another way, and the reader refuses anything it cannot trust.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Random.h"
#include "platform/core/Ref.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/image/ImageLoader.h"
#include "platform/input/Input.h"
#include "platform/input/InputSystem.h"
#include "platform/net/HttpClient.h"
#include "platform/replay/ReplayCodec.h"
#include "platform/replay/ReplayFile.h"
#include "platform/replay/ReplayPlayer.h"
#include "platform/replay/ReplayRecorder.h"
#include "support/EngineFixture.h"
#include "support/NoisePng.h"

namespace {

namespace fs = std::filesystem;
using engine::ReplayCodec;
using engine::ReplayFile;

// Swims forward while W is held, and takes a random sidestep on every Space: the world follows
// the input and the random numbers.
class Swimmer : public engine::Component {
 protected:
  void Update() override {
    engine::Vector3 p = transform()->position();
    if (engine::Input::GetKey(engine::KeyCode::W)) p.z += 2.0f * engine::Time::deltaTime();
    if (engine::Input::GetKeyDown(engine::KeyCode::Space))
      p.x += engine::Random::Range(-1.0f, 1.0f);
    transform()->SetPosition(p);
  }
};

// On Space, decodes a few images that take a while (more than the workers take at once), and
// lifts itself to the height of the frame that saw the last one: the world shows that frame.
class IconWatcher : public engine::Component {
 public:
  int askedFrame = 0;
  int seenFrame = 0;

 protected:
  void Update() override {
    if (!engine::Input::GetKeyDown(engine::KeyCode::Space)) return;
    askedFrame = engine::Time::frameCount();
    static const std::vector<uint8_t> slow = engine_test::NoisePng(512, 5);
    auto left = std::make_shared<int>(kIcons);
    engine::Ref<IconWatcher> self(this);
    for (int i = 0; i < kIcons; ++i) {
      engine::ImageLoader::LoadBytesAsync(nullptr, slow, [self, left](bool, const std::string&) {
        if (--*left > 0 || !self) return;
        self->seenFrame = engine::Time::frameCount();
        engine::Vector3 p = self->transform()->position();
        p.y = static_cast<float>(self->seenFrame);
        self->transform()->SetPosition(p);
      });
    }
  }

 private:
  static constexpr int kIcons = 5;
};

std::string ReadAll(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteAll(const fs::path& path, const std::string& text) {
  std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

std::string Join(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\n";
  return text;
}

// A window's frames are never quite equal, and one of them lasted as long as the machine left
// the game unrun (a loaded machine, a stopped process).
double WindowFrameSeconds(double frameSeconds, int frame) {
  return frame == 90 ? 13.36 : frameSeconds * (1.0 + 0.37 * (frame % 5));
}

class ReplayTest : public engine_test::EngineFixture {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "brine-replay-test-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    folder = pattern;
    path = folder / "session.rec";
  }
  void TearDown() override { fs::remove_all(folder); }

  void BuildScene() {
    LoadScene("Sea", [this] { swimmer = engine::GameObject::Create("Swimmer"); });
    swimmer->AddComponent<Swimmer>();
    if (isWatchingImages) swimmer->AddComponent<IconWatcher>();
  }

  // Plays a script of 180 frames under a recorder; returns the swimmer's final position.
  engine::Vector3 Record(double frameSeconds = 1.0 / 60.0, bool isVariable = false) {
    engine::Random::InitState(11);
    BuildScene();
    auto& input = engine().GetSystem<engine::InputSystem>();
    engine::ScriptedInput& script = input.UseScriptedInput();
    script.PressKey(10, engine::KeyCode::W);
    script.TapKey(40, engine::KeyCode::Space);
    script.ReleaseKey(110, engine::KeyCode::W);
    script.MoveMouse(150, {320.5f, 17.25f});
    ReplayFile::Header header;
    header.buildVersion = "test";
    header.seed = 11;
    header.isVariableFrameTime = isVariable;
    header.frameSeconds = frameSeconds;
    header.windowWidth = isVariable ? 1280 : 0;
    header.windowHeight = isVariable ? 720 : 0;
    auto recorder =
        std::make_unique<engine::ReplayRecorder>(input.TakeSource(), path.string(), header);
    engine::ReplayRecorder* raw = recorder.get();
    input.SetSource(std::move(recorder));
    for (int frame = 1; frame <= 180; ++frame) {
      engine().RunFrame(isVariable ? WindowFrameSeconds(frameSeconds, frame) : frameSeconds);
    }
    raw->Finish();
    return swimmer->transform()->position();
  }

  engine::ReplayPlayer::Result Replay(engine::Vector3* position = nullptr) {
    ReplayFile file;
    std::string error;
    EXPECT_TRUE(ReplayFile::Read(path.string(), "test", &file, &error)) << error;
    RestartEngine(engine::EngineOptions{.frameSeconds = file.header.frameSeconds});
    engine::Random::InitState(file.header.seed);
    BuildScene();
    auto& input = engine().GetSystem<engine::InputSystem>();
    input.SetSource(std::make_unique<engine::ReplayPlayer>(file, true));
    auto& player = static_cast<engine::ReplayPlayer&>(*input.source());
    for (int frame = 1; frame <= file.FrameCount(); ++frame) {
      engine().RunFrame(player.FrameSeconds(frame));
    }
    if (position != nullptr) *position = swimmer->transform()->position();
    return player.Finish();
  }

  fs::path folder;
  fs::path path;
  engine::GameObject* swimmer = nullptr;
  bool isWatchingImages = false;
};

TEST_F(ReplayTest, EventsAreKeptWithTheirFramesAndPlayBackToTheSameWorld) {
  const engine::Vector3 recorded = Record();
  ASSERT_GT(recorded.z, 1.0f) << "the script never swam";
  ReplayFile file;
  std::string error;
  ASSERT_TRUE(ReplayFile::Read(path.string(), "test", &file, &error)) << error;
  // Script frame 0 is the engine's frame 1.
  ASSERT_EQ(file.events.count(11), 1u);
  EXPECT_EQ(file.events.at(11)[0].type, engine::InputEvent::Type::kKeyDown);
  ASSERT_EQ(file.events.count(151), 1u);
  EXPECT_EQ(file.events.at(151)[0].value.x, 320.5f);
  EXPECT_EQ(file.events.at(151)[0].value.y, 17.25f);
  EXPECT_EQ(file.endFrame, 180);
  EXPECT_FALSE(file.isTruncated());
  // Three seconds of game time, one hash each.
  EXPECT_EQ(file.hashes.size(), 2u);

  engine::Vector3 replayed;
  const engine::ReplayPlayer::Result result = Replay(&replayed);
  EXPECT_TRUE(result.isMatch()) << "first differing frame " << result.firstDifferingFrame;
  EXPECT_TRUE(result.hasFinalHash);
  EXPECT_EQ(result.finalHash, result.recordedHash);
  EXPECT_EQ(result.hashesCompared, 2);
  EXPECT_EQ(replayed.x, recorded.x);
  EXPECT_EQ(replayed.z, recorded.z);
}

// Decodes run on workers, as fast as the machine happens to be; a recorded session and its
// replay both see each image at the frame after its load, so a world that shows that frame
// replays to the same hashes however slow either run's workers were.
TEST_F(ReplayTest, ImagesDecodedOffTheMainThreadAreSeenAtTheSameFrameWhenReplayed) {
  isWatchingImages = true;
  const engine::Vector3 recorded = Record();
  const IconWatcher* watcher = swimmer->GetComponent<IconWatcher>();
  ASSERT_GT(watcher->askedFrame, 0) << "the script never pressed Space";
  EXPECT_EQ(watcher->seenFrame, watcher->askedFrame + 1);
  EXPECT_EQ(recorded.y, static_cast<float>(watcher->askedFrame + 1));

  engine::Vector3 replayed;
  const engine::ReplayPlayer::Result result = Replay(&replayed);
  EXPECT_TRUE(result.isMatch()) << "first differing frame " << result.firstDifferingFrame;
  EXPECT_EQ(result.finalHash, result.recordedHash);
  EXPECT_EQ(replayed.y, recorded.y);
}

TEST_F(ReplayTest, VariableFrameTimesComeBackBitForBit) {
  const engine::Vector3 recorded = Record(1.0 / 61.0, true);
  ReplayFile file;
  std::string error;
  ASSERT_TRUE(ReplayFile::Read(path.string(), "test", &file, &error)) << error;
  ASSERT_EQ(file.frameTimes.size(), 180u);
  for (int frame = 1; frame <= 180; ++frame) {
    SCOPED_TRACE(frame);
    EXPECT_EQ(file.FrameSeconds(frame), WindowFrameSeconds(1.0 / 61.0, frame));
  }
  engine::Vector3 replayed;
  EXPECT_TRUE(Replay(&replayed).isMatch());
  EXPECT_EQ(replayed.z, recorded.z);
}

// One input event changed (W let go 4 frames later): the world drifts from that frame on, and
// the first hash after it names the frame.
TEST_F(ReplayTest, AnAlteredEventIsReportedAtTheFirstHashAfterIt) {
  Record();
  std::vector<std::string> lines = Lines(ReadAll(path));
  const std::string release = "e 111 1 ";
  bool isChanged = false;
  for (std::string& line : lines) {
    std::string record;
    ASSERT_TRUE(ReplayCodec::Unseal(line, &record));
    if (record.rfind(release, 0) != 0) continue;
    // Records stay in frame order: the release moves to a frame before the next one recorded.
    line = ReplayCodec::Seal("e 115 1 " + record.substr(release.size()));
    isChanged = true;
  }
  ASSERT_TRUE(isChanged);
  WriteAll(path, Join(lines));
  ReplayFile file;
  std::string error;
  ASSERT_TRUE(ReplayFile::Read(path.string(), "test", &file, &error)) << error;
  const int expected = file.hashes.lower_bound(111)->first;
  const engine::ReplayPlayer::Result result = Replay();
  EXPECT_FALSE(result.isMatch());
  EXPECT_EQ(result.firstDifferingFrame, expected);
}

// The network's answers go into the file with their frames and request numbers; the data
// folder's files with their paths; both read back byte for byte.
TEST_F(ReplayTest, AnswersAndStartFilesAreKeptByteForByte) {
  BuildScene();
  auto& input = engine().GetSystem<engine::InputSystem>();
  input.UseScriptedInput();
  ReplayFile::Header header;
  header.buildVersion = "test";
  const std::string png("\x89PNG\r\n\x1a\n\0\xff", 10);
  header.files = {{"shared_prefs/legacy.xml", "<map/>"}, {"MoreGames/Reef Runner.png", png}};
  auto recorder =
      std::make_unique<engine::ReplayRecorder>(input.TakeSource(), path.string(), header);
  engine::ReplayRecorder* raw = recorder.get();
  input.SetSource(std::move(recorder));
  engine().RunFrame(1.0 / 60.0);
  // A malformed address is answered (with its error) at the next frame, without a network.
  engine::HttpClient::Get("gopher://nowhere");
  for (int frame = 2; frame <= 4; ++frame) engine().RunFrame(1.0 / 60.0);
  raw->Finish();

  ReplayFile file;
  std::string error;
  ASSERT_TRUE(ReplayFile::Read(path.string(), "test", &file, &error)) << error;
  ASSERT_EQ(file.header.files.size(), 2u);
  EXPECT_EQ(file.header.files[0].path, "shared_prefs/legacy.xml");
  EXPECT_EQ(file.header.files[1].path, "MoreGames/Reef Runner.png");
  EXPECT_EQ(file.header.files[1].bytes, png);
  ASSERT_EQ(file.answers.size(), 1u);
  const engine::HttpAnswer& answer = file.answers[0];
  EXPECT_EQ(answer.frame, 2);
  EXPECT_EQ(answer.sequence, 1);
  EXPECT_EQ(answer.method, "GET");
  EXPECT_EQ(answer.url, "gopher://nowhere");
  EXPECT_NE(answer.error.find("malformed URL"), std::string::npos) << answer.error;

  engine::HttpAnswer body = answer;
  body.error.clear();
  body.status = 200;
  body.body.assign(png.begin(), png.end());
  body.contentType = "image/png";
  std::vector<std::string> lines = Lines(ReadAll(path));
  const size_t at = lines.size() - 1;
  body.sequence = 2;
  lines.insert(lines.begin() + static_cast<long>(at),
               ReplayCodec::Seal(ReplayFile::AnswerRecord(body)));
  WriteAll(path, Join(lines));
  ASSERT_TRUE(ReplayFile::Read(path.string(), "test", &file, &error)) << error;
  ASSERT_EQ(file.answers.size(), 2u);
  EXPECT_EQ(file.answers[1].body, body.body);
  EXPECT_EQ(file.answers[1].contentType, "image/png");
}

// A replay writes the recorded files into its own folder: a path that could leave it, or land
// on the store, is refused, and so is more than a recording keeps.
TEST_F(ReplayTest, StartFilesAndAnswersThatCannotBeTrustedAreRefused) {
  EXPECT_TRUE(ReplayFile::IsSafePath("MoreGames/Tide Racer.png"));
  for (const char* path : {"", "/etc/passwd", "../outside", "a/../../b", "a//b", "a/./b",
                           "back\\slash", "new\nline", "prefs.sqlite3", "prefs.sqlite3-wal"}) {
    SCOPED_TRACE(path);
    EXPECT_FALSE(ReplayFile::IsSafePath(path));
  }
  ReplayFile::Header header;
  header.buildVersion = "test";
  const std::string start = ReplayFile::HeaderText(header);
  const std::string end = ReplayCodec::Seal("end 3 0000000000000000") + "\n";
  auto fileRecord = [](const std::string& path, size_t size) {
    return ReplayCodec::Seal("file " + ReplayCodec::Hex(path) + " " +
                             ReplayCodec::Hex(std::string(size, 'x'))) +
           "\n";
  };
  // The header's records before "start", then more.
  auto withHeader = [&](const std::string& records) {
    const size_t at = start.rfind(ReplayCodec::Seal("start"));
    return start.substr(0, at) + records + start.substr(at) + end;
  };
  auto withBody = [&](const std::string& records) { return start + records + end; };
  engine::HttpAnswer answer;
  answer.frame = 2;
  answer.sequence = 1;
  answer.method = "GET";
  answer.url = "http://host/config.json";
  const std::string oneAnswer = ReplayCodec::Seal(ReplayFile::AnswerRecord(answer)) + "\n";
  engine::HttpAnswer huge = answer;
  huge.body.resize(ReplayFile::kMaxAnswerBodyBytes + 1);
  engine::HttpAnswer post = answer;
  post.method = "POST";
  struct Case {
    const char* name;
    std::string text;
    const char* reason;
  } cases[] = {
      {"a path out of the folder", withHeader(fileRecord("../../.bashrc", 4)), "may not write"},
      {"the store itself", withHeader(fileRecord("prefs.sqlite3", 4)), "may not write"},
      {"one file twice", withHeader(fileRecord("a.txt", 1) + fileRecord("a.txt", 1)), "two file"},
      {"a huge file", withHeader(fileRecord("a.txt", ReplayFile::kMaxStartFileBytes + 1)),
       "more of the data folder"},
      {"two answers to one request", withBody(oneAnswer + oneAnswer), "two answers"},
      {"a huge answer", withBody(ReplayCodec::Seal(ReplayFile::AnswerRecord(huge)) + "\n"),
       "damaged network answer"},
      {"another method", withBody(ReplayCodec::Seal(ReplayFile::AnswerRecord(post)) + "\n"),
       "damaged network answer"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WriteAll(path, c.text);
    ReplayFile file;
    std::string error;
    EXPECT_FALSE(ReplayFile::Read(path.string(), "test", &file, &error));
    EXPECT_NE(error.find(c.reason), std::string::npos) << error;
  }
  WriteAll(path, withHeader(fileRecord("a.txt", 1)));
  ReplayFile file;
  std::string error;
  EXPECT_TRUE(ReplayFile::Read(path.string(), "test", &file, &error)) << error;
}

TEST_F(ReplayTest, ACutRecordingPlaysAsFarAsItGoes) {
  Record();
  std::string text = ReadAll(path);
  // Cut inside the line of the release of W (frame 111): the lines before it are whole.
  const size_t cut = text.find("\ne 111 ") + 5;
  WriteAll(path, text.substr(0, cut));
  ReplayFile file;
  std::string error;
  ASSERT_TRUE(ReplayFile::Read(path.string(), "test", &file, &error)) << error;
  EXPECT_TRUE(file.isTruncated());
  EXPECT_EQ(file.FrameCount(), 60) << "the last whole record is the hash of frame 60";
  const engine::ReplayPlayer::Result result = Replay();
  EXPECT_TRUE(result.isMatch());
  EXPECT_TRUE(result.isTruncated);
  EXPECT_FALSE(result.hasFinalHash);
  EXPECT_EQ(result.framesPlayed, 60);
}

TEST_F(ReplayTest, DamagedForeignAndOtherFilesAreRefusedWithAReason) {
  Record();
  const std::vector<std::string> good = Lines(ReadAll(path));
  auto replace = [&](const std::string& prefix, const std::string& record) {
    std::vector<std::string> lines = good;
    for (std::string& line : lines) {
      if (line.rfind(prefix, 0) == 0) {
        line = ReplayCodec::Seal(record);
        break;
      }
    }
    return Join(lines);
  };
  std::string flipped = Join(good);
  flipped[flipped.find("\ne 11 ") + 4] = '2';
  std::string headerCut;
  for (size_t i = 0; i < 4; ++i) headerCut += good[i] + "\n";
  struct Case {
    const char* name;
    std::string text;
    std::string build;
    const char* reason;
  } cases[] = {
      {"not a replay", "hello world\n", "test", "not a brine replay"},
      {"empty", "", "test", "not a brine replay"},
      {"an older format", replace("BRINE-REPLAY", "BRINE-REPLAY 1"), "test",
       "format 1; this build reads format 2 only (record the session again"},
      {"a newer format", replace("BRINE-REPLAY", "BRINE-REPLAY 3"), "test", "newer brine"},
      {"another build", Join(good), "0.9.9", "recorded by brine test"},
      {"a flipped byte", flipped, "test", "line "},
      {"cut inside the header", headerCut, "test", "inside its header"},
      {"an unknown event type", replace("e 11 ", "e 11 99 0 0 0x0p+0 0x0p+0"), "test",
       "damaged input event"},
      {"frame 0", replace("e 11 ", "e 0 0 0 0 0x0p+0 0x0p+0"), "test", "without its frame"},
      {"out of order", replace("e 151 ", "e 5 0 0 0 0x0p+0 0x0p+0"), "test", "earlier frame"},
      {"a huge coordinate", replace("e 151 ", "e 151 2 0 0 0x1p+60 0x0p+0"), "test",
       "damaged input event"},
      {"text after the end", Join(good) + ReplayCodec::Seal("h 200 0000000000000000") + "\n",
       "test", "after the end"},
      {"an unknown header record", replace("seed ", "colour blue"), "test", "colour"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WriteAll(path, c.text);
    ReplayFile file;
    std::string error;
    EXPECT_FALSE(ReplayFile::Read(path.string(), c.build, &file, &error));
    EXPECT_NE(error.find(c.reason), std::string::npos) << error;
  }
}

TEST(ReplayCodecTest, ValuesOfAnyBytesAndFloatsRoundTrip) {
  const std::string bytes("k e\0y\n\xff", 7);
  std::string back;
  ASSERT_TRUE(ReplayCodec::FromHex(ReplayCodec::Hex(bytes), &back));
  EXPECT_EQ(back, bytes);
  ASSERT_TRUE(ReplayCodec::FromHex(ReplayCodec::Hex(""), &back));
  EXPECT_EQ(back, "");
  EXPECT_FALSE(ReplayCodec::FromHex("abc", &back));
  EXPECT_FALSE(ReplayCodec::FromHex("zz", &back));
  double value = 0.0;
  ASSERT_TRUE(ReplayCodec::ParseFloat(ReplayCodec::Float(0.1 + 0.2), &value));
  EXPECT_EQ(value, 0.1 + 0.2);
  EXPECT_FALSE(ReplayCodec::ParseFloat("nan", &value));
  EXPECT_FALSE(ReplayCodec::ParseFloat("inf", &value));
  std::string record;
  EXPECT_TRUE(ReplayCodec::Unseal(ReplayCodec::Seal("h 60 00ff"), &record));
  EXPECT_EQ(record, "h 60 00ff");
  EXPECT_FALSE(ReplayCodec::Unseal("h 60 00ff 00000000", &record));
}

}  // namespace
