/*
 * Turns the program's arguments into CommandLineOptions and writes the help text, both from one
 * table of rules, so an option added there is parsed and listed at once. Parse splits an argument
 * into name and values, finds the rule and lets its apply function check and store them. The first
 * failure stops the parsing with a message in error_, and options_ may then be half filled, so the
 * result counts only when Parse returns true. Conflicts between options are tested after the last
 * argument, which makes their order irrelevant.
 */
#include "app/CommandLine.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <set>

namespace brine {
namespace {

// The whole text must be digits: a sign, a leading space or a value beyond 64 bits fails. With
// "12x" the 12 is already in *out when the answer is false, so callers must go by the result.
bool ParseUnsigned(const std::string& text, uint64_t* out) {
  if (text.empty()) return false;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), *out);
  return error == std::errc() && end == text.data() + text.size();
}

// Accepts what strtod accepts, so "1e2" is 100 seconds. It also reads "inf" and "nan", which the
// finite test turns away. *out is written only on success.
bool ParseSeconds(const std::string& text, double* out) {
  if (text.empty()) return false;
  char* end = nullptr;
  double value = std::strtod(text.c_str(), &end);
  if (end != text.c_str() + text.size() || !std::isfinite(value) || value < 0.0) return false;
  *out = value;
  return true;
}

// The limits are compared in 64 bits before the number is narrowed; 4294967297 would otherwise
// wrap to 1 and pass. low must not be negative, as the cast would make it huge.
bool ParseInRange(const std::string& text, int low, int high, int* out) {
  uint64_t number = 0;
  if (!ParseUnsigned(text, &number) || number < static_cast<uint64_t>(low) ||
      number > static_cast<uint64_t>(high)) {
    return false;
  }
  *out = static_cast<int>(number);
  return true;
}

// "http://host[:port][/path]" or https; the host may not be empty.
bool IsHttpUrl(const std::string& text) {
  for (const char* scheme : {"http://", "https://"}) {
    const std::string prefix = scheme;
    if (text.rfind(prefix, 0) != 0) continue;
    const std::string rest = text.substr(prefix.size());
    if (rest.empty() || rest[0] == '/' || rest[0] == ':') return false;
    // Needs unsigned char: where char is signed, the bytes of a non-ASCII letter would be negative
    // and fail the test for spaces and control characters.
    for (unsigned char c : rest) {
      if (c <= 0x20 || c == 0x7f) return false;
    }
    return true;
  }
  return false;
}

// One option: how it looks, what --help says of it, and how its values are checked and stored.
// apply gets the option's values (none for a flag) and answers false with the expectation in
// *why; the caller puts the option's name in front.
struct OptionRule {
  // The full spelling with its dashes, since FindRule compares the whole name.
  const char* name;
  // Value syntax for the help ("" for a flag).
  const char* syntax;
  // Help text; '\n' starts a continuation line.
  const char* help;
  // A plain function pointer, so the lambdas in the table cannot capture anything. Parse passes at
  // least one non-empty value to every option that has a syntax, which is why they read v[0]
  // unchecked.
  bool (*apply)(const std::vector<std::string>& values, CommandLineOptions* o, std::string* why);
  // --mode takes a second value (the number) after battle and adventure.
  bool takesModeNumber = false;
};

