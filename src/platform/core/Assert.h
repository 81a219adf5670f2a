#pragma once
// Checks of programming errors: conditions that only a fault in our own code can break (a name
// scheduled that no component registered, a builder that forgot a required field), never bad
// input, which gets a clear log line and a safe path instead. A failed check writes an error line
// naming file:line and the message to the Log, then aborts in debug builds and wherever a test
// made failures fatal; a release build logs and goes on, so a player meets a log line, not a crash.
//   BRINE_ASSERT(methods_.Has(name), "no method '" + name + "' registered");
//   if (!BRINE_ASSERT(player, "the controller has no player")) return;
// The macro is an expression that is true when the condition holds, so code that must not go on
// after a failed check in release returns on it. The message is built only when the check fails.
#include <string>

#define BRINE_ASSERT(condition, message) \
  (static_cast<bool>(condition) ||       \
   ::engine::Assert::Fail(#condition, (message), __FILE__, __LINE__))

namespace engine {

class Assert {
 public:
  // Logs the failure at error level and aborts when failures are fatal; returns false otherwise.
  static bool Fail(const char* condition, const std::string& message, const char* file, int line);

  // Fatal by default in debug builds (no NDEBUG); test programs make them fatal in every build.
  static void SetFatal(bool isFatal);
  static bool isFatal();
  // Failures since the process started, fatal or not.
  static int failureCount();
};

}  // namespace engine
