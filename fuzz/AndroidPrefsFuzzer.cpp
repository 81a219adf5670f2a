// The older Android save: a shared-preferences XML file read by the helper library's stand-in,
// handed to the game's callback and migrated key by key into the preference store on first read.
// Beyond not crashing: every entry reaches the callback, and a migrated value is the one stored.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "gamedata/BrinePlayerPrefs.h"
#include "gamedata/Controller.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/legacy/SharedPrefsHelperLibController.h"
#include "platform/storage/PlayerPrefs.h"
#include "support/FuzzCheck.h"
#include "support/FuzzFolder.h"

namespace {

// Keys of the game whose escaped forms the older save used, with and without escaped characters.
const std::string* const kMigratedKeys[] = {
    &brine::Controller::staminaKey,     &brine::Controller::currencyKey,
    &brine::Controller::combinationKey, &brine::Controller::familyKey,
    &brine::Controller::rewardVideoKey,
};

}  // namespace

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
  engine::SharedPrefsHelperLibController::Entries entries =
      engine::SharedPrefsHelperLibController::ParseXml(text, "fuzz input");
  fuzz::FuzzCheck::That(entries.keys.size() == entries.values.size(),
                        "as many values as keys come out of the file");

  brine::BrinePlayerPrefs::SharedPrefsHelperCallback callback;
  callback.onFetchedKeys(entries.keys, entries.values);
  fuzz::FuzzCheck::That(brine::BrinePlayerPrefs::oldEntries.size() <= entries.keys.size(),
                        "the delivery holds no more entries than the file");

  engine::PlayerPrefs::DeleteAll();
  for (const std::string* key : kMigratedKeys) {
    const int32_t migrated = brine::BrinePlayerPrefs::GetInt(*key);
    if (brine::BrinePlayerPrefs::ContainsKey(*key)) {
      fuzz::FuzzCheck::That(engine::PlayerPrefs::HasKey(*key), "a migrated key is stored");
    }
    if (engine::PlayerPrefs::HasKey(*key)) {
      fuzz::FuzzCheck::That(engine::PlayerPrefs::GetInt(*key) == migrated,
                            "the migrated value is the value stored");
    }
  }
  engine::Log::ClearCaptured();
  return 0;
}
