/*
 * Turns replay values into text fields and back, and guards each record with a checksum. Writers
 * build a record with the help of Hex and Float and pass it to Seal; readers go the other way
 * through Unseal, Fields and the parsers. The parsers report bad input by returning false, but
 * some may already have changed their output by then, so a caller should use it only after true.
 */
#include "platform/replay/ReplayCodec.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace engine {
namespace {

// The table of the reflected CRC-32. Entry 128 shifts down to 1 in seven steps, and the eighth
// turns it into 0xEDB88320.
std::array<uint32_t, 256> MakeCrcTable() {
  std::array<uint32_t, 256> table{};
  for (uint32_t i = 0; i < 256; ++i) {
    uint32_t c = i;
    for (int bit = 0; bit < 8; ++bit) c = (c & 1u) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
    table[i] = c;
  }
  return table;
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

}  // namespace

uint32_t ReplayCodec::Crc32(std::string_view text) {
  static const std::array<uint32_t, 256> table = MakeCrcTable();
  uint32_t crc = 0xFFFFFFFFu;
  for (char c : text) crc = table[(crc ^ static_cast<unsigned char>(c)) & 0xFFu] ^ (crc >> 8);
  return crc ^ 0xFFFFFFFFu;
}

std::string ReplayCodec::Seal(std::string_view record) {
  char crc[10];
  // Zero padding keeps the checksum at eight digits, because Unseal counts back from the line's
  // end: 0x1a is written as 0000001a.
  std::snprintf(crc, sizeof crc, " %08x", Crc32(record));
  return std::string(record) + crc;
}

bool ReplayCodec::Unseal(std::string_view line, std::string* record) {
  // Nine characters of space and checksum plus at least one of record, so a sealed empty record is
  // refused.
  if (line.size() < 10 || line[line.size() - 9] != ' ') return false;
  uint32_t crc = 0;
  for (char c : line.substr(line.size() - 8)) {
    const int digit = HexDigit(c);
    if (digit < 0) return false;
    crc = (crc << 4) | static_cast<uint32_t>(digit);
  }
  const std::string_view text = line.substr(0, line.size() - 9);
  if (Crc32(text) != crc) return false;
  record->assign(text);
  return true;
}

std::string ReplayCodec::Hex(std::string_view bytes) {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string hex;
  hex.reserve(bytes.size() * 2);
  for (char c : bytes) {
    const auto byte = static_cast<unsigned char>(c);
    hex += kDigits[byte >> 4];
    hex += kDigits[byte & 0xFu];
  }
  // An empty value still takes a field.
  return hex.empty() ? "-" : hex;
}

bool ReplayCodec::FromHex(std::string_view hex, std::string* bytes) {
  bytes->clear();
  if (hex == "-") return true;
  // An odd length is refused here, so hex[i + 1] stays in range.
  if (hex.empty() || hex.size() % 2 != 0) return false;
  for (size_t i = 0; i < hex.size(); i += 2) {
    const int high = HexDigit(hex[i]);
    const int low = HexDigit(hex[i + 1]);
    if (high < 0 || low < 0) return false;
    *bytes += static_cast<char>((high << 4) | low);
  }
  return true;
}

std::string ReplayCodec::Float(double value) {
  char text[40];
  std::snprintf(text, sizeof text, "%a", value);
  return text;
}

bool ReplayCodec::ParseFloat(const std::string& text, double* value) {
  if (text.empty() || text.size() > 32) return false;
  char* end = nullptr;
  const double parsed = std::strtod(text.c_str(), &end);
  // For 1.5x strtod stops at the x, short of the text's end, and the whole text is refused.
  if (end != text.c_str() + text.size() || !std::isfinite(parsed)) return false;
  *value = parsed;
  return true;
}

bool ReplayCodec::ParseInt(std::string_view text, int64_t* value) {
  if (text.empty()) return false;
  // The text 12x stores 12 in *value and still returns false.
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), *value);
  return error == std::errc() && end == text.data() + text.size();
}

bool ReplayCodec::ParseUnsigned(std::string_view text, uint64_t* value) {
  if (text.empty()) return false;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), *value);
  return error == std::errc() && end == text.data() + text.size();
}

std::vector<std::string> ReplayCodec::Fields(std::string_view record) {
  std::vector<std::string> fields;
  size_t start = 0;
  // The <= gives an empty record, or one ending in a space, a last empty field. The result
  // therefore has at least one field, and callers may read the first without a check.
  while (start <= record.size()) {
    const size_t space = record.find(' ', start);
    const size_t stop = space == std::string_view::npos ? record.size() : space;
    fields.emplace_back(record.substr(start, stop - start));
    if (space == std::string_view::npos) break;
    start = space + 1;
  }
  return fields;
}

}  // namespace engine
