// Golden state hashes: three short seeded sessions played by the bots in this process — a wild
// run, a battle and a menu session that shops — each compared, at the last frame of every run and
// at the session's end, with the values kept in tests/fixtures/golden-state-hashes.txt. A change
// that alters the simulation changes a value here, and must update the file knowingly.
//
// How this differs from the replay fixtures (tests/fixtures/replays, ReplayProcessTest): those
// replay recorded input through the game executable and catch a change at the first differing
// second, whatever the bots do; they are large files re-recorded as a whole. These run the live
// bots in-process in a few seconds and keep a handful of readable numbers: a frame count and the
// replays' own state hash (world positions and the stored progress), plus a hash of every
// object's facing, which the replays do not see (a swimmer held still may turn without moving).
// The checkpoint at a run's last frame sees the world of the run itself (the replays end back
// in the menu). The sessions are offline (the menu fixture plays against a backend), and they
// play one after another in one process, so a session that leaks state into the next one
// changes its numbers too.
//
// To update knowingly, after a change meant to alter the simulation:
//   BRINE_UPDATE_GOLDEN=1 build/debug/tests/brine_app_tests --gtest_filter='*GoldenStateHash*'
// (scripts/record-fixtures does this too) and commit the file with the change, saying why.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "app/AutoplaySession.h"
#include "app/SessionRecorder.h"
#include "gamedata/Controller.h"
#include "gamesupport/GameplaySceneFixture.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/core/StateHash.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/math/Quaternion.h"
#include "platform/storage/PlayerPrefs.h"
#include "scenes/GameScenes.h"

