/*
 * Exercises the Application facade: platform names, the data folder, the quit flag and the opening
 * of URLs. Each test gets a temporary folder of its own, and ScopedEnv points HOME, XDG_DATA_HOME
 * or PATH into it where a test depends on them. The URL tests put a script named xdg-open on that
 * PATH; it runs detached, so they learn what it received by polling for the file it writes.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/core/Application.h"
#include "platform/core/Log.h"
#include "support/EngineFixture.h"

namespace engine {
namespace {

// Sets an environment variable for one test and puts the old value back afterwards.
class ScopedEnv {
 public:
  // A null value unsets the variable, which is a different case from setting it to an empty
  // string. The old value is copied, because the pointer from getenv may not survive the setenv
  // below.
  ScopedEnv(const char* name, const char* value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    if (value != nullptr) {
      setenv(name, value, 1);
    } else {
      unsetenv(name);
    }
  }
  ~ScopedEnv() {
    if (old_) {
      setenv(name_.c_str(), old_->c_str(), 1);
    } else {
      unsetenv(name_.c_str());
    }
  }

 private:
  std::string name_;
  // Holds no value if the variable was unset before, so that the destructor unsets it again
  // instead of leaving an empty one.
  std::optional<std::string> old_;
};

// What Application keeps belongs to the fixture's engine and ends with it.
class ApplicationTest : public engine_test::EngineFixture {
 protected:
  void SetUp() override {
    // mkdtemp replaces the six X characters in place, so afterwards the string itself holds the
    // path of the new folder.
    std::string pattern = (std::filesystem::temp_directory_path() / "brine-app-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    folder = pattern;
  }
  void TearDown() override {
    // The overload with an error code does not throw on a failed removal, which would otherwise
    // escape from TearDown.
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
  }

  // An xdg-open stand-in that writes each argument it got on its own line.
  void InstallFakeHandler() {
    std::string script = folder + "/xdg-open";
    // The script writes to args.tmp and then renames it. The rename within one folder is atomic,
    // so HandlerArguments finds either no file or a complete one, never half of the arguments.
    std::ofstream(script) << "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > \"" +
                                 folder + "/args.tmp\"\nmv \"" + folder + "/args.tmp\" \"" +
                                 folder + "/args\"\n";
    chmod(script.c_str(), 0755);
  }

  // Waits for the handler, which runs detached from us, to finish writing.
  std::optional<std::string> HandlerArguments() {
    // Up to 500 tries with 10 ms between them give the handler about five seconds before the test
    // gives up.
    for (int i = 0; i < 500; ++i) {
      std::ifstream in(folder + "/args");
      if (in) {
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return std::nullopt;
  }

  std::string folder;
};

TEST_F(ApplicationTest, PlatformNamesParseBackAndUnknownNamesAreRefused) {
  for (RuntimePlatform platform :
       {RuntimePlatform::kDesktop, RuntimePlatform::kAndroid, RuntimePlatform::kIPhone}) {
    SCOPED_TRACE(Application::PlatformName(platform));
    RuntimePlatform parsed = RuntimePlatform::kDesktop;
    ASSERT_TRUE(Application::ParsePlatform(Application::PlatformName(platform), &parsed));
    EXPECT_EQ(parsed, platform);
  }
  RuntimePlatform untouched = RuntimePlatform::kAndroid;
  // Near misses in case, or with a trailing space or newline, must fail too, so a name has to
  // match as a whole. A refused name also leaves the output parameter as it was.
  for (const char* bad : {"", "Android", "ios", "iphone ", "desktop\n"}) {
    SCOPED_TRACE(bad);
    EXPECT_FALSE(Application::ParsePlatform(bad, &untouched));
    EXPECT_EQ(untouched, RuntimePlatform::kAndroid);
  }
  Application::SetPlatform(RuntimePlatform::kIPhone);
  EXPECT_EQ(Application::platform(), RuntimePlatform::kIPhone);
  Application::SetPlatform(RuntimePlatform::kDesktop);
}

TEST_F(ApplicationTest, DataPathFollowsXdgAndIsCreatedOnDemand) {
  struct Case {
    const char* xdg;
    std::string expected;
  };
  // A relative XDG_DATA_HOME is invalid by the XDG rules and falls back to the home folder.
  const std::vector<Case> cases = {
      {nullptr, folder + "/home/.local/share/brine"},
      {"", folder + "/home/.local/share/brine"},
      {"relative/dir", folder + "/home/.local/share/brine"},
      {"XDG", folder + "/xdg/brine"},
  };
  ScopedEnv home("HOME", (folder + "/home").c_str());
  for (const Case& c : cases) {
    // "XDG" is a marker for an absolute path inside the test's folder, which is known only at run
    // time. The other values pass through unchanged, with null meaning unset. xdgValue must stay
    // in scope while xdg is used, since xdg may point into it.
    std::string xdgValue = c.xdg != nullptr && std::string(c.xdg) == "XDG" ? folder + "/xdg" : "";
    const char* xdg = xdgValue.empty() ? c.xdg : xdgValue.c_str();
    SCOPED_TRACE(xdg != nullptr ? xdg : "(unset)");
    ScopedEnv xdgEnv("XDG_DATA_HOME", xdg);
    // Drops the path settled in the case before, so that the next read works it out from the
    // environment again.
    Application::SetPersistentDataPath("");
    EXPECT_EQ(Application::persistentDataPath(), c.expected);
    EXPECT_TRUE(std::filesystem::is_directory(c.expected));
  }
  // A path given explicitly wins over the environment, and missing parents are created along with
  // the last folder.
  Application::SetPersistentDataPath(folder + "/given/deeper");
  EXPECT_EQ(Application::persistentDataPath(), folder + "/given/deeper");
  EXPECT_TRUE(std::filesystem::is_directory(folder + "/given/deeper"));
}

TEST_F(ApplicationTest, DefaultDataPathIsTheOneUsedWhenNoneIsSetAndIsNotCreated) {
  ScopedEnv home("HOME", (folder + "/home").c_str());
  for (const char* xdg : {static_cast<const char*>(nullptr), "XDG"}) {
    const std::string xdgValue = xdg != nullptr ? folder + "/xdg" : "";
    ScopedEnv xdgEnv("XDG_DATA_HOME", xdg != nullptr ? xdgValue.c_str() : nullptr);
    const std::string expected =
        xdg != nullptr ? folder + "/xdg/brine" : folder + "/home/.local/share/brine";
    SCOPED_TRACE(expected);
    // An explicit path is in force while the default is asked for, which shows that the default
    // does not depend on it.
    Application::SetPersistentDataPath(folder + "/elsewhere");
    EXPECT_EQ(Application::DefaultPersistentDataPath(), expected);
    EXPECT_FALSE(std::filesystem::exists(expected));
    Application::SetPersistentDataPath("");
    EXPECT_EQ(Application::persistentDataPath(), expected);
  }
}

TEST_F(ApplicationTest, DataFolderThatCannotBeCreatedIsLoggedNotFatal) {
  // A regular file stands where a parent folder is needed, so creating "file/sub" must fail
  // whatever the permissions are.
  std::ofstream(folder + "/file") << "x";
  Application::SetPersistentDataPath(folder + "/file/sub");
  EXPECT_EQ(Application::persistentDataPath(), folder + "/file/sub");
  EXPECT_TRUE(Log::CapturedContains(folder + "/file/sub"));
}

TEST_F(ApplicationTest, QuitRequestIsHeldUntilCleared) {
  EXPECT_FALSE(Application::isQuitRequested());
  Application::Quit();
  EXPECT_TRUE(Application::isQuitRequested());
  Application::ClearQuitRequest();
  EXPECT_FALSE(Application::isQuitRequested());
}

TEST_F(ApplicationTest, RefusedUrlsStartNothingAndAreNotRecorded) {
  Application::SetOpenURLEnabled(false);
  // Leaves a known last URL behind, so the loop can tell that a refused one did not replace it.
  ASSERT_TRUE(Application::OpenURL("https://example.org/ok"));
  // A leading '-' would be read by the handler as an option.
  for (const std::string& bad :
       {std::string(""), std::string("https://a\nb"), std::string("https://a\tb"),
        std::string("x\x7f"), std::string("nul\0byte", 8), std::string("--help")}) {
    SCOPED_TRACE(bad);
    // Control characters are refused, including DEL and an embedded NUL; the explicit length of 8
    // keeps the text after that NUL in the string.
    EXPECT_FALSE(Application::OpenURL(bad));
    EXPECT_EQ(Application::lastOpenedURL(), "https://example.org/ok");
  }
}

TEST_F(ApplicationTest, DisabledOpenerOnlyRecords) {
  InstallFakeHandler();
  ScopedEnv path("PATH", folder.c_str());
  Application::SetOpenURLEnabled(false);
  EXPECT_TRUE(Application::OpenURL("https://example.org/page"));
  EXPECT_EQ(Application::lastOpenedURL(), "https://example.org/page");
  // A handler started by mistake would run detached, so it gets 100 ms to leave its file before
  // the check that there is none.
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  EXPECT_FALSE(std::filesystem::exists(folder + "/args"));
}

TEST_F(ApplicationTest, UrlReachesHandlerAsOneArgumentWithoutShellAndLeavesNoZombie) {
  InstallFakeHandler();
  // The test's folder comes first so that its xdg-open is the one found; the system folders follow
  // because the script itself calls mv.
  ScopedEnv path("PATH", (folder + ":/usr/bin:/bin").c_str());
  std::string marker = folder + "/injected";
  // A shell would split this text at the space and act on the quotes, semicolon, substitutions and
  // pipe, creating the marker file. Arriving as one line shows that it was passed as a single
  // argument.
  std::string url = "https://example.org/a b?x=1&y='2';$(touch " + marker + ")`touch " + marker +
                    "`|touch " + marker;
  ASSERT_TRUE(Application::OpenURL(url));
  std::optional<std::string> args = HandlerArguments();
  ASSERT_TRUE(args.has_value()) << "the handler never ran";
  EXPECT_EQ(*args, url + "\n");
  EXPECT_FALSE(std::filesystem::exists(marker));
  EXPECT_EQ(Application::lastOpenedURL(), url);
  // The launcher reaps its own child; the handler itself belongs to init, not to us.
  int status = 0;
  errno = 0;
  // With WNOHANG, waitpid returns a pid for a zombie and 0 for a child still running. Only a
  // process without children gets -1 with ECHILD.
  EXPECT_EQ(waitpid(-1, &status, WNOHANG), -1);
  EXPECT_EQ(errno, ECHILD);
}

TEST_F(ApplicationTest, MissingHandlerReportsFailure) {
  // The folder is the whole PATH and holds no xdg-open in this test, so the program cannot be
  // found and OpenURL has to report that to its caller.
  ScopedEnv path("PATH", folder.c_str());
  EXPECT_FALSE(Application::OpenURL("https://example.org/"));
  EXPECT_TRUE(Log::CapturedContains("xdg-open"));
  int status = 0;
  EXPECT_EQ(waitpid(-1, &status, WNOHANG), -1);
}

}  // namespace
}  // namespace engine
