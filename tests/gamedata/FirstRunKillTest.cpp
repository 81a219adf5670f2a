// A process killed while the first run writes its values must not leave a save that claims the
// first run is done but holds stats of 0. The child runs Init and kills itself right after the
// n-th write has returned; the parent then inspects what reached the disk.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>

#include "gamedata/StoreFixture.h"

namespace brine {
namespace {

using engine::PlayerPrefs;

// Marker plus the seven first-run values.
constexpr int kFirstRunWrites = 8;

class FirstRunKillTest : public StoreFixture {
 protected:
  // Runs Init in a child that SIGKILLs itself after write number killAfterWrite (0: after Init
  // has returned). Returns the wait status.
  int RunChildAndKill(int killAfterWrite) {
    PlayerPrefs::Close();
    pid_t child = fork();
    if (child == 0) {
      ResetProcessState();
      PlayerPrefs::Open(folder);
      int writes = 0;
      BrinePlayerPrefs::SetWriteObserver([&writes, killAfterWrite](const std::string&) {
        if (++writes == killAfterWrite) raise(SIGKILL);
      });
      Controller::Init();
      if (killAfterWrite == 0) raise(SIGKILL);
      // The kill point was never reached: the parent reports it.
      _exit(3);
    }
    int status = 0;
    waitpid(child, &status, 0);
    PlayerPrefs::Open(folder);
    return status;
  }

  static void ExpectCompleteFirstRun() {
    EXPECT_EQ(PlayerPrefs::GetString(Controller::firstRunKey), Controller::firstRunMarker);
    EXPECT_EQ(PlayerPrefs::GetInt(Controller::rewardVideoKey), 100);
    EXPECT_EQ(PlayerPrefs::GetInt(Controller::strengthKey), 20);
    EXPECT_EQ(PlayerPrefs::GetInt(Controller::speedKey), 15);
    EXPECT_EQ(PlayerPrefs::GetInt(Controller::staminaKey), 120);
    EXPECT_EQ(PlayerPrefs::GetInt(Controller::speedUpgradePrice), 100);
    EXPECT_EQ(PlayerPrefs::GetInt(Controller::strengthUpgradePrice), 100);
    EXPECT_EQ(PlayerPrefs::GetInt(Controller::staminaUpgradePrice), 100);
  }

  static void ExpectUntouchedInstall() {
    for (const std::string* key :
         {&Controller::firstRunKey, &Controller::rewardVideoKey, &Controller::strengthKey,
          &Controller::speedKey, &Controller::staminaKey, &Controller::speedUpgradePrice,
          &Controller::strengthUpgradePrice, &Controller::staminaUpgradePrice}) {
      SCOPED_TRACE(*key);
      EXPECT_FALSE(PlayerPrefs::HasKey(*key));
    }
  }
};

TEST_F(FirstRunKillTest, KillBetweenAnyTwoWritesLeavesNoMarkerOrAllValues) {
  for (int killAfter = 1; killAfter <= kFirstRunWrites; ++killAfter) {
    SCOPED_TRACE("killed after write " + std::to_string(killAfter));
    PlayerPrefs::DeleteAll();
    int status = RunChildAndKill(killAfter);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
        << "child did not reach its kill point";
    if (PlayerPrefs::HasKey(Controller::firstRunKey)) {
      ExpectCompleteFirstRun();
    } else {
      ExpectUntouchedInstall();
    }
    // The next start must still give a complete fresh install.
    Restart();
    Controller::Init();
    ExpectCompleteFirstRun();
  }
}

TEST_F(FirstRunKillTest, KillRightAfterInitKeepsEveryFirstRunValue) {
  int status = RunChildAndKill(0);
  ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
  ExpectCompleteFirstRun();
}

TEST_F(FirstRunKillTest, KillAfterSetIntKeepsTheValue) {
  PlayerPrefs::Close();
  pid_t child = fork();
  if (child == 0) {
    PlayerPrefs::Open(folder);
    BrinePlayerPrefs::SetInt(Controller::currencyKey, 4321);
    raise(SIGKILL);
    _exit(3);
  }
  int status = 0;
  waitpid(child, &status, 0);
  PlayerPrefs::Open(folder);
  ASSERT_TRUE(WIFSIGNALED(status));
  EXPECT_EQ(PlayerPrefs::GetInt(Controller::currencyKey), 4321);
}

}  // namespace
}  // namespace brine