// Built on the first call and shared afterwards, so pointers to its rules stay valid. The help
// lists the options in this order.
const std::vector<OptionRule>& Rules() {
  static const std::vector<OptionRule> rules = {
      {"--headless", "", "run without a window (the default where no display exists)",
       [](const auto&, CommandLineOptions* o, std::string*) { return o->isHeadless = true; }},
      {"--platform", "NAME", "desktop, android or iphone: which device paths run",
       [](const auto& v, CommandLineOptions* o, std::string* why) {
         *why = "desktop, android or iphone";
         // The expectation is written before the check; Parse reads it only when the answer is
         // false.
         return engine::Application::ParsePlatform(v[0], &o->platform);
       }},
      {"--data-dir", "DIR",
       "folder for saves and caches (default $BRINE_DATA_DIR, else\n"
       "$XDG_DATA_HOME/brine, else ~/.local/share/brine)",
       [](const auto& v, CommandLineOptions* o, std::string*) {
         o->dataDir = v[0];
         return true;
       }},
      {"--backend", "URL",
       "base address (http:// or https://) of the remote configuration,\n"
       "cloud files and ad fills; offline without one",
       [](const auto& v, CommandLineOptions* o, std::string* why) {
         *why = "an address starting with http:// or https://";
         o->backendUrl = v[0];
         return IsHttpUrl(v[0]);
       }},
      {"--seed", "N", "seed of the random numbers, for repeatable runs",
       [](const auto& v, CommandLineOptions* o, std::string* why) {
         *why = "a whole number of 0 or more";
         // The assignment is also the answer. hasSeed tells a given seed of 0 from no seed at all.
         return o->hasSeed = ParseUnsigned(v[0], &o->seed);
       }},
      {"--autoplay", "",
       "a bot plays headless from the splash through the menu,\n"
       "one run (or --runs N), with a summary of each and a total;\n"
       "with --screenshot its run is drawn and the run's last frame saved",
       [](const auto&, CommandLineOptions* o, std::string*) { return o->isAutoplay = true; }},
      {"--runs", "N", "autoplay: runs to play one after the other (default 1)",
       [](const auto& v, CommandLineOptions* o, std::string* why) {
         *why = "a number of runs from 1 to " + std::to_string(CommandLine::kMaxRuns);
         return ParseInRange(v[0], 1, CommandLine::kMaxRuns, &o->runs);
       }},
      {"--mode", "wild|battle N|adventure N",
       "which run to play (battle N: creature type 1-9;\nadventure N: 1-12)",
       [](const auto& v, CommandLineOptions* o, std::string* why) {
         o->hasMode = true;
         if (v[0] == "wild" && v.size() == 1) {
           o->mode = RunMode::kWild;
           return true;
         }
         if (v[0] == "battle") {
           o->mode = RunMode::kBattle;
           *why = "battle N with a creature type from 1 to 9";
           // The size is tested first because "--mode battle" as the last argument arrives with
           // one value. The limit is a constant while the texts spell out 9, so changing one means
           // changing the other; the same goes for the adventures.
           return v.size() == 2 &&
                  ParseInRange(v[1], 1, CommandLine::kBattleTypeCount, &o->modeNumber);
         }
         if (v[0] == "adventure") {
           o->mode = RunMode::kAdventure;
           *why = "adventure N with an adventure number from 1 to 12";
           return v.size() == 2 &&
                  ParseInRange(v[1], 1, CommandLine::kAdventureCount, &o->modeNumber);
         }
         *why = "wild, battle N or adventure N";
         return false;
       },
       true},
      {"--seconds", "S",
       "seconds to run before exiting (windowed: until the window\n"
       "closes; autoplay: the limit of each run, which otherwise\n"
       "ends by itself; headless: the splash and menu, default 1)",
       [](const auto& v, CommandLineOptions* o, std::string* why) {
         *why = "a number of seconds of 0 or more";
         // hasSeconds keeps a given 0 apart from an option that was left out.
         return o->hasSeconds = ParseSeconds(v[0], &o->seconds);
       }},
      {"--screenshot", "FILE",
       "save the last frame as PNG (draws offscreen when no\ndisplay exists; refused with --headless)",
       [](const auto& v, CommandLineOptions* o, std::string*) {
         o->screenshotPath = v[0];
         return true;
       }},
      {"--log-level", "LEVEL",
       "error, warning (the default), info or debug: the least\n"
       "important lines printed on standard error",
       [](const auto& v, CommandLineOptions* o, std::string* why) {
         *why = "error, warning, info or debug";
         return engine::Log::ParseLevel(v[0], &o->logLevel);
       }},
      {"--record", "FILE", "record the whole session (menu, runs, every input) into FILE",
       [](const auto& v, CommandLineOptions* o, std::string*) {
         o->recordPath = v[0];
         return true;
       }},
      {"--replay", "FILE",
       "play a recorded session back (in a temporary data folder)\n"
       "and compare its state hashes with the recorded ones",
       [](const auto& v, CommandLineOptions* o, std::string*) {
         o->replayPath = v[0];
         return true;
       }},
      {"--print-progress", "", "print the stored progress and exit; the save is not changed",
       [](const auto&, CommandLineOptions* o, std::string*) { return o->isPrintProgress = true; }},
      {"--reset-progress", "",
       "start over: asks first, then moves the save aside (into a\n"
       "reset-* folder of the data folder), never deletes it",
       [](const auto&, CommandLineOptions* o, std::string*) { return o->isResetProgress = true; }},
      {"--yes", "", "answer yes to --reset-progress's question",
       [](const auto&, CommandLineOptions* o, std::string*) { return o->isYes = true; }},
      {"--help", "", "this text",
       [](const auto&, CommandLineOptions* o, std::string*) { return o->isHelp = true; }},
      {"--version", "", "the version",
       [](const auto&, CommandLineOptions* o, std::string*) { return o->isVersion = true; }},
  };
  return rules;
}

// Returns null for an unknown name; shortened long names are not recognised. The short forms look
// up their long names, so both spellings share one rule.
const OptionRule* FindRule(const std::string& name) {
  for (const OptionRule& rule : Rules()) {
    if (name == rule.name) return &rule;
  }
  if (name == "-h") return FindRule("--help");
  if (name == "-y") return FindRule("--yes");
  return nullptr;
}

// Only two dashes count. "--seconds -5" therefore takes "-5" as its value and fails in
// ParseSeconds, not for lack of a value.
bool IsOptionLike(const std::string& text) { return text.rfind("--", 0) == 0; }

}  // namespace

bool CommandLine::Parse(int argc, const char* const* argv) {
  std::vector<std::string> arguments;
  // Starts at 1 because argv[0] is the program's own name.
  for (int i = 1; i < argc; ++i) arguments.emplace_back(argv[i]);
  return Parse(arguments);
}

