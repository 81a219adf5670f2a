#pragma once
// The engine's log: plain text lines, no levels. Every line goes to stderr (unless silenced) and
// to an in-memory capture that tests and the headless run summary read.
#include <string>
#include <vector>

namespace engine {

class Log {
 public:
  static void Write(const std::string& line);

  // Lines written since the last ClearCaptured(), oldest first.
  static const std::vector<std::string>& Captured();
  static void ClearCaptured();
  // True when some captured line contains text.
  static bool CapturedContains(const std::string& text);

  // Stops (or resumes) the copy to stderr; the capture goes on either way.
  static void SetEchoToStderr(bool echo);
};

}  // namespace engine
