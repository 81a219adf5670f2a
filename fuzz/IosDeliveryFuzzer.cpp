// The older iOS save: one delivery string ("~"-separated keys and values joined by "^") taken
// over as older entries and migrated on first read. Beyond not crashing: the splash callback
// runs for every delivery, well-formed or not, so the game never waits for ever.
#include <cstddef>
#include <cstdint>
#include <string>

#include "gamedata/BrinePlayerPrefs.h"
#include "gamedata/Controller.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/storage/PlayerPrefs.h"
#include "support/FuzzCheck.h"
#include "support/FuzzFolder.h"

namespace {
std::string storeFolder;
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  engine::Log::SetEchoToStderr(false);
  storeFolder = fuzz::FuzzFolder::Fresh("store");
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // Each input in an engine of its own: what one leaves behind never reaches the next.
  engine::Engine engine;
  engine::PlayerPrefs::Open(storeFolder);
  const std::string text(reinterpret_cast<const char*>(data), size);
  int calls = 0;
  brine::BrinePlayerPrefs::Callback = [&calls] { ++calls; };
  brine::BrinePlayerPrefs::FetchediOSPrefs(text);
  fuzz::FuzzCheck::That(calls == 1, "the stored callback runs once per delivery");
  brine::BrinePlayerPrefs::Callback = nullptr;

  engine::PlayerPrefs::DeleteAll();
  for (const auto& [oldKey, oldValue] : brine::BrinePlayerPrefs::oldEntries) {
    (void)brine::BrinePlayerPrefs::GetOldValue(oldValue);
  }
  for (const std::string* key : {&brine::Controller::staminaKey, &brine::Controller::familyKey,
                                 &brine::Controller::gamePlayCountKey}) {
    const int32_t migrated = brine::BrinePlayerPrefs::GetInt(*key);
    fuzz::FuzzCheck::That(
        !engine::PlayerPrefs::HasKey(*key) || engine::PlayerPrefs::GetInt(*key) == migrated,
        "the migrated value is the value stored");
  }
  engine::Log::ClearCaptured();
  return 0;
}
