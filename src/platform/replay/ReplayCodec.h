#pragma once
// The line codec of replay files: each record is one line of text ending in a space and the
// CRC-32 of the text before it (8 hex digits), so a damaged line is found where it is. Values
// that may hold spaces or any byte (keys, strings) travel as hex; floats as C hex floats ("%a"),
// which read back bit for bit.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class ReplayCodec {
 public:
  static uint32_t Crc32(std::string_view text);
  // The record with its checksum, without the line end.
  static std::string Seal(std::string_view record);
  // The record of a sealed line; false when the checksum is missing or does not match.
  static bool Unseal(std::string_view line, std::string* record);

  static std::string Hex(std::string_view bytes);
  static bool FromHex(std::string_view hex, std::string* bytes);
  static std::string Float(double value);
  // False unless the whole text is one finite number.
  static bool ParseFloat(const std::string& text, double* value);
  static bool ParseInt(std::string_view text, int64_t* value);
  static bool ParseUnsigned(std::string_view text, uint64_t* value);
  // Splits on single spaces.
  static std::vector<std::string> Fields(std::string_view record);
};

}  // namespace engine
