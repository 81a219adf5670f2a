#pragma once
// The hash that per-item preference keys carry (a kill counter, an adventure, a boss). The keys
// of existing saves were built with it, so it must reproduce them bit for bit: two 32-bit
// accumulators over the even and odd 16-bit code units, stopping at the first unit 0.
#include <cstdint>
#include <string>
#include <string_view>

namespace brine {

class KeyHash {
 public:
  // Hash of UTF-8 text, taken over its UTF-16 code units.
  static int32_t Of(const std::string& text);
  static int32_t Of(std::u16string_view units);

  KeyHash() = delete;
};

}  // namespace brine
