/*
 * Gathers what a session starts from into a recording's header, hooks the recorder into the
 * engine's input, and turns parts of that header back into a start for the replay.
 * ReadStoredState's result goes through MakeHeader into Install, whose pointer Finish takes at the
 * end. WriteStart and ReadStart are a pair, as are MakeHeader and ApplyBuildSettings for the build
 * settings: each pair shares option names and a text layout, so a change to one side needs the
 * same change to the other.
 */
#include "app/SessionRecorder.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <sstream>
#include <utility>

#include "ads/RemoteConfigManager.h"
#include "app/CommandLine.h"
#include "crosspromo/MoreGamesDownloader.h"
#include "platform/core/Application.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/StateHash.h"
#include "platform/core/Time.h"
#include "platform/input/InputSystem.h"
#include "platform/legacy/IOSPrefsBridge.h"
#include "platform/legacy/SharedPrefsHelperLibController.h"
#include "platform/replay/ReplayRecorder.h"
#include "platform/services/RemoteConfigService.h"
#include "platform/ui/Widget.h"

namespace brine {
namespace {

// Accepts a text only when the whole of it is one number within the two inclusive limits. Empty
// text, "12x", a leading space or plus sign and a value too large for int all fail, and *out is
// then left untouched.
bool ParseNumber(const std::string& text, int minimum, int maximum, int* out) {
  int value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size()) return false;
  if (value < minimum || value > maximum) return false;
  *out = value;
  return true;
}

}  // namespace

// The bots are known by their exact object names, so renaming one brings it into the hashes, where
// a replay without bots would then differ.
bool SessionRecorder::IsLeftOutOfHashes(const engine::GameObject& object) {
  const std::string& name = object.name();
  return name == "MenuBot" || name == "AutoplayBot" ||
         object.GetComponent<engine::Widget>() != nullptr;
}

std::vector<std::string> SessionRecorder::StartFilePaths() {
  return {engine::IOSPrefsBridge::kDefaultFileName,
          engine::SharedPrefsHelperLibController::kDefaultFilePath,
          engine::RemoteConfigService::kCacheFileName, MoreGamesDownloader::listFileName,
          MoreGamesDownloader::resourceName};
}

