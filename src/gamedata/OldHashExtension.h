#pragma once
// Hash numbers that older builds put inside some key names. Only the keys of a fixed list have
// one (for them it is the legacy string hash, h = 31 * h + unit over the UTF-16 code units);
// every other string answers 0, exactly as the older build did.
#include <cstdint>
#include <string>

namespace brine {

class OldHashExtension {
 public:
  static int32_t GetOldHashCode(const std::string& str);

  OldHashExtension() = delete;
};

}  // namespace brine
