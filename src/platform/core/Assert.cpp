#include "platform/core/Assert.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/core/Log.h"

namespace engine {

namespace {

#ifdef NDEBUG
constexpr bool kFatalByDefault = false;
#else
constexpr bool kFatalByDefault = true;
#endif

// Process-wide like the Log it writes to: a check may fail before any engine exists or after the
// last one ended. Atomics, because worker threads check too.
std::atomic<bool> isFailureFatal{kFatalByDefault};
std::atomic<int> failures{0};

// The path from the source tree's src/ folder on: the build machine's folders say nothing to a
// reader of a player's log.
std::string SourcePath(const char* file) {
  const std::string path(file);
  const size_t at = path.rfind("/src/");
  return at == std::string::npos ? path : path.substr(at + 1);
}

}  // namespace

bool Assert::Fail(const char* condition, const std::string& message, const char* file,
                  int line) {
  failures.fetch_add(1);
  const std::string text = SourcePath(file) + ":" + std::to_string(line) + ": assertion '" +
                           condition + "' failed: " + message;
  Log::Error(text);
  if (isFailureFatal.load()) {
    // Stderr whatever the Log's echo setting: this is the last line the process writes.
    std::fprintf(stderr, "fatal: %s\n", text.c_str());
    std::fflush(stderr);
    std::abort();
  }
  return false;
}

void Assert::SetFatal(bool isFatal) { isFailureFatal.store(isFatal); }

bool Assert::isFatal() { return isFailureFatal.load(); }

int Assert::failureCount() { return failures.load(); }

}  // namespace engine
