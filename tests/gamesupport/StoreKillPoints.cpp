/*
 * Forks a child for each kill point of a change, lets a write counter kill it, and compares the
 * keys left in the store with two reference states. Check takes the first reference from its
 * before callback and the second from a child that ran the whole change. RunChild hands the store
 * over through the disk: the parent closes it, the child opens the same folder, and the parent
 * reopens it to read the result.
 */
#include "gamesupport/StoreKillPoints.h"

#include <gtest/gtest.h>

#include <utility>

#include "gamedata/BrinePlayerPrefs.h"
#include "platform/storage/PlayerPrefs.h"
#include "support/KillProcess.h"

namespace brine_test {

namespace {

using engine::PlayerPrefs;

// More writes than any single change of progress makes: the loop ends long before.
constexpr int kMaxWrites = 64;

}  // namespace

StoreKillPoints::StoreKillPoints(std::string folder, std::vector<std::string> keys)
    : folder_(std::move(folder)), keys_(std::move(keys)) {}

StoreKillPoints::Snapshot StoreKillPoints::Read() const {
  Snapshot snapshot;
  for (const std::string& key : keys_) {
    snapshot[key] =
        PlayerPrefs::HasKey(key) ? std::optional<int32_t>(PlayerPrefs::GetInt(key)) : std::nullopt;
  }
  return snapshot;
}

std::string StoreKillPoints::Describe(const Snapshot& snapshot) {
  std::string text;
  for (const auto& [key, value] : snapshot) {
    text += key + "=" + (value ? std::to_string(*value) : "absent") + " ";
  }
  return text;
}

int StoreKillPoints::RunChild(const std::function<void()>& change, int killAfterWrite) const {
  // Closed ahead of the fork so that parent and child do not hold the same open store.
  PlayerPrefs::Close();
  int status = engine_test::RunChildAndKill([&] {
    PlayerPrefs::Open(folder_);
    int writes = 0;
    brine::BrinePlayerPrefs::SetWriteObserver([&writes, killAfterWrite](const std::string&) {
      if (++writes == killAfterWrite) raise(SIGKILL);
    });
    change();
    // Reached only when the change made fewer writes than killAfterWrite; the exit code ends the
    // loop in Check.
    if (killAfterWrite != 0) _exit(engine_test::kKillPointNotReached);
  });
  PlayerPrefs::Open(folder_);
  return status;
}

void StoreKillPoints::Check(const std::function<void()>& before,
                            const std::function<void()>& change) {
  writes_ = 0;
  PlayerPrefs::Open(folder_);
  before();
  const Snapshot start = Read();
  ASSERT_TRUE(engine_test::IsKilled(RunChild(change, 0))) << "the change did not return";
  const Snapshot end = Read();
  ASSERT_NE(start, end) << "the change changed none of " << Describe(start);
  // For a change of three writes, children 1 to 3 are killed, child 4 exits by itself, and writes_
  // stays 3.
  for (int killAfter = 1; killAfter <= kMaxWrites; ++killAfter) {
    before();
    const int status = RunChild(change, killAfter);
    if (WIFEXITED(status) && WEXITSTATUS(status) == engine_test::kKillPointNotReached) break;
    ASSERT_TRUE(engine_test::IsKilled(status));
    writes_ = killAfter;
    const Snapshot left = Read();
    EXPECT_TRUE(left == start || left == end)
        << "killed after write " << killAfter << " of the change: " << Describe(left)
        << "\n  before: " << Describe(start) << "\n  after:  " << Describe(end);
  }
  EXPECT_GT(writes_, 0) << "the change wrote nothing through BrinePlayerPrefs";
  before();
  PlayerPrefs::Close();
  RunChild(change, 0);
}

}  // namespace brine_test
