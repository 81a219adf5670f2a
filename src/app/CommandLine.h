#pragma once
// The brine executable's options. Parse never exits or prints: it fills options() or, for bad
// input, error() with one line saying what was expected; main decides (exit 2 on errors).
// Every option is one row of a table (name, value syntax, help, and the function that checks and
// stores its value), so each is validated the same way: a value is the next argument or follows
// '=', never starts with "--", is never empty, and an option that takes a value may be given once.
// The help text is made from the same table; the man page is made from the help text.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/Application.h"
#include "platform/core/Log.h"

namespace brine {

enum class RunMode { kWild, kBattle, kAdventure };

struct CommandLineOptions {
  bool isHeadless = false;
  engine::RuntimePlatform platform = engine::RuntimePlatform::kDesktop;
  // Empty: the default data folder (BRINE_DATA_DIR, else the XDG data folder).
  std::string dataDir;
  std::string backendUrl;
  bool hasSeed = false;
  uint64_t seed = 0;
  bool isAutoplay = false;
  // Autoplay: runs played one after the other through the menu.
  int runs = 1;
  RunMode mode = RunMode::kWild;
  bool hasMode = false;
  // The battle's creature type (1-9) or the adventure number (1-12); 0 for a wild run.
  int modeNumber = 0;
  // Seconds to run; default one (autoplay: until the run ends). Headless, game time and real
  // time advance together, one fixed frame at a time.
  double seconds = 1.0;
  bool hasSeconds = false;
  std::string screenshotPath;
  engine::LogLevel logLevel = engine::LogLevel::kWarning;
  // Record the whole session into this file; empty for none.
  std::string recordPath;
  // Play this recording back instead of a new session; empty for none.
  std::string replayPath;
  bool isPrintProgress = false;
  bool isResetProgress = false;
  // Answers the reset's question with yes.
  bool isYes = false;
  bool isHelp = false;
  bool isVersion = false;
};

class CommandLine {
 public:
  bool Parse(const std::vector<std::string>& arguments);
  bool Parse(int argc, const char* const* argv);
  const CommandLineOptions& options() const { return options_; }
  const std::string& error() const { return error_; }

  static std::string HelpText();
  static constexpr int kAdventureCount = 12;
  static constexpr int kBattleTypeCount = 9;
  static constexpr int kMaxRuns = 1000;

 private:
  CommandLineOptions options_;
  std::string error_;
};

}  // namespace brine
