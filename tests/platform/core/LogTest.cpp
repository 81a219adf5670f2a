/*
 * Exercises the process-wide log: lines written to it are captured in order, the level decides
 * which of them are echoed to stderr, and several threads may write at once. Because the log's
 * state is static, the fixture sets echo, level and capture before each test and sets them again
 * afterwards. A test writes lines, then compares the capture, or the text caught from stderr, with
 * an exact expectation.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include "platform/core/Log.h"

namespace engine {
namespace {

class LogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Log::SetEchoToStderr(false);
    Log::SetLevel(LogLevel::kInfo);
    Log::ClearCaptured();
  }
  // Without this, the quiet kInfo setup and the leftover lines would carry over into whichever
  // test runs next in the same process.
  void TearDown() override {
    Log::ClearCaptured();
    Log::SetLevel(LogLevel::kWarning);
    Log::SetEchoToStderr(true);
  }
};

TEST_F(LogTest, CaptureKeepsLinesInOrderUntilCleared) {
  Log::Write("first");
  Log::Write("");
  Log::Write("third line");
  EXPECT_EQ(Log::Captured(), (std::vector<std::string>{"first", "", "third line"}));
  EXPECT_TRUE(Log::CapturedContains("rd li"));
  EXPECT_FALSE(Log::CapturedContains("fourth"));
  Log::ClearCaptured();
  EXPECT_TRUE(Log::Captured().empty());
  EXPECT_FALSE(Log::CapturedContains("first"));
}

TEST_F(LogTest, SilencedEchoStillCaptures) {
  // Stderr must be redirected before the first write, so that the silenced line would show up in
  // the result if it were echoed.
  testing::internal::CaptureStderr();
  Log::Write("quiet line");
  Log::SetEchoToStderr(true);
  Log::Write("loud line");
  Log::SetEchoToStderr(false);
  std::string echoed = testing::internal::GetCapturedStderr();
  EXPECT_EQ(echoed, "loud line\n");
  EXPECT_TRUE(Log::CapturedContains("quiet line"));
  EXPECT_TRUE(Log::CapturedContains("loud line"));
}

// A quiet default hides the ordinary lines from the terminal, but tests and the run summary read
// the capture, so no level may drop a line from it.
TEST_F(LogTest, TheLevelDecidesWhatReachesStderrAndNeverWhatIsCaptured) {
  // Write() ranks as kInfo and gets no prefix: "plain" is missing at kWarning and appears at
  // kInfo. The rows grow with the threshold, from one echoed line at kError to all five at kDebug.
  const struct {
    LogLevel threshold;
    const char* echoed;
  } cases[] = {
      {LogLevel::kError, "error: e\n"},
      {LogLevel::kWarning, "error: e\nwarning: w\n"},
      {LogLevel::kInfo, "error: e\nwarning: w\ni\nplain\n"},
      {LogLevel::kDebug, "error: e\nwarning: w\ni\nplain\nd\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(Log::LevelName(c.threshold));
    Log::ClearCaptured();
    Log::SetLevel(c.threshold);
    Log::SetEchoToStderr(true);
    testing::internal::CaptureStderr();
    Log::Error("e");
    Log::Warning("w");
    Log::Info("i");
    Log::Write("plain");
    Log::Debug("d");
    Log::SetEchoToStderr(false);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), c.echoed);
    // The capture holds the bare text "e", not "error: e"; the prefix belongs to the echo alone.
    EXPECT_EQ(Log::Captured(), (std::vector<std::string>{"e", "w", "i", "plain", "d"}));
  }
}

TEST_F(LogTest, LevelNamesParseBackAndAnythingElseIsRefused) {
  for (LogLevel level : {LogLevel::kError, LogLevel::kWarning, LogLevel::kInfo, LogLevel::kDebug}) {
    LogLevel parsed = LogLevel::kError;
    EXPECT_TRUE(Log::ParseLevel(Log::LevelName(level), &parsed));
    EXPECT_EQ(parsed, level);
  }
  // Matching is case-sensitive and takes neither numbers nor short forms. The null output pointer
  // shows that a refusal writes no result.
  for (const char* bad : {"", "Info", "verbose", "2", "warn"}) {
    SCOPED_TRACE(bad);
    EXPECT_FALSE(Log::ParseLevel(bad, nullptr));
  }
}

TEST_F(LogTest, LinesFromSeveralThreadsArriveWholeAndNoneIsLost) {
  constexpr int kThreads = 4;
  constexpr int kLines = 2000;
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([t] {
      for (int i = 0; i < kLines; ++i) {
        Log::Write("thread " + std::to_string(t) + " line " + std::to_string(i));
      }
    });
  }
  // Joining first means no writer is still appending while the lines are read.
  for (std::thread& thread : threads) thread.join();

  const std::vector<std::string>& lines = Log::Captured();
  ASSERT_EQ(lines.size(), static_cast<size_t>(kThreads * kLines));
  // Each thread's lines appear complete and in the order it wrote them.
  std::vector<int> next(kThreads, 0);
  for (const std::string& line : lines) {
    int t = -1;
    int i = -1;
    ASSERT_EQ(std::sscanf(line.c_str(), "thread %d line %d", &t, &i), 2) << line;
    ASSERT_TRUE(t >= 0 && t < kThreads) << line;
    ASSERT_EQ(i, next[t]) << line;
    ++next[t];
  }
}

}  // namespace
}  // namespace engine
