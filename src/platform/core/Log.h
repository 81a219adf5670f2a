#pragma once
// The engine's log: plain text lines with a level. Every line goes to an in-memory capture that
// tests and the headless run summary read, whatever its level; a line at or above the threshold
// (warning by default, so a normal session is quiet) is also echoed to stderr, warnings and errors
// with their level in front. Write without a level is an info line, the ordinary diagnostic.
#include <string>
#include <vector>

namespace engine {

// Ordered from the most to the least important.
enum class LogLevel { kError, kWarning, kInfo, kDebug };

class Log {
 public:
  static void Write(const std::string& line) { Write(LogLevel::kInfo, line); }
  static void Write(LogLevel level, const std::string& line);
  static void Error(const std::string& line) { Write(LogLevel::kError, line); }
  static void Warning(const std::string& line) { Write(LogLevel::kWarning, line); }
  static void Info(const std::string& line) { Write(LogLevel::kInfo, line); }
  static void Debug(const std::string& line) { Write(LogLevel::kDebug, line); }

  // Lines at this level or a more important one reach stderr.
  static void SetLevel(LogLevel level);
  static LogLevel level();
  // Parses "error", "warning", "info" or "debug"; false for anything else.
  static bool ParseLevel(const std::string& text, LogLevel* out);
  static const char* LevelName(LogLevel level);

  // Lines written since the last ClearCaptured(), oldest first, at every level.
  static const std::vector<std::string>& Captured();
  static void ClearCaptured();
  // True when some captured line contains text.
  static bool CapturedContains(const std::string& text);

  // Stops (or resumes) the copy to stderr; the capture goes on either way.
  static void SetEchoToStderr(bool echo);
};

}  // namespace engine
