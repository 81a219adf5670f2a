#pragma once
// The application's platform and folders. The platform is chosen once at start (command line
// --platform) so that the phone paths of the game run on a desktop too. What is set here belongs
// to the current engine: a new engine starts on the desktop, in the foreground, with the default
// data folder and no quit asked (ParsePlatform, PlatformName, DefaultPersistentDataPath and
// ConfigFolder keep no state and need no engine).
#include <string>

namespace engine {

enum class RuntimePlatform { kDesktop, kAndroid, kIPhone };

class Application {
 public:
  static RuntimePlatform platform();
  static void SetPlatform(RuntimePlatform platform);
  // Parses "desktop", "android" or "iphone"; false for anything else.
  static bool ParsePlatform(const std::string& text, RuntimePlatform* out);
  static const char* PlatformName(RuntimePlatform platform);

  // Folder for saves and caches; created when missing. Default: $BRINE_DATA_DIR, else
  // $XDG_DATA_HOME/brine, else ~/.local/share/brine.
  static std::string persistentDataPath();
  static void SetPersistentDataPath(const std::string& path);
  // The folder persistentDataPath() uses when none was set, worked out without creating it (for
  // readers that must leave no trace).
  static std::string DefaultPersistentDataPath();
  // Folder of the player's settings, not created here: $XDG_CONFIG_HOME/brine, else
  // ~/.config/brine.
  static std::string ConfigFolder();

  // Asks the loop to end after the current frame.
  static void Quit();
  static bool isQuitRequested();
  static void ClearQuitRequest();

  // Whether the application is in the background (the window lost focus, a phone sent it away).
  // The engine tells every active object's components "OnApplicationPause" with the new value
  // at the start of the next frame.
  static bool isPaused();
  // The name components register to hear it, with a bool argument.
  static constexpr const char* kPauseMessage = "OnApplicationPause";
  static void SetPaused(bool paused);

  // Opens a URL in the desktop's handler without a shell (fork + exec of xdg-open); false when the
  // URL is empty, holds control characters or the handler cannot be started. The last URL asked
  // for is kept so headless runs and tests can see it.
  static bool OpenURL(const std::string& url);
  static const std::string& lastOpenedURL();
  // Headless runs record URLs without starting a handler.
  static void SetOpenURLEnabled(bool enabled);
};

}  // namespace engine
