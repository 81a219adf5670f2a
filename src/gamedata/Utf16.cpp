#include "gamedata/Utf16.h"

#include <cstdint>

namespace brine {

namespace {

constexpr char32_t kReplacement = 0xFFFD;

// Length of the sequence a lead byte opens, or 0 for a byte that cannot lead one.
int SequenceLength(unsigned char lead) {
  if (lead < 0x80) return 1;
  if (lead >= 0xC2 && lead <= 0xDF) return 2;
  if (lead >= 0xE0 && lead <= 0xEF) return 3;
  if (lead >= 0xF0 && lead <= 0xF4) return 4;
  return 0;
}

// Decodes one code point at text[pos] and advances pos past it (by one byte when malformed).
char32_t DecodeAt(std::string_view text, size_t& pos) {
  auto lead = static_cast<unsigned char>(text[pos]);
  int length = SequenceLength(lead);
  if (length == 0 || pos + static_cast<size_t>(length) > text.size()) {
    ++pos;
    return kReplacement;
  }
  if (length == 1) {
    ++pos;
    return lead;
  }
  char32_t point = lead & (0xFF >> (length + 1));
  for (int i = 1; i < length; ++i) {
    auto next = static_cast<unsigned char>(text[pos + static_cast<size_t>(i)]);
    if ((next & 0xC0) != 0x80) {
      ++pos;
      return kReplacement;
    }
    point = (point << 6) | (next & 0x3F);
  }
  // Overlong forms, surrogates and points past U+10FFFF are not valid UTF-8.
  static constexpr char32_t kMinimum[5] = {0, 0, 0x80, 0x800, 0x10000};
  if (point < kMinimum[length] || (point >= 0xD800 && point <= 0xDFFF) || point > 0x10FFFF) {
    ++pos;
    return kReplacement;
  }
  pos += static_cast<size_t>(length);
  return point;
}

}  // namespace

std::u16string Utf16::FromUtf8(std::string_view text) {
  std::u16string units;
  units.reserve(text.size());
  size_t pos = 0;
  while (pos < text.size()) {
    char32_t point = DecodeAt(text, pos);
    if (point < 0x10000) {
      units.push_back(static_cast<char16_t>(point));
    } else {
      point -= 0x10000;
      units.push_back(static_cast<char16_t>(0xD800 + (point >> 10)));
      units.push_back(static_cast<char16_t>(0xDC00 + (point & 0x3FF)));
    }
  }
  return units;
}

}  // namespace brine
