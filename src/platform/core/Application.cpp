/*
 * Answers questions about the running application from one state object held by the current
 * engine, and works out its folders from the environment. Folder paths are resolved on request,
 * and the data folder is created only when persistentDataPath asks for it. Pause and quit are
 * plain flags here: setting them calls nothing, and other code has to read them. OpenURL checks
 * and records the address, then starts the desktop's handler in a separate process unless that is
 * turned off.
 */
#include "platform/core/Application.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"

namespace engine {

namespace {

struct ApplicationState : EngineSystem {
  RuntimePlatform platform = RuntimePlatform::kDesktop;
  std::string dataPath;
  // The folder already known to exist, so the common call costs no file-system work.
  std::string ensuredPath;
  bool isQuitRequested = false;
  bool isPaused = false;
  bool isOpenURLEnabled = true;
  std::string lastOpenedURL;
};

// Looked up on each call and not cached, so after a change of engine the next call reads the new
// engine's values.
ApplicationState& State() { return Engine::Current().GetSystem<ApplicationState>(); }

// An empty HOME counts as unset. The user database comes next, and the last resort is the working
// directory, which makes the resulting folders relative.
std::string HomeFolder() {
  const char* home = std::getenv("HOME");
  if (home != nullptr && home[0] != '\0') return home;
  const passwd* entry = getpwuid(getuid());
  if (entry != nullptr && entry->pw_dir != nullptr) return entry->pw_dir;
  return ".";
}

std::string DefaultDataPath() {
  // A launcher, a test or a second profile points the game elsewhere without a command line.
  const char* own = std::getenv("BRINE_DATA_DIR");
  // Taken as it stands: no "/brine" is appended, and a relative path is accepted.
  if (own != nullptr && own[0] != '\0') return own;
  // The XDG rules say a relative XDG_DATA_HOME is invalid and must be ignored.
  const char* xdg = std::getenv("XDG_DATA_HOME");
  if (xdg != nullptr && xdg[0] == '/') return std::string(xdg) + "/brine";
  return HomeFolder() + "/.local/share/brine";
}

std::string DefaultConfigFolder() {
  const char* xdg = std::getenv("XDG_CONFIG_HOME");
  if (xdg != nullptr && xdg[0] == '/') return std::string(xdg) + "/brine";
  return HomeFolder() + "/.config/brine";
}

// Setting another path makes the two strings differ, so the next request creates that folder.
// After a failure ensuredPath keeps its old value, so each later request tries, and logs, again.
void EnsureFolder(ApplicationState& state) {
  if (state.ensuredPath == state.dataPath) return;
  std::error_code error;
  // The error_code form reports failure without throwing; a folder that already exists is no
  // error.
  std::filesystem::create_directories(state.dataPath, error);
  if (error) {
    Log::Error("Application: cannot create the data folder " + state.dataPath + ": " +
               error.message());
    return;
  }
  state.ensuredPath = state.dataPath;
}

// A leading '-' would reach xdg-open as an option rather than as the URL.
bool IsAcceptableURL(const std::string& url) {
  if (url.empty() || url[0] == '-') return false;
  // Read as unsigned: where char is signed, the bytes of UTF-8 text would be negative and fail the
  // test against 0x20.
  for (unsigned char c : url) {
    if (c < 0x20 || c == 0x7f) return false;
  }
  return true;
}

// Double fork: the grandchild execs the handler and is adopted by init, the short-lived child is
// reaped here, so no zombie is left behind. A close-on-exec pipe reports whether exec worked.
bool LaunchHandler(const std::string& url) {
  int pipeFds[2];
  if (pipe2(pipeFds, O_CLOEXEC) != 0) return false;
  pid_t child = fork();
  if (child < 0) {
    close(pipeFds[0]);
    close(pipeFds[1]);
    return false;
  }
  if (child == 0) {
    close(pipeFds[0]);
    if (fork() == 0) {
      char program[] = "xdg-open";
      char* argv[] = {program, const_cast<char*>(url.c_str()), nullptr};
      // execvp returns only on failure. On success the close-on-exec flag shuts the write end, and
      // the parent reads end of file.
      execvp(program, argv);
      // Saved at once, before another call can change errno.
      int code = errno;
      ssize_t ignored = write(pipeFds[1], &code, sizeof(code));
      (void)ignored;
      // _exit skips the exit handlers and stdio buffers inherited from the game, which would
      // otherwise run or be flushed a second time.
      _exit(127);
    }
    _exit(0);
  }
  // The parent's own copy of the write end must go first, or the read below would never see end of
  // file.
  close(pipeFds[1]);
  int status = 0;
  while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
  int execError = 0;
  ssize_t got;
  do {
    got = read(pipeFds[0], &execError, sizeof(execError));
  } while (got < 0 && errno == EINTR);
  close(pipeFds[0]);
  // Bytes in the pipe are the errno of a failed exec; zero bytes mean none was reported.
  if (got > 0) {
    Log::Warning(std::string("Application: cannot start xdg-open: ") + std::strerror(execError));
    return false;
  }
  return true;
}

}  // namespace

RuntimePlatform Application::platform() { return State().platform; }

void Application::SetPlatform(RuntimePlatform platform) { State().platform = platform; }

// Compares with PlatformName, so the spellings live in one place and case matters. A null out only
// validates, and a failed parse leaves out untouched.
bool Application::ParsePlatform(const std::string& text, RuntimePlatform* out) {
  for (RuntimePlatform candidate :
       {RuntimePlatform::kDesktop, RuntimePlatform::kAndroid, RuntimePlatform::kIPhone}) {
    if (text == PlatformName(candidate)) {
      if (out != nullptr) *out = candidate;
      return true;
    }
  }
  return false;
}

const char* Application::PlatformName(RuntimePlatform platform) {
  switch (platform) {
    case RuntimePlatform::kDesktop:
      return "desktop";
    case RuntimePlatform::kAndroid:
      return "android";
    case RuntimePlatform::kIPhone:
      return "iphone";
  }
  return "unknown";
}

std::string Application::persistentDataPath() {
  ApplicationState& state = State();
  // The default is worked out once per engine and stored, so later changes to the environment do
  // not move the folder.
  if (state.dataPath.empty()) state.dataPath = DefaultDataPath();
  EnsureFolder(state);
  return state.dataPath;
}

// Nothing is created until the path is asked for; an empty path brings the default back.
void Application::SetPersistentDataPath(const std::string& path) { State().dataPath = path; }

std::string Application::DefaultPersistentDataPath() { return DefaultDataPath(); }

std::string Application::ConfigFolder() { return DefaultConfigFolder(); }

void Application::Quit() { State().isQuitRequested = true; }

bool Application::isQuitRequested() { return State().isQuitRequested; }

void Application::ClearQuitRequest() { State().isQuitRequested = false; }

bool Application::isPaused() { return State().isPaused; }

void Application::SetPaused(bool paused) { State().isPaused = paused; }

bool Application::OpenURL(const std::string& url) {
  if (!IsAcceptableURL(url)) {
    Log::Write("Application: URL refused (empty, control characters or leading '-'): " +
               std::to_string(url.size()) + " bytes");
    return false;
  }
  ApplicationState& state = State();
  // Recorded before the launch, so a handler that fails to start still leaves its URL here, while
  // a refused URL leaves the previous one.
  state.lastOpenedURL = url;
  if (!state.isOpenURLEnabled) {
    Log::Write("Application: OpenURL recorded, handler disabled: " + url);
    return true;
  }
  return LaunchHandler(url);
}

// The reference points into the engine's state: the next accepted OpenURL changes the text behind
// it.
const std::string& Application::lastOpenedURL() { return State().lastOpenedURL; }

void Application::SetOpenURLEnabled(bool enabled) { State().isOpenURLEnabled = enabled; }

}  // namespace engine
