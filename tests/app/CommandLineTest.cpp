/*
 * Checks the command line in two layers. The CommandLineTest cases call CommandLine::Parse in
 * process and read the result through options() or, after a refusal, through error(). The
 * BrineExecutableTest case starts the built program through a shell and judges it by exit code and
 * standard output, so it also covers what happens once the arguments have been read. That last
 * case needs BRINE_EXECUTABLE to name a built program, and it gives the one run that opens a save
 * a temporary folder.
 */
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "app/CommandLine.h"

namespace brine {
namespace {

// One long valid line. Most values here are a single following argument, but --mode adventure
// takes two, so 3 must end up in modeNumber and not be refused as a stray argument.
TEST(CommandLineTest, ParsesEveryOption) {
  CommandLine commandLine;
  ASSERT_TRUE(commandLine.Parse({"--headless",
                                 "--platform",
                                 "android",
                                 "--data-dir",
                                 "/tmp/b",
                                 "--backend",
                                 "http://127.0.0.1:9",
                                 "--seed",
                                 "42",
                                 "--autoplay",
                                 "--mode",
                                 "adventure",
                                 "3",
                                 "--seconds",
                                 "2.5",
                                 "--screenshot",
                                 "out.png",
                                 "--print-progress",
                                 "--record",
                                 "s.rec"}))
      << commandLine.error();
  const CommandLineOptions& o = commandLine.options();
  EXPECT_TRUE(o.isHeadless);
  EXPECT_EQ(o.platform, engine::RuntimePlatform::kAndroid);
  EXPECT_EQ(o.dataDir, "/tmp/b");
  EXPECT_EQ(o.backendUrl, "http://127.0.0.1:9");
  EXPECT_TRUE(o.hasSeed);
  EXPECT_EQ(o.seed, 42u);
  EXPECT_TRUE(o.isAutoplay);
  EXPECT_EQ(o.mode, RunMode::kAdventure);
  EXPECT_EQ(o.modeNumber, 3);
  EXPECT_DOUBLE_EQ(o.seconds, 2.5);
  EXPECT_EQ(o.screenshotPath, "out.png");
  EXPECT_TRUE(o.isPrintProgress);
  EXPECT_EQ(o.recordPath, "s.rec");
}

TEST(CommandLineTest, DefaultsAndModesWithoutNumbers) {
  CommandLine commandLine;
  // An empty argument list is valid and leaves the defaults: wild mode, 1 second, no seed, one
  // run.
  ASSERT_TRUE(commandLine.Parse(std::vector<std::string>{}));
  EXPECT_EQ(commandLine.options().mode, RunMode::kWild);
  EXPECT_DOUBLE_EQ(commandLine.options().seconds, 1.0);
  EXPECT_FALSE(commandLine.options().hasSeed);
  EXPECT_EQ(commandLine.options().runs, 1);
  // The same object is parsed again from here on. Several of these lines give --mode, though a
  // repeat within one line is refused, so Parse has to count repeats afresh on each call.
  ASSERT_TRUE(commandLine.Parse({"--autoplay", "--runs", "3"}));
  EXPECT_EQ(commandLine.options().runs, 3);
  EXPECT_FALSE(commandLine.options().hasMode);
  EXPECT_EQ(commandLine.options().logLevel, engine::LogLevel::kWarning);
  ASSERT_TRUE(commandLine.Parse({"--mode", "wild", "--headless"}));
  // hasMode tells a wild mode that was asked for from the wild mode that is only the default.
  EXPECT_TRUE(commandLine.options().hasMode);
  EXPECT_TRUE(commandLine.options().isHeadless);
  // Both ends of each numbered mode, and the name=value form.
  ASSERT_TRUE(commandLine.Parse({"--mode", "battle", "1"}));
  EXPECT_EQ(commandLine.options().modeNumber, 1);
  ASSERT_TRUE(commandLine.Parse({"--mode", "battle", "9", "--log-level=debug"}));
  EXPECT_EQ(commandLine.options().mode, RunMode::kBattle);
  EXPECT_EQ(commandLine.options().modeNumber, 9);
  EXPECT_EQ(commandLine.options().logLevel, engine::LogLevel::kDebug);
  // With the name=value form the mode's number is still a separate argument after it.
  ASSERT_TRUE(commandLine.Parse({"--mode=adventure", "12", "--seed=4"}));
  EXPECT_EQ(commandLine.options().modeNumber, 12);
  EXPECT_EQ(commandLine.options().seed, 4u);
  ASSERT_TRUE(commandLine.Parse({"--replay=s.rec", "--headless"}));
  EXPECT_EQ(commandLine.options().replayPath, "s.rec");
  // -y has the same effect as --yes, which is accepted here because --reset-progress is there to
  // confirm.
  ASSERT_TRUE(commandLine.Parse({"--reset-progress", "-y"}));
  EXPECT_TRUE(commandLine.options().isResetProgress);
  EXPECT_TRUE(commandLine.options().isYes);
}

TEST(CommandLineTest, BadOptionsAreRefusedWithAMessageNamingTheOption) {
  struct Case {
    std::vector<std::string> arguments;
    // Only a part of the expected message, so the wording around it can change freely.
    const char* mentioned;
  };
  // Numbered modes are tried just outside both ends: battle with 0 and 10 for 1 to 9, adventure
  // with 0 and 13 for 1 to 12. Other rows hold pairs that are fine alone but refused together, and
  // values that look like the next option.
  const Case cases[] = {
      {{"--bogus"}, "--bogus"},
      {{"--platform", "windows"}, "--platform"},
      {{"--platform"}, "--platform"},
      {{"--seed", "-3"}, "--seed"},
      {{"--seed", "12x"}, "--seed"},
      {{"--runs", "0"}, "--runs"},
      {{"--runs", "1001"}, "--runs"},
      {{"--runs"}, "--runs"},
      {{"--seconds", "soon"}, "--seconds"},
      {{"--seconds", "-1"}, "--seconds"},
      {{"--mode", "adventure"}, "adventure"},
      {{"--mode", "adventure", "13"}, "adventure"},
      {{"--mode", "arcade"}, "arcade"},
      {{"--data-dir", "--headless"}, "--data-dir"},
      {{"--data-dir="}, "--data-dir"},
      {{"--mode", "battle"}, "1 to 9"},
      {{"--mode", "battle", "0"}, "1 to 9"},
      {{"--mode", "battle", "10"}, "1 to 9"},
      {{"--mode", "battle", "-1"}, "1 to 9"},
      {{"--mode", "adventure", "0"}, "1 to 12"},
      {{"--mode", "wild", "3"}, "unexpected argument '3'"},
      {{"--seed", "1", "--seed", "2"}, "more than once"},
      {{"--headless=yes"}, "--headless takes no value"},
      {{"--log-level", "loud"}, "--log-level"},
      {{"--backend", "127.0.0.1:8080"}, "http://"},
      {{"--backend", "http://"}, "--backend"},
      {{"--yes"}, "--reset-progress"},
      {{"--reset-progress", "--print-progress"}, "cannot go together"},
      {{"--record"}, "--record"},
      {{"--replay", "--headless"}, "--replay"},
      {{"--record", "a.rec", "--replay", "b.rec"}, "cannot go together"},
      {{"stray"}, "unexpected argument 'stray'"},
  };
  for (const Case& c : cases) {
    // Names the failing row by its first two arguments at most. Rows such as battle 0 and battle
    // 10 share a trace, and front() needs each row to have at least one argument.
    SCOPED_TRACE(c.arguments.front() + (c.arguments.size() > 1 ? " " + c.arguments[1] : ""));
    // A new object for each row, so an error left by one row cannot satisfy the next.
    CommandLine commandLine;
    EXPECT_FALSE(commandLine.Parse(c.arguments));
    EXPECT_NE(commandLine.error().find(c.mentioned), std::string::npos) << commandLine.error();
    // The message has to stay on one line.
    EXPECT_EQ(commandLine.error().find('\n'), std::string::npos) << commandLine.error();
  }
}

// Runs the built executable and returns its exit code and standard output.
int RunBrine(const std::string& arguments, std::string* output) {
  // The shell splits this line at spaces, so an argument that holds spaces needs its own quotes.
  std::string command = std::string(BRINE_EXECUTABLE) + " " + arguments + " 2>/dev/null";
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return -1;
  // fgets takes at most 511 characters at a time; a longer line arrives in pieces that the append
  // joins again.
  std::array<char, 512> buffer{};
  while (fgets(buffer.data(), buffer.size(), pipe)) output->append(buffer.data());
  // pclose waits for the child and returns a wait status, not the exit code. The macros unpack it,
  // and a child ended by a signal gives -1, which no normal exit code can equal.
  int status = pclose(pipe);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(BrineExecutableTest, HelpVersionBadOptionAndAHeadlessRun) {
  std::string help;
  EXPECT_EQ(RunBrine("--help", &help), 0);
  for (const char* option :
       {"--headless", "--platform", "--data-dir", "--backend", "--seed", "--autoplay", "--mode",
        "--seconds", "--screenshot", "--print-progress", "--reset-progress", "--yes", "--log-level",
        "--version", "BRINE_DATA_DIR", "settings.ini"}) {
    // The help must also mention the environment variable and the settings file, not only the
    // options.
    EXPECT_NE(help.find(option), std::string::npos) << option;
  }
  std::string version;
  EXPECT_EQ(RunBrine("--version", &version), 0);
  // rfind with position 0 can match only at the very start, so this is a starts-with check.
  EXPECT_EQ(version.rfind("brine ", 0), 0u);
  std::string ignored;
  // Exit code 2 stands for a refused command line: an unknown option, a number out of range, a
  // missing value.
  EXPECT_EQ(RunBrine("--frobnicate", &ignored), 2);
  EXPECT_EQ(RunBrine("--headless --mode battle 0", &ignored), 2);
  EXPECT_EQ(RunBrine("--headless --seconds", &ignored), 2);
  std::string run;
  // The run opens a save; it goes into a folder of this test's, never the player's own.
  std::string folder = (std::filesystem::temp_directory_path() / "brine-cli-XXXXXX").string();
  // mkdtemp replaces the XXXXXX in place, so from here on folder holds the name of the folder that
  // was made.
  ASSERT_NE(mkdtemp(folder.data()), nullptr);
  EXPECT_EQ(RunBrine("--headless --seconds 0.5 --seed 7 --data-dir " + folder, &run), 0);
  std::filesystem::remove_all(folder);
  // Half a second gives 30 frames, so the headless run counts 60 frames to a second.
  EXPECT_NE(run.find("ran 30 frames"), std::string::npos) << run;
  // Headless without the bots the splash goes on to the menu, which waits there.
  EXPECT_NE(run.find("'MenuScene'"), std::string::npos) << run;
}

}  // namespace
}  // namespace brine