namespace brine {
namespace {

using EnemyType = Constants::EnemyType;
using GameType = Constants::GameType;

const std::string kGoldenPath = std::string(BRINE_FIXTURES_DIR) + "/golden-state-hashes.txt";

constexpr const char* kHowToUpdate =
    "\nIf the change is meant to alter the simulation, update the golden values with\n"
    "  BRINE_UPDATE_GOLDEN=1 build/debug/tests/brine_app_tests --gtest_filter='*GoldenStateHash*'\n"
    "(scripts/record-fixtures does it too) and commit tests/fixtures/golden-state-hashes.txt with "
    "the change, saying why; otherwise the change broke determinism or a rule by accident.";

struct GoldenSession {
  const char* name;
  AutoplaySessionSettings settings;
  // Meat in the save before the session; 0 is a fresh install.
  int32_t meat = 0;
};

// Names the session in gtest's messages instead of dumping its bytes.
void PrintTo(const GoldenSession& session, std::ostream* out) { *out << session.name; }

AutoplaySessionSettings Settings(GameType type, EnemyType battle, uint64_t seed, double seconds,
                                 int runs) {
  AutoplaySessionSettings settings;
  settings.run.gameType = type;
  settings.run.battleType = battle;
  settings.run.seed = seed;
  settings.run.maxSeconds = seconds;
  settings.runs = runs;
  return settings;
}

const GoldenSession kSessions[] = {
    {"wild", Settings(GameType::kGameTypeNormal, EnemyType::kEnemyNone, 8, 30.0, 1)},
    // Played until it is won.
    {"battle", Settings(GameType::kGameTypeBattles, EnemyType::kEnemyShark, 5, 0.0, 1)},
    // The menu with meat to spend: from the second visit on the bot asks for a video (offline
    // none is ready) and buys upgrades.
    {"menu", Settings(GameType::kGameTypeNormal, EnemyType::kEnemyNone, 6, 3.0, 2), 300},
};

// Every object's world rotation, in the order and with the filter of StateHash::OfWorld.
uint64_t FacingHash() {
  engine::Engine& engine = engine::Engine::Current();
  uint64_t hash = engine::StateHash::OfBytes("");
  for (engine::Scene* scene : {&engine.activeScene(), &engine.dontDestroyScene()}) {
    for (const auto& object : scene->objects()) {
      if (!object->isAlive() || SessionRecorder::IsLeftOutOfHashes(*object)) continue;
      const engine::Quaternion q = object->transform()->rotation();
      char line[96];
      std::snprintf(line, sizeof line, "%.4f %.4f %.4f %.4f\n", q.x, q.y, q.z, q.w);
      hash = engine::StateHash::OfBytes(object->name() + line, hash);
    }
  }
  return hash;
}

// "CHECKPOINT FRAME STATE FACING": the frame, the replays' state hash and the facing hash.
std::string Checkpoint(const std::string& name) {
  const uint64_t state = engine::StateHash::Combine(
      engine::StateHash::OfWorld(&SessionRecorder::IsLeftOutOfHashes), SessionRecorder::SaveHash());
  return name + " " + std::to_string(engine::Time::frameCount()) + " " +
         engine::StateHash::ToText(state) + " " + engine::StateHash::ToText(FacingHash());
}

// The golden lines of one session ("SESSION CHECKPOINT FRAME STATE FACING"), without the
// session's name.
std::vector<std::string> GoldenLines(const std::string& session) {
  std::vector<std::string> lines;
  std::ifstream in(kGoldenPath);
  for (std::string line; std::getline(in, line);) {
    if (line.rfind(session + " ", 0) == 0) lines.push_back(line.substr(session.size() + 1));
  }
  return lines;
}

// Replaces the session's lines in the golden file, keeping the comments and the other sessions.
void WriteGoldenLines(const std::string& session, const std::vector<std::string>& lines) {
  std::vector<std::string> kept;
  {
    std::ifstream in(kGoldenPath);
    for (std::string line; std::getline(in, line);) {
      if (line.rfind(session + " ", 0) != 0) kept.push_back(line);
    }
  }
  std::ofstream out(kGoldenPath, std::ios::trunc);
  for (const std::string& line : kept) out << line << "\n";
  for (const std::string& line : lines) out << session << " " << line << "\n";
}

std::string Joined(const std::vector<std::string>& lines) {
  std::ostringstream out;
  for (const std::string& line : lines) out << "  " << line << "\n";
  return out.str();
}

class GoldenStateHashTest : public brine_test::GameplaySceneFixture,
                            public ::testing::WithParamInterface<GoldenSession> {
 protected:
  void SetUp() override {
    GameplaySceneFixture::SetUp();
    RegisterScenes();
  }
};

TEST_P(GoldenStateHashTest, SeededSessionEndsOnItsGoldenHashes) {
  const GoldenSession& session = GetParam();
  if (session.meat > 0) engine::PlayerPrefs::SetInt(Controller::currencyKey, session.meat);
  std::vector<std::string> measured;
  int runNumber = 0;
  AutoplaySessionSettings settings = session.settings;
  settings.onRunWatched = [&] {
    measured.push_back(Checkpoint("run" + std::to_string(++runNumber)));
  };
  const AutoplaySession::Result result = AutoplaySession::Play(engine(), settings);
  ASSERT_EQ(result.error, "") << result.ToText();
  ASSERT_EQ(runNumber, settings.runs);
  measured.push_back(Checkpoint("end"));

  if (std::getenv("BRINE_UPDATE_GOLDEN") != nullptr) {
    WriteGoldenLines(session.name, measured);
    std::printf("golden values of %s written:\n%s%s", session.name, Joined(measured).c_str(),
                result.TotalText().c_str());
    return;
  }
  const std::vector<std::string> golden = GoldenLines(session.name);
  EXPECT_EQ(measured, golden) << "the " << session.name
                              << " session played differently (CHECKPOINT FRAME STATE FACING)\n"
                              << "measured:\n"
                              << Joined(measured) << "golden:\n"
                              << Joined(golden) << kHowToUpdate;
}

INSTANTIATE_TEST_SUITE_P(Sessions, GoldenStateHashTest, ::testing::ValuesIn(kSessions),
                         [](const ::testing::TestParamInfo<GoldenSession>& info) {
                           return std::string(info.param.name);
                         });

}  // namespace
}  // namespace brine
