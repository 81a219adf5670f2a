#include "app/CommandLine.h"

#include <charconv>
#include <cmath>
#include <cstdlib>

namespace brine {
namespace {

bool ParseUnsigned(const std::string& text, uint64_t* out) {
  if (text.empty()) return false;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), *out);
  return error == std::errc() && end == text.data() + text.size();
}

bool ParseSeconds(const std::string& text, double* out) {
  if (text.empty()) return false;
  char* end = nullptr;
  double value = std::strtod(text.c_str(), &end);
  if (end != text.c_str() + text.size() || !std::isfinite(value) || value < 0.0) return false;
  *out = value;
  return true;
}

}  // namespace

bool CommandLine::Fail(const std::string& message) {
  error_ = message;
  return false;
}

bool CommandLine::Parse(int argc, const char* const* argv) {
  std::vector<std::string> arguments;
  for (int i = 1; i < argc; ++i) arguments.emplace_back(argv[i]);
  return Parse(arguments);
}

bool CommandLine::Parse(const std::vector<std::string>& arguments) {
  options_ = CommandLineOptions{};
  error_.clear();
  for (size_t i = 0; i < arguments.size(); ++i) {
    const std::string& option = arguments[i];
    // Options taking a value read the next argument.
    auto value = [&](std::string* out) {
      if (i + 1 >= arguments.size() || arguments[i + 1].rfind("--", 0) == 0) return false;
      *out = arguments[++i];
      return true;
    };
    std::string text;
    if (option == "--headless") {
      options_.isHeadless = true;
    } else if (option == "--autoplay") {
      options_.isAutoplay = true;
    } else if (option == "--print-progress") {
      options_.isPrintProgress = true;
    } else if (option == "--help" || option == "-h") {
      options_.isHelp = true;
    } else if (option == "--version") {
      options_.isVersion = true;
    } else if (option == "--platform") {
      if (!value(&text) || !engine::Application::ParsePlatform(text, &options_.platform)) {
        return Fail("--platform expects desktop, android or iphone");
      }
    } else if (option == "--data-dir") {
      if (!value(&options_.dataDir)) return Fail("--data-dir expects a folder");
    } else if (option == "--backend") {
      if (!value(&options_.backendUrl)) return Fail("--backend expects a URL");
    } else if (option == "--seed") {
      if (!value(&text) || !ParseUnsigned(text, &options_.seed)) {
        return Fail("--seed expects a whole number of 0 or more");
      }
      options_.hasSeed = true;
    } else if (option == "--seconds") {
      if (!value(&text) || !ParseSeconds(text, &options_.seconds)) {
        return Fail("--seconds expects a number of seconds of 0 or more");
      }
      options_.hasSeconds = true;
    } else if (option == "--runs") {
      uint64_t runs = 0;
      if (!value(&text) || !ParseUnsigned(text, &runs) || runs < 1 || runs > kMaxRuns) {
        return Fail("--runs expects a number of runs from 1 to " + std::to_string(kMaxRuns));
      }
      options_.runs = static_cast<int>(runs);
    } else if (option == "--screenshot") {
      if (!value(&options_.screenshotPath)) return Fail("--screenshot expects a file name");
    } else if (option == "--mode") {
      if (!ParseMode(arguments, i)) return false;
    } else {
      return Fail("unknown option '" + option + "'");
    }
  }
  return true;
}

bool CommandLine::ParseMode(const std::vector<std::string>& arguments, size_t& index) {
  if (index + 1 >= arguments.size()) return Fail("--mode expects wild, battle or adventure N");
  const std::string& mode = arguments[++index];
  if (mode == "wild") {
    options_.mode = RunMode::kWild;
    return true;
  }
  if (mode != "battle" && mode != "adventure") {
    return Fail("--mode expects wild, battle or adventure N, not '" + mode + "'");
  }
  options_.mode = mode == "battle" ? RunMode::kBattle : RunMode::kAdventure;
  uint64_t number = 0;
  bool hasNumber = index + 1 < arguments.size() && ParseUnsigned(arguments[index + 1], &number);
  if (options_.mode == RunMode::kAdventure &&
      (!hasNumber || number < 1 || number > kAdventureCount)) {
    return Fail("--mode adventure expects an adventure number from 1 to 12");
  }
  if (hasNumber) {
    if (number > 1000) return Fail("--mode battle expects a small battle number");
    options_.modeNumber = static_cast<int>(number);
    ++index;
  }
  return true;
}

std::string CommandLine::HelpText() {
  return "usage: brine [options]\n"
         "\n"
         "  --headless              run without a window (the default where no display exists)\n"
         "  --platform NAME         desktop, android or iphone: which device paths run\n"
         "  --data-dir DIR          folder for saves and caches (default ~/.local/share/brine)\n"
         "  --backend URL           base address of the remote configuration, cloud files and\n"
         "                          ad fills (brine-backend); offline without one\n"
         "  --seed N                seed of the random numbers, for repeatable runs\n"
         "  --autoplay              a bot plays headless from the splash through the menu,\n"
         "                          one run (or --runs N), with a summary of each and a total\n"
         "  --mode wild|battle [N]|adventure N\n"
         "                          which run to play (battle N: creature type 1-9)\n"
         "  --runs N                autoplay: runs to play one after the other (default 1)\n"
         "  --seconds S             seconds to run before exiting (windowed: until the window\n"
         "                          closes; autoplay: the limit of each run, which otherwise\n"
         "                          ends by itself; headless: the splash and menu, default 1)\n"
         "  --screenshot FILE       save the last frame as PNG (draws offscreen when no\n"
         "                          display exists)\n"
         "  --print-progress        print the stored progress and exit; the save is not changed\n"
         "  --help                  this text\n"
         "  --version               the version\n";
}

}  // namespace brine
