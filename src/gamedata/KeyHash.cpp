#include "gamedata/KeyHash.h"

#include "gamedata/Utf16.h"

namespace brine {

int32_t KeyHash::Of(const std::string& text) { return Of(Utf16::FromUtf8(text)); }

int32_t KeyHash::Of(std::u16string_view units) {
  // Unsigned arithmetic gives the wrap modulo 2^32 without undefined behaviour.
  uint32_t even = 5381;
  uint32_t odd = 5381;
  for (size_t i = 0; i < units.size() && units[i] != 0; ++i) {
    uint32_t unit = units[i];
    if (i % 2 == 0) {
      even = (even * 33u) ^ unit;
    } else {
      odd = (odd * 33u) ^ unit;
    }
  }
  return static_cast<int32_t>(even + odd * 1566083941u);
}

}  // namespace brine
