#pragma once
// UTF-8 to UTF-16 conversion for the hashes that older builds computed over 16-bit code units.
// Invalid input never fails: each malformed byte becomes U+FFFD.
#include <string>
#include <string_view>

namespace brine {

class Utf16 {
 public:
  static std::u16string FromUtf8(std::string_view text);

  Utf16() = delete;
};

}  // namespace brine
