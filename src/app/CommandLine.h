#pragma once
// The brine executable's options. Parse never exits or prints: it fills options() or, for a bad
// option, error() with a message saying what was expected; main decides (exit 2 on errors).
#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/Application.h"

namespace brine {

enum class RunMode { kWild, kBattle, kAdventure };

struct CommandLineOptions {
  bool isHeadless = false;
  engine::RuntimePlatform platform = engine::RuntimePlatform::kDesktop;
  // Empty: the default data folder.
  std::string dataDir;
  std::string backendUrl;
  bool hasSeed = false;
  uint64_t seed = 0;
  bool isAutoplay = false;
  RunMode mode = RunMode::kWild;
  // The battle or adventure number given after the mode; 0 when none.
  int modeNumber = 0;
  // Seconds to run; default one (autoplay: until the run ends). Headless, game time and real
  // time advance together, one fixed frame at a time.
  double seconds = 1.0;
  bool hasSeconds = false;
  std::string screenshotPath;
  // Autoplay: runs played one after the other through the menu.
  int runs = 1;
  bool isPrintProgress = false;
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
  static constexpr int kMaxRuns = 1000;

 private:
  bool Fail(const std::string& message);
  bool ParseMode(const std::vector<std::string>& arguments, size_t& index);

  CommandLineOptions options_;
  std::string error_;
};

}  // namespace brine
