#include "app/SessionRecorder.h"

#include <charconv>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <sstream>
#include <utility>

#include "app/CommandLine.h"
#include "platform/core/Application.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/StateHash.h"
#include "platform/core/Time.h"
#include "platform/input/InputSystem.h"
#include "platform/replay/ReplayRecorder.h"
#include "platform/ui/Widget.h"

namespace brine {
namespace {

bool ParseNumber(const std::string& text, int minimum, int maximum, int* out) {
  int value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size()) return false;
  if (value < minimum || value > maximum) return false;
  *out = value;
  return true;
}

}  // namespace

bool SessionRecorder::IsLeftOutOfHashes(const engine::GameObject& object) {
  const std::string& name = object.name();
  return name == "MenuBot" || name == "AutoplayBot" ||
         object.GetComponent<engine::Widget>() != nullptr;
}

std::vector<engine::PlayerPrefs::Entry> SessionRecorder::ReadSave(const std::string& folder) {
  std::vector<engine::PlayerPrefs::Entry> entries;
  // No store yet is a fresh install: the session starts from nothing, and so does its replay.
  std::error_code ignored;
  if (!std::filesystem::exists(std::filesystem::path(folder) / engine::PlayerPrefs::kFileName,
                               ignored)) {
    return entries;
  }
  std::string why;
  if (engine::PlayerPrefs::OpenReadOnly(folder, &why)) entries = engine::PlayerPrefs::Entries();
  engine::PlayerPrefs::Close();
  return entries;
}

uint64_t SessionRecorder::SaveHash() {
  uint64_t hash = engine::StateHash::OfBytes("");
  for (const engine::PlayerPrefs::Entry& entry : engine::PlayerPrefs::Entries()) {
    hash = engine::StateHash::OfBytes(entry.key + '\0', hash);
    hash = engine::StateHash::OfBytes(
        entry.isString ? "s" + entry.stringValue : "i" + std::to_string(entry.intValue), hash);
    hash = engine::StateHash::OfBytes(std::string(1, '\0'), hash);
  }
  return hash;
}

engine::ReplayFile::Header SessionRecorder::MakeHeader(const CommandLineOptions& options,
                                                       const SessionStart& start,
                                                       std::vector<engine::PlayerPrefs::Entry> save,
                                                       int windowWidth, int windowHeight,
                                                       double frameSeconds) {
  engine::ReplayFile::Header header;
  header.buildVersion = BRINE_VERSION;
  header.seed = options.hasSeed ? options.seed : 0;
  header.platform = engine::Application::PlatformName(options.platform);
  header.windowWidth = windowWidth;
  header.windowHeight = windowHeight;
  header.isVariableFrameTime = windowWidth > 0;
  header.frameSeconds = frameSeconds;
  header.prefs = std::move(save);
  WriteStart(start, &header);
  if (!options.backendUrl.empty()) {
    engine::Log::Warning(
        "brine: recording with a backend: its answers are not recorded, and a replay (always "
        "offline) may differ from this session");
  }
  return header;
}

engine::ReplayRecorder* SessionRecorder::Install(engine::Engine& engine, const std::string& path,
                                                 engine::ReplayFile::Header header) {
  auto& input = engine.GetSystem<engine::InputSystem>();
  auto recorder = std::make_unique<engine::ReplayRecorder>(
      input.TakeSource(), path, std::move(header), &IsLeftOutOfHashes, &SaveHash);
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
  if (recorder == nullptr) return;
  recorder->Finish();
  std::printf("recorded: %d frames, final state hash %s, in %s\n", engine::Time::frameCount(),
              recorder->HashText().c_str(), recorder->path().c_str());
}

void SessionRecorder::WriteStart(const SessionStart& start, engine::ReplayFile::Header* header) {
  header->options.emplace_back("scene", start.firstScene);
  if (start.isRunAtOnce) {
    std::ostringstream run;
    run << start.gameType << " " << start.battleType << " " << start.adventureNumber;
    header->options.emplace_back("run", run.str());
  }
}

bool SessionRecorder::ReadStart(const engine::ReplayFile& file, SessionStart* start) {
  start->firstScene = file.Option("scene");
  if (start->firstScene.empty()) return false;
  const std::string run = file.Option("run");
  start->isRunAtOnce = !run.empty();
  if (!start->isRunAtOnce) return true;
  std::istringstream in(run);
  std::string gameType, battleType, adventure;
  in >> gameType >> battleType >> adventure;
  return ParseNumber(gameType, 0, 2, &start->gameType) &&
         ParseNumber(battleType, 0, 9, &start->battleType) &&
         ParseNumber(adventure, 0, CommandLine::kAdventureCount, &start->adventureNumber);
}

}  // namespace brine
