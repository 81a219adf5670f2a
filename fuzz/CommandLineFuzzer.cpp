// The brine executable's command line. The input is the argument list with a NUL byte between
// arguments. Beyond not crashing: a parse either succeeds quietly or fails with a message, and
// accepted values are within what the rest of the program relies on.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "support/FuzzCheck.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::vector<std::string> arguments;
  std::string current;
  for (size_t i = 0; i < size; ++i) {
    if (data[i] == 0) {
      arguments.push_back(std::move(current));
      current.clear();
    } else {
      current.push_back(static_cast<char>(data[i]));
    }
  }
  if (size > 0) arguments.push_back(std::move(current));

  brine::CommandLine commandLine;
  const bool isParsed = commandLine.Parse(arguments);
  fuzz::FuzzCheck::That(isParsed == commandLine.error().empty(),
                        "a parse fails exactly when it says why");
  if (!isParsed) return 0;
  const brine::CommandLineOptions& options = commandLine.options();
  fuzz::FuzzCheck::That(std::isfinite(options.seconds) && options.seconds >= 0.0,
                        "--seconds is a finite number of 0 or more");
  if (options.mode == brine::RunMode::kAdventure) {
    fuzz::FuzzCheck::That(
        options.modeNumber >= 1 && options.modeNumber <= brine::CommandLine::kAdventureCount,
        "an adventure number is from 1 to 12");
  }
  fuzz::FuzzCheck::That(options.modeNumber >= 0, "a mode number is never negative");
  return 0;
}