bool CommandLine::Parse(const std::vector<std::string>& arguments) {
  // Starts from defaults, so nothing of an earlier Parse on the same object remains.
  options_ = CommandLineOptions{};
  error_.clear();
  // Holds options with values only; a repeated flag just sets the same field again.
  std::set<std::string> valuedSeen;
  auto fail = [this](const std::string& message) {
    error_ = message;
    return false;
  };
  for (size_t i = 0; i < arguments.size(); ++i) {
    std::string name = arguments[i];
    std::vector<std::string> values;
    bool hasInlineValue = false;
    // Splits at the first equals sign, so "--data-dir=/a=b" gives "/a=b". The value has to be
    // copied before the name is cut short.
    if (std::size_t equals = name.find('='); IsOptionLike(name) && equals != std::string::npos) {
      values.push_back(name.substr(equals + 1));
      name.resize(equals);
      hasInlineValue = true;
    }
    const OptionRule* rule = FindRule(name);
    if (rule == nullptr) {
      return fail(IsOptionLike(name) || name.rfind('-', 0) == 0
                      ? "unknown option '" + name + "'"
                      : "unexpected argument '" + name + "' (options start with --)");
    }
    const std::string shown = rule->name;
    const bool isFlag = rule->syntax[0] == '\0';
    if (isFlag && hasInlineValue) return fail(shown + " takes no value");
    if (!isFlag) {
      if (!hasInlineValue) {
        // A following argument that starts with two dashes is taken for the next option; such a
        // value can still be given as "--data-dir=--x".
        if (i + 1 >= arguments.size() || IsOptionLike(arguments[i + 1])) {
          return fail(shown + " expects " + rule->syntax);
        }
        values.push_back(arguments[++i]);
      }
      // The number after battle or adventure.
      if (rule->takesModeNumber && values[0] != "wild" && i + 1 < arguments.size() &&
          !IsOptionLike(arguments[i + 1])) {
        // Both "--mode battle 3" and "--mode=battle 3" end up as the values "battle" and "3".
        // After wild nothing more is taken, so "--mode wild 3" fails on the 3 as an unexpected
        // argument.
        values.push_back(arguments[++i]);
      }
      // "--record=" would otherwise store an empty path, which the checks below read as not given.
      for (const std::string& value : values) {
        if (value.empty()) return fail(shown + " expects " + rule->syntax + ", not an empty value");
      }
      // A second use is an error and does not replace the first value.
      if (!valuedSeen.insert(shown).second) return fail(shown + " is given more than once");
    }
    std::string why;
    if (!rule->apply(values, &options_, &why)) {
      std::string given;
      for (const std::string& value : values) given += (given.empty() ? "" : " ") + value;
      // An apply function that leaves no expectation gets the option's syntax in its place. For
      // "--mode battle 12" the values are joined, so the message quotes 'battle 12'.
      return fail(shown + " expects " + (why.empty() ? rule->syntax : why) + ", not '" + given +
                  "'");
    }
  }
  // Stands after the loop so that --yes may come before --reset-progress.
  if (options_.isYes && !options_.isResetProgress) {
    return fail("--yes only answers --reset-progress");
  }
  if (options_.isResetProgress && options_.isPrintProgress) {
    return fail("--reset-progress and --print-progress cannot go together");
  }
  if (!options_.recordPath.empty() && !options_.replayPath.empty()) {
    return fail("--record and --replay cannot go together");
  }
  return true;
}

// Each option's text starts in column 26. "  --seed N" is 10 characters long and gets 16 spaces; a
// head of more than 24 stands alone with its text on the next line, which leaves at least two
// spaces between head and text.
std::string CommandLine::HelpText() {
  constexpr std::size_t kHelpColumn = 26;
  std::string text = "Usage: brine [options]\n\n";
  for (const OptionRule& rule : Rules()) {
    std::string head = std::string("  ") + rule.name;
    if (rule.syntax[0] != '\0') head += std::string(" ") + rule.syntax;
    std::string help = rule.help;
    std::size_t lineEnd = help.find('\n');
    std::string first = help.substr(0, lineEnd);
    // A long head takes its own line, the help follows below it.
    if (head.size() + 2 > kHelpColumn) {
      text += head + "\n" + std::string(kHelpColumn, ' ') + first + "\n";
    } else {
      text += head + std::string(kHelpColumn - head.size(), ' ') + first + "\n";
    }
    while (lineEnd != std::string::npos) {
      std::size_t next = help.find('\n', lineEnd + 1);
      // On the last piece next is npos and the length comes out far too large; substr stops at the
      // end of the text, so the rest is taken whole.
      text += std::string(kHelpColumn, ' ') + help.substr(lineEnd + 1, next - lineEnd - 1) + "\n";
      lineEnd = next;
    }
  }
  text +=
      "\nSettings (window, volumes, vsync, frame cap) are read from\n"
      "$XDG_CONFIG_HOME/brine/settings.ini, else ~/.config/brine/settings.ini.\n"
      "Exit status: 0 done, 1 the run or command failed, 2 bad command line.\n";
  return text;
}

}  // namespace brine
