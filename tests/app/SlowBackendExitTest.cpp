#include <gtest/gtest.h>
#include <stdlib.h>

#include <chrono>
#include <filesystem>
#include <string>

#include "BrineProcess.h"
#include "support/MisbehavingServer.h"

namespace {

namespace fs = std::filesystem;
using engine_test::MisbehavingServer;

// The game started against a backend that holds its transfers must still end as soon as its run
// does: the remote configuration fetched at start-up is outstanding when the engine ends.
TEST(SlowBackendExitTest, GameEndsAtOnceWhateverTheBackendDoes) {
  for (auto behaviour : {MisbehavingServer::kNeverAnswer, MisbehavingServer::kTrickleHeaders,
                         MisbehavingServer::kTrickleBody}) {
    SCOPED_TRACE(behaviour);
    std::string pattern = (fs::temp_directory_path() / "brine-slow-backend-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    MisbehavingServer backend(behaviour, 200);
    auto started = std::chrono::steady_clock::now();
    auto result = brine_app_test::RunBrine(
        "--headless --autoplay --mode wild --seed 3 --seconds 1 "
        "--data-dir " +
        pattern + " --backend " + backend.url());
    double took = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    fs::remove_all(pattern);
    EXPECT_EQ(result.exitCode, 0) << result.output;
    EXPECT_GE(backend.connectionCount(), 1);
    // The run itself takes well under a second of real time; the no-progress timeout of a
    // transfer is 10 s and a trickle never ends.
    EXPECT_LT(took, 8.0) << result.output;
  }
}

}  // namespace
