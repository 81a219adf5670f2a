/*
 * Converts the player's settings between a struct, "key = value" text and a file, and passes them
 * on to the window, the frame pacing and the audio. One table, returned by Fields(), drives both
 * reading and writing, so a key's range and its text form stay together. FromText starts from the
 * defaults and lets each good line overwrite one field; Load adds the file read and the log
 * warning. Save writes the text of ToText over the whole file, while StoreVolumes edits the
 * existing text line by line.
 */
#include "app/GameSettings.h"

#include <algorithm>
#include <charconv>
#include <filesystem>
#include <sstream>
#include <system_error>
#include <utility>
#include <vector>

#include "platform/audio/AudioSystem.h"
#include "platform/core/Application.h"
#include "platform/core/Log.h"
#include "platform/services/AtomicFile.h"

namespace brine {
namespace {

// '\r' is in the set so that files with Windows line endings parse: getline removes only the '\n'.
// Text made only of these characters gives an empty string.
std::string Trim(const std::string& text) {
  const char* space = " \t\r";
  std::size_t first = text.find_first_not_of(space);
  if (first == std::string::npos) return "";
  return text.substr(first, text.find_last_not_of(space) - first + 1);
}

// Matching is exact and case-sensitive, so "True" is refused. On false, *out is left untouched.
bool ParseBool(const std::string& text, bool* out) {
  for (const char* yes : {"true", "yes", "on", "1"}) {
    // The comma operator stores the value first and then returns true for "understood"; "off"
    // below therefore stores false and still returns true.
    if (text == yes) return *out = true, true;
  }
  for (const char* no : {"false", "no", "off", "0"}) {
    if (text == no) return *out = false, true;
  }
  return false;
}

// Both limits are inclusive, and *out is written only on success, so a refused value never reaches
// the settings.
bool ParseIntIn(const std::string& text, int low, int high, int* out) {
  int value = 0;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // from_chars stops at the first character it cannot use: "80%" yields 80 with end at the '%',
  // and the end check refuses it. Empty text and numbers too large for int come back through
  // error.
  if (error != std::errc() || end != text.data() + text.size() || value < low || value > high) {
    return false;
  }
  *out = value;
  return true;
}

// One setting: its key, what it accepts (for the warning), and how it is read and written.
struct Field {
  const char* key;
  const char* accepts;
  // Returns false without changing the settings when the text is not accepted.
  bool (*parse)(const std::string& text, GameSettings* settings);
  // Must produce text that parse accepts, because FromText restores a default by formatting it and
  // parsing it again.
  std::string (*format)(const GameSettings& settings);
};

std::string BoolText(bool value) { return value ? "true" : "false"; }

// Built on the first call and shared afterwards. The order of the rows is the order of the lines
// ToText writes.
const std::vector<Field>& Fields() {
  static const std::vector<Field> fields = {
      {"fullscreen", "true or false",
       [](const std::string& t, GameSettings* s) { return ParseBool(t, &s->isFullscreen); },
       [](const GameSettings& s) { return BoolText(s.isFullscreen); }},
      {"window_width", "320-7680",
       [](const std::string& t, GameSettings* s) {
         return ParseIntIn(t, 320, 7680, &s->windowWidth);
       },
       [](const GameSettings& s) { return std::to_string(s.windowWidth); }},
      {"window_height", "240-4320",
       [](const std::string& t, GameSettings* s) {
         return ParseIntIn(t, 240, 4320, &s->windowHeight);
       },
       [](const GameSettings& s) { return std::to_string(s.windowHeight); }},
      {"music_volume", "0-100",
       [](const std::string& t, GameSettings* s) { return ParseIntIn(t, 0, 100, &s->musicVolume); },
       [](const GameSettings& s) { return std::to_string(s.musicVolume); }},
      {"effects_volume", "0-100",
       [](const std::string& t, GameSettings* s) {
         return ParseIntIn(t, 0, 100, &s->effectsVolume);
       },
       [](const GameSettings& s) { return std::to_string(s.effectsVolume); }},
      {"vsync", "true or false",
       [](const std::string& t, GameSettings* s) { return ParseBool(t, &s->isVsync); },
       [](const GameSettings& s) { return BoolText(s.isVsync); }},
      {"frame_cap", "0 (the display's refresh rate) or 15-1000",
       [](const std::string& t, GameSettings* s) {
         int cap = 0;
         // The range check alone would let 1 to 14 through: 10 is refused here, while 0 and 15
         // pass. The local cap keeps such a value out of the settings.
         if (!ParseIntIn(t, 0, 1000, &cap) || (cap != 0 && cap < 15)) return false;
         s->frameCap = cap;
         return true;
       },
       [](const GameSettings& s) { return std::to_string(s.frameCap); }},
  };
  return fields;
}

}  // namespace

std::string GameSettings::DefaultPath() {
  return engine::Application::ConfigFolder() + "/settings.ini";
}

// When a key appears twice, the later line decides, since each line is applied as it is read.
GameSettings GameSettings::FromText(const std::string& text, std::string* problems) {
  GameSettings settings;
  std::vector<std::string> found;
  std::istringstream lines(text);
  std::string line;
  while (std::getline(lines, line)) {
    line = Trim(line);
    // '#' marks a comment only at the start of a line. In "music_volume = 50 # half" the value is
    // "50 # half", which does not parse.
    if (line.empty() || line[0] == '#') continue;
    // The first '=' splits the line; any further ones belong to the value.
    std::size_t equals = line.find('=');
    if (equals == std::string::npos) {
      // Quoted text is cut to 40 characters so that one long line cannot flood the warning.
      found.push_back("'" + line.substr(0, 40) + "' is not a key = value line");
      continue;
    }
    const std::string key = Trim(line.substr(0, equals));
    const std::string value = Trim(line.substr(equals + 1));
    const Field* field = nullptr;
    for (const Field& candidate : Fields()) {
      if (key == candidate.key) field = &candidate;
    }
    if (field == nullptr) {
      found.push_back("unknown key '" + key.substr(0, 40) + "'");
      continue;
    }
    if (!field->parse(value, &settings)) {
      found.push_back(key + " = '" + value.substr(0, 40) + "' (expects " + field->accepts + ")");
      // The default, even over a good value given earlier in the file for the same key.
      field->parse(field->format(GameSettings{}), &settings);
    }
  }
  // Cleared first, so a string the caller has used before does not keep old problems.
  if (problems != nullptr) {
    problems->clear();
    for (const std::string& problem : found) {
      *problems += (problems->empty() ? "" : "; ") + problem;
    }
  }
  return settings;
}

std::string GameSettings::ToText() const {
  std::string text =
      "# Brine settings. Edit while the game is closed; a bad value falls back to its default.\n"
      "# Volumes are percent; frame_cap 0 follows the display's refresh rate.\n";
  for (const Field& field : Fields()) {
    text += std::string(field.key) + " = " + field.format(*this) + "\n";
  }
  return text;
}

GameSettings GameSettings::Load(const std::string& path, bool* exists) {
  std::string text;
  const bool isRead = engine::AtomicFile::Read(path, &text);
  if (exists != nullptr) *exists = isRead;
  // A failed read returns the defaults without a warning; only the exists flag tells the caller.
  if (!isRead) return GameSettings{};
  std::string problems;
  GameSettings settings = FromText(text, &problems);
  if (!problems.empty()) {
    engine::Log::Warning("settings: " + path + ": defaults used for " + problems);
  }
  return settings;
}

bool GameSettings::Save(const std::string& path, std::string* error) const {
  std::error_code code;
  const std::filesystem::path folder = std::filesystem::path(path).parent_path();
  // A bare file name has no parent folder to create. The error code is checked instead of the
  // return value, which is also false when the folder already exists.
  if (!folder.empty()) std::filesystem::create_directories(folder, code);
  if (code) {
    if (error != nullptr) *error = "cannot create " + folder.string() + ": " + code.message();
    return false;
  }
  return engine::AtomicFile::Write(path, ToText(), error);
}

bool GameSettings::StoreVolumes(const std::string& path, int musicPercent, int effectsPercent,
                                std::string* error) {
  std::string text;
  std::error_code code;
  if (!engine::AtomicFile::Read(path, &text)) {
    // A failed read has two causes. If the file is there, going on would replace the player's text
    // with defaults, so the call stops; if not, the defaults become the text to edit.
    if (std::filesystem::exists(path, code)) {
      if (error != nullptr) *error = path + " exists but cannot be read; it is left as it is";
      return false;
    }
    text = GameSettings{}.ToText();
  }
  // Only the two volume lines change: comments, other keys and even values the game could not
  // use stay as the player wrote them.
  const std::pair<const char*, int> volumes[] = {
      {"music_volume", std::clamp(musicPercent, 0, 100)},
      {"effects_volume", std::clamp(effectsPercent, 0, 100)}};
  bool isWritten[2] = {false, false};
  std::string out;
  std::istringstream lines(text);
  std::string line;
  while (std::getline(lines, line)) {
    const std::size_t equals = line.find('=');
    // A line without '=' gets an empty key and matches nothing. "# music_volume = 5" has the key
    // "# music_volume", so a commented-out setting is copied as it is.
    const std::string key = equals == std::string::npos ? "" : Trim(line.substr(0, equals));
    for (int i = 0; i < 2; ++i) {
      if (key == volumes[i].first) {
        // Every line with this key is rewritten, not just the first: FromText lets the last one
        // win, so an old duplicate further down would undo the change.
        line = std::string(volumes[i].first) + " = " + std::to_string(volumes[i].second);
        isWritten[i] = true;
      }
    }
    out += line + "\n";
  }
  // A volume whose key was not found goes to the end of the file.
  for (int i = 0; i < 2; ++i) {
    if (!isWritten[i])
      out += std::string(volumes[i].first) + " = " + std::to_string(volumes[i].second) + "\n";
  }
  const std::filesystem::path folder = std::filesystem::path(path).parent_path();
  if (!folder.empty()) std::filesystem::create_directories(folder, code);
  if (code) {
    if (error != nullptr) *error = "cannot create " + folder.string() + ": " + code.message();
    return false;
  }
  return engine::AtomicFile::Write(path, out, error);
}

engine::WindowOptions GameSettings::ToWindowOptions() const {
  engine::WindowOptions options;
  options.width = windowWidth;
  options.height = windowHeight;
  options.isFullscreen = isFullscreen;
  options.isVsync = isVsync;
  return options;
}

engine::WindowedRunOptions GameSettings::ToRunOptions() const {
  engine::WindowedRunOptions options;
  // Both read 0 as the display's own pace; the settings offer no uncapped mode.
  options.frameCap = frameCap;
  return options;
}

void GameSettings::ApplyVolumes(engine::AudioSystem& audio) const {
  // Percent becomes a factor from 0 to 1: 80 gives 0.8.
  audio.SetMasterVolume(engine::AudioBus::kMusic, static_cast<float>(musicVolume) / 100.0f);
  audio.SetMasterVolume(engine::AudioBus::kEffects, static_cast<float>(effectsVolume) / 100.0f);
}

}  // namespace brine