StoredState SessionRecorder::ReadStoredState(const std::string& folder) {
  StoredState stored;
  namespace fs = std::filesystem;
  std::error_code ignored;
  // No store yet is a fresh install: the session starts from nothing, and so does its replay.
  if (fs::exists(fs::path(folder) / engine::PlayerPrefs::kFileName, ignored)) {
    std::string why;
    if (engine::PlayerPrefs::OpenReadOnly(folder, &why))
      stored.prefs = engine::PlayerPrefs::Entries();
    // Closed whether or not the read-only open worked; if it did not, prefs stays empty.
    engine::PlayerPrefs::Close();
  }
  std::vector<std::string> paths;
  for (const std::string& path : StartFilePaths()) {
    const fs::path full = fs::path(folder) / path;
    if (fs::is_regular_file(full, ignored)) paths.push_back(path);
    // A listed folder is read one level deep: its regular files are taken, its subfolders are not.
    if (!fs::is_directory(full, ignored)) continue;
    std::vector<std::string> inside;
    for (const auto& entry : fs::directory_iterator(full, ignored)) {
      if (entry.is_regular_file(ignored))
        inside.push_back(path + "/" + entry.path().filename().string());
    }
    // Directory iteration has no guaranteed order; sorting gives the same files the same order in
    // each recording, and makes the choice under the caps repeatable.
    std::sort(inside.begin(), inside.end());
    paths.insert(paths.end(), inside.begin(), inside.end());
  }
  size_t total = 0;
  for (const std::string& path : paths) {
    std::string bytes;
    const uintmax_t size = fs::file_size(fs::path(folder) / path, ignored);
    // The error code tested here is the one file_size has just set or cleared. The caps are
    // applied file by file in path order, and only kept files add to the total, so a smaller file
    // after one that was too big can still be kept.
    const bool fits = !ignored && size <= engine::ReplayFile::kMaxStartFileBytes &&
                      total + size <= engine::ReplayFile::kMaxStartBytes &&
                      stored.files.size() < engine::ReplayFile::kMaxStartFiles &&
                      engine::ReplayFile::IsSafePath(path);
    std::ifstream in(fs::path(folder) / path, std::ios::binary);
    if (fits && in) {
      bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    // A length other than the one asked for above means the read fell short or the file changed
    // meanwhile; such a partial copy is dropped. An empty file passes with 0 bytes on both sides.
    if (!fits || !in || bytes.size() != size) {
      std::fprintf(stderr,
                   "brine: %s is not kept in the recording (unreadable, or more than it keeps); "
                   "its replay starts without it\n",
                   path.c_str());
      continue;
    }
    total += bytes.size();
    stored.files.push_back({path, std::move(bytes)});
  }
  return stored;
}

// Chains each entry into the hash of those before it, so the order of the entries counts as well
// as their content.
uint64_t SessionRecorder::SaveHash() {
  uint64_t hash = engine::StateHash::OfBytes("");
  for (const engine::PlayerPrefs::Entry& entry : engine::PlayerPrefs::Entries()) {
    // The zero byte ends the key, so that key "ab" with value "c" does not feed the same bytes as
    // key "a" with value "bc" would. The letter before the value keeps types apart: the string "5"
    // goes in as "s5", the integer 5 as "i5".
    hash = engine::StateHash::OfBytes(entry.key + '\0', hash);
    hash = engine::StateHash::OfBytes(
        entry.isString ? "s" + entry.stringValue : "i" + std::to_string(entry.intValue), hash);
    // Built by length because a "\0" literal would convert to an empty string and end nothing.
    hash = engine::StateHash::OfBytes(std::string(1, '\0'), hash);
  }
  return hash;
}

engine::ReplayFile::Header SessionRecorder::MakeHeader(const CommandLineOptions& options,
                                                       const SessionStart& start,
                                                       StoredState stored, int windowWidth,
                                                       int windowHeight, double frameSeconds) {
  engine::ReplayFile::Header header;
  header.buildVersion = BRINE_VERSION;
  // Without a seed option this is 0, the same value the engine's random generator is started with
  // in that case.
  header.seed = options.hasSeed ? options.seed : 0;
  header.platform = engine::Application::PlatformName(options.platform);
  header.windowWidth = windowWidth;
  header.windowHeight = windowHeight;
  header.isVariableFrameTime = windowWidth > 0;
  header.frameSeconds = frameSeconds;
  header.prefs = std::move(stored.prefs);
  header.files = std::move(stored.files);
  WriteStart(start, &header);
  std::string present;
  for (const std::string& variable : BuildSettingVariables()) {
    const char* value = std::getenv(variable.c_str());
    // A variable set to an empty text counts as not set. Names are joined by single spaces and
    // split at whitespace by ApplyBuildSettings, so no name may contain any.
    if (value != nullptr && *value != '\0') present += (present.empty() ? "" : " ") + variable;
  }
  header.options.emplace_back("build-settings", present);
  // The services build their addresses from it and go online only with one.
  if (!options.backendUrl.empty()) header.options.emplace_back("backend", options.backendUrl);
  return header;
}

engine::ReplayRecorder* SessionRecorder::Install(engine::Engine& engine, const std::string& path,
                                                 engine::ReplayFile::Header header) {
  auto& input = engine.GetSystem<engine::InputSystem>();
  auto recorder = std::make_unique<engine::ReplayRecorder>(
      input.TakeSource(), path, std::move(header), &IsLeftOutOfHashes, &SaveHash);
  // Ownership moves to the input system below; this plain pointer is kept for the caller and stays
  // good only while the recorder remains the input source there.
  engine::ReplayRecorder* result = recorder.get();
  // A recorder that cannot write still passes every event on: the session goes on unrecorded.
  input.SetSource(std::move(recorder));
  if (!result->isWriting()) {
    std::fprintf(stderr, "brine: cannot write the recording %s; playing unrecorded\n",
                 path.c_str());
    return nullptr;
  }
  return result;
}

void SessionRecorder::Finish(engine::ReplayRecorder* recorder) {
  // Null covers both a session that was not recorded and a recorder that could not write, so
  // callers pass on whatever they got without a check.
  if (recorder == nullptr) return;
  recorder->Finish();
  std::printf("recorded: %d frames, final state hash %s, in %s\n", engine::Time::frameCount(),
              recorder->HashText().c_str(), recorder->path().c_str());
}

// Both the recording and the replay go through this list. A name added here is missing from
// recordings made earlier, so their replay clears that variable.
std::vector<std::string> SessionRecorder::BuildSettingVariables() {
  return {RemoteConfigManager::networkAAppIdVariable, RemoteConfigManager::networkBSdkKeyVariable,
          RemoteConfigManager::privacyPolicyURLVariable};
}

// Changes the environment of the whole process, so it has to run before the settings are read.
// Only names from BuildSettingVariables are touched; other names in the file have no effect.
void SessionRecorder::ApplyBuildSettings(const engine::ReplayFile& file) {
  std::istringstream present(file.Option("build-settings"));
  std::vector<std::string> names{std::istream_iterator<std::string>(present),
                                 std::istream_iterator<std::string>()};
  for (const std::string& variable : BuildSettingVariables()) {
    if (std::find(names.begin(), names.end(), variable) != names.end()) {
      setenv(variable.c_str(), "set-in-the-recorded-session", 1);
    } else {
      unsetenv(variable.c_str());
    }
  }
}

void SessionRecorder::WriteStart(const SessionStart& start, engine::ReplayFile::Header* header) {
  header->options.emplace_back("scene", start.firstScene);
  // The option is written only for a run started at once, and ReadStart takes its presence as the
  // flag. Game type 1, battle type 0 and adventure 2 become "1 0 2".
  if (start.isRunAtOnce) {
    std::ostringstream run;
    run << start.gameType << " " << start.battleType << " " << start.adventureNumber;
    header->options.emplace_back("run", run.str());
  }
}

// After a false result *start may be partly filled and must not be used. Without a "run" option
// the three run numbers keep the values the caller had in them.
bool SessionRecorder::ReadStart(const engine::ReplayFile& file, SessionStart* start) {
  start->firstScene = file.Option("scene");
  if (start->firstScene.empty()) return false;
  const std::string run = file.Option("run");
  start->isRunAtOnce = !run.empty();
  if (!start->isRunAtOnce) return true;
  std::istringstream in(run);
  // Read as words, not as integers, so that ParseNumber sees each one whole: "1x" is refused
  // instead of being taken as 1. With a word missing, as in "1 0", the last stays empty and fails
  // too.
  std::string gameType, battleType, adventure;
  in >> gameType >> battleType >> adventure;
  return ParseNumber(gameType, 0, 2, &start->gameType) &&
         ParseNumber(battleType, 0, 9, &start->battleType) &&
         ParseNumber(adventure, 0, CommandLine::kAdventureCount, &start->adventureNumber);
}

}  // namespace brine
