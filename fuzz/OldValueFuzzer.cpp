// The texts of an older save that the game converts without a store: value texts ("%24" for
// "$", the number after the first "$"), key escaping and the legacy hash list. Beyond not
// crashing: escaping leaves no raw ";", "@" or "#", and a value with no "$" reads as 0.
#include <cstddef>
#include <cstdint>
#include <string>

#include "gamedata/BrinePlayerPrefs.h"
#include "gamedata/OldHashExtension.h"
#include "support/FuzzCheck.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  const int32_t value = brine::BrinePlayerPrefs::GetOldValue(text);
  if (text.find('$') == std::string::npos && text.find("%24") == std::string::npos) {
    fuzz::FuzzCheck::That(value == 0, "a value text without \"$\" reads as 0");
  }
  const std::string escaped = brine::BrinePlayerPrefs::GetUnicodeParsedKey(text);
  fuzz::FuzzCheck::That(escaped.find_first_of(";@#") == std::string::npos,
                        "an escaped key holds no raw ';', '@' or '#'");
  (void)brine::OldHashExtension::GetOldHashCode(text);
  return 0;
}
