#pragma once
// Reader of Apple XML property lists (pugixml stays inside the .cpp): a <plist version="1.0">
// element holding exactly one value of dict, array, string, integer, real, true, false, data or
// date. Anything else — XML errors, no plist element, another version, an unknown element, a
// dict key without a value, a bad number, bad base64, nesting deeper than kMaxDepth — fails with
// a text saying what and where, and no partial tree.
#include <optional>
#include <string>

#include "platform/plist/PlistValue.h"

namespace engine {

class PropertyList {
 public:
  static constexpr int kMaxDepth = 128;

  static std::optional<PlistValue> Parse(const std::string& text, std::string* error = nullptr);
  // Reads the file first; a missing or unreadable file is an error like any other.
  static std::optional<PlistValue> ParseFile(const std::string& path, std::string* error = nullptr);
};

}  // namespace engine
