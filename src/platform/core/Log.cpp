#include "platform/core/Log.h"

#include <cstdio>
#include <mutex>

namespace engine {

namespace {

// One lock guards both sinks so a background thread's line never interleaves with another's,
// neither in the capture nor on stderr.
struct LogState {
  std::mutex mutex;
  std::vector<std::string> captured;
  bool isEchoing = true;
  LogLevel threshold = LogLevel::kWarning;
};

LogState& State() {
  // Leaked on purpose: lines written from static destructors at exit must still find the log.
  static LogState* state = new LogState();
  return *state;
}

}  // namespace

void Log::Write(LogLevel level, const std::string& line) {
  LogState& state = State();
  std::lock_guard<std::mutex> lock(state.mutex);
  state.captured.push_back(line);
  if (state.isEchoing && level <= state.threshold) {
    if (level <= LogLevel::kWarning) {
      std::fputs(LevelName(level), stderr);
      std::fputs(": ", stderr);
    }
    std::fwrite(line.data(), 1, line.size(), stderr);
    std::fputc('\n', stderr);
  }
}

void Log::SetLevel(LogLevel level) {
  LogState& state = State();
  std::lock_guard<std::mutex> lock(state.mutex);
  state.threshold = level;
}

LogLevel Log::level() {
  LogState& state = State();
  std::lock_guard<std::mutex> lock(state.mutex);
  return state.threshold;
}

bool Log::ParseLevel(const std::string& text, LogLevel* out) {
  for (LogLevel candidate :
       {LogLevel::kError, LogLevel::kWarning, LogLevel::kInfo, LogLevel::kDebug}) {
    if (text == LevelName(candidate)) {
      if (out != nullptr) *out = candidate;
      return true;
    }
  }
  return false;
}

const char* Log::LevelName(LogLevel level) {
  switch (level) {
    case LogLevel::kError:
      return "error";
    case LogLevel::kWarning:
      return "warning";
    case LogLevel::kInfo:
      return "info";
    case LogLevel::kDebug:
      return "debug";
  }
  return "info";
}

const std::vector<std::string>& Log::Captured() {
  // Readers are tests and the end-of-run summary, on the main thread after writers are done; the
  // reference stays valid because the vector lives for the whole process.
  return State().captured;
}

void Log::ClearCaptured() {
  LogState& state = State();
  std::lock_guard<std::mutex> lock(state.mutex);
  state.captured.clear();
}

bool Log::CapturedContains(const std::string& text) {
  LogState& state = State();
  std::lock_guard<std::mutex> lock(state.mutex);
  for (const std::string& line : state.captured) {
    if (line.find(text) != std::string::npos) return true;
  }
  return false;
}

void Log::SetEchoToStderr(bool echo) {
  LogState& state = State();
  std::lock_guard<std::mutex> lock(state.mutex);
  state.isEchoing = echo;
}

}  // namespace engine
