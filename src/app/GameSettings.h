#pragma once
// The player's settings: a small text file of "key = value" lines in the XDG config folder
// (settings.ini), so a player can edit it by hand. Contract:
// - Load never fails: a missing file gives the defaults; a value that does not parse or is out of
//   range, and an unknown key, give the default for that setting and are named together in one
//   warning line. The file itself is left as it was, so nothing the player wrote is lost.
// - Save replaces the file whole (temporary file, then rename): a crash never leaves half a file.
// - Lines starting with '#' and blank lines are ignored; keys and values are trimmed.
#include <string>

#include "platform/window/Window.h"
#include "platform/window/WindowedRunner.h"

namespace engine {
class AudioSystem;
}

namespace brine {

struct GameSettings {
  bool isFullscreen = false;
  // Window points when not fullscreen.
  int windowWidth = 1280;
  int windowHeight = 720;
  // Percent, 0-100.
  int musicVolume = 80;
  int effectsVolume = 100;
  bool isVsync = true;
  // Frames per second at most; 0 takes the display's refresh rate (60 when it is unknown).
  int frameCap = 0;

  bool operator==(const GameSettings&) const = default;

  // $XDG_CONFIG_HOME/brine/settings.ini, else ~/.config/brine/settings.ini.
  static std::string DefaultPath();
  // Parses text; what was replaced by a default is described in *problems (empty when none).
  static GameSettings FromText(const std::string& text, std::string* problems);
  std::string ToText() const;

  // Reads path (missing: defaults, *exists false). Problems give one warning line in the log.
  static GameSettings Load(const std::string& path, bool* exists = nullptr);
  // Creates the folder when missing; false with the reason in *error.
  bool Save(const std::string& path, std::string* error) const;

  // Writes the two volumes into the file at path: their lines are replaced (or added), every
  // other line stays as it is; with no file yet, the defaults are written with them. A file that
  // exists but cannot be read is left alone: false, with the reason in *error.
  static bool StoreVolumes(const std::string& path, int musicPercent, int effectsPercent,
                           std::string* error);

  // The window these settings ask for (size, fullscreen, vsync).
  engine::WindowOptions ToWindowOptions() const;
  // How the window's frames are paced (the frame cap).
  engine::WindowedRunOptions ToRunOptions() const;
  // The music and effects volumes as the audio system's master volumes.
  void ApplyVolumes(engine::AudioSystem& audio) const;
};

}  // namespace brine
