/*
 * Turns XML property-list text into a PlistValue tree. ParseFile reads the file whole and passes
 * it to Parse, which runs a PlistReader: pugixml builds the document, Read checks the wrapper
 * element, and ReadValue picks a reader by element name, with arrays and dictionaries calling back
 * into it. A failure inside a value is stored by Problem and travels up as nullopt; Read then
 * turns the stored message and offset into an error with a line number.
 */
#include "platform/plist/PropertyList.h"

#include <cerrno>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <pugixml.hpp>
#include <sstream>

namespace engine {

namespace {

// Keeps a reference to the text, which must outlive the reader; Parse builds and uses the reader
// within one expression.
class PlistReader {
 public:
  explicit PlistReader(const std::string& text) : text_(text) {}

  std::optional<PlistValue> Read(std::string* error) {
    pugi::xml_document document;
    // pugixml's default options drop comments and whitespace-only text, so indentation makes no
    // nodes that the array and dict readers would refuse as text.
    pugi::xml_parse_result parsed = document.load_buffer(text_.data(), text_.size());
    if (!parsed)
      return Fail(error, std::string("XML error: ") + parsed.description(), parsed.offset);
    pugi::xml_node plist = document.child("plist");
    if (!plist) return Fail(error, "no <plist> element at the top", 0);
    // A missing version attribute counts as 1.0.
    std::string version = plist.attribute("version").as_string("1.0");
    if (version != "1.0") {
      return Fail(error, "unsupported plist version \"" + version + "\" (expected 1.0)",
                  plist.offset_debug());
    }
    pugi::xml_node root = FirstElement(plist);
    if (!root) return Fail(error, "<plist> holds no value", plist.offset_debug());
    if (root.next_sibling().type() == pugi::node_element) {
      return Fail(error, "<plist> holds more than one value", root.next_sibling().offset_debug());
    }
    // The root value is at depth 1, so kMaxDepth counts the root as a level.
    std::optional<PlistValue> value = ReadValue(root, 1);
    if (!value) return Fail(error, problem_, problemOffset_);
    return value;
  }

 private:
  static pugi::xml_node FirstElement(pugi::xml_node parent) {
    for (pugi::xml_node child : parent.children()) {
      if (child.type() == pugi::node_element) return child;
    }
    return {};
  }

  std::optional<PlistValue> Fail(std::string* error, const std::string& what,
                                 std::ptrdiff_t offset) const {
    if (error != nullptr) *error = what + " (line " + std::to_string(LineAt(offset)) + ")";
    return std::nullopt;
  }

  int LineAt(std::ptrdiff_t offset) const {
    int line = 1;
    for (std::ptrdiff_t i = 0; i < offset && i < static_cast<std::ptrdiff_t>(text_.size()); ++i) {
      if (text_[i] == '\n') ++line;
    }
    return line;
  }

  // Returns nullopt so that a reader can record the problem and leave in one statement. Outer
  // readers pass the nullopt on without calling this again, which keeps the innermost message and
  // position.
  std::optional<PlistValue> Problem(pugi::xml_node node, const std::string& what) {
    problem_ = what;
    problemOffset_ = node.offset_debug();
    return std::nullopt;
  }

  std::optional<PlistValue> ReadValue(pugi::xml_node node, int depth) {
    // Bounds the recursion through ReadArray and ReadDict, which would otherwise use call stack
    // for as long as the input keeps nesting.
    if (depth > PropertyList::kMaxDepth) return Problem(node, "values nested too deeply");
    std::string name = node.name();
    // Empty when the element has no text: that makes a valid empty string or data value, while the
    // number and date readers refuse it.
    std::string text = node.child_value();
    if (name == "string") return PlistValue::String(text);
    if (name == "true") return PlistValue::Boolean(true);
    if (name == "false") return PlistValue::Boolean(false);
    if (name == "integer") return ReadInteger(node, text);
    if (name == "real") return ReadReal(node, text);
    if (name == "data") return ReadData(node, text);
    if (name == "date") return ReadDate(node, text);
    if (name == "array") return ReadArray(node, depth);
    if (name == "dict") return ReadDict(node, depth);
    return Problem(node, "unknown element <" + name + ">");
  }

  static std::string Trim(const std::string& text) {
    std::size_t first = text.find_first_not_of(" \t\r\n");
    // Text of blanks alone has to leave here, because substr throws when it starts at npos.
    if (first == std::string::npos) return "";
    return text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
  }

  std::optional<PlistValue> ReadInteger(pugi::xml_node node, const std::string& text) {
    std::string digits = Trim(text);
    char* end = nullptr;
    // strtoll reports overflow through errno and does not clear it on success, so an old ERANGE
    // would spoil a good number.
    errno = 0;
    long long number = std::strtoll(digits.c_str(), &end, 10);
    // For "12x" end stops at the x, so anything but the terminator means leftover text. Empty
    // input also ends at the terminator and needs its own test.
    if (digits.empty() || *end != '\0' || errno == ERANGE) {
      return Problem(node, "<integer> holds \"" + digits + "\", not a 64-bit integer");
    }
    return PlistValue::Integer(number);
  }

  std::optional<PlistValue> ReadReal(pugi::xml_node node, const std::string& text) {
    std::string digits = Trim(text);
    char* end = nullptr;
    double number = std::strtod(digits.c_str(), &end);
    if (digits.empty() || *end != '\0') {
      return Problem(node, "<real> holds \"" + digits + "\", not a number");
    }
    return PlistValue::Real(number);
  }

  // Gives the 6-bit value of a base64 character, or -1 for one outside the alphabet. That includes
  // '=', which ReadData therefore handles first.
  static int Base64Digit(char c) {
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    if (c == '+') return 62;
    if (c == '/') return 63;
    return -1;
  }

  std::optional<PlistValue> ReadData(pugi::xml_node node, const std::string& text) {
    std::vector<uint8_t> bytes;
    uint32_t bits = 0;
    int bitCount = 0;
    bool isPadding = false;
    for (char c : text) {
      if (c == ' ' || c == '\t' || c == '\r' || c == '\n') continue;
      if (c == '=') {
        isPadding = true;
        continue;
      }
      int digit = Base64Digit(c);
      if (digit < 0 || isPadding) return Problem(node, "<data> is not valid base64");
      // Each digit enters at the low end and a byte leaves once 8 bits are waiting. "TWFu" has
      // digits 19, 22, 5 and 46: after two, bits is 1238 with 12 waiting, and 1238 >> 4 gives the
      // first byte, 77. Bits already written out stay above the waiting ones, hence the mask.
      bits = (bits << 6) | static_cast<uint32_t>(digit);
      bitCount += 6;
      if (bitCount >= 8) {
        bitCount -= 8;
        bytes.push_back(static_cast<uint8_t>((bits >> bitCount) & 0xff));
      }
    }
    // Two digits in the last group leave 4 bits and three leave 2, but a lone digit leaves 6, too
    // few for a byte.
    if (bitCount >= 6) return Problem(node, "<data> is not valid base64");
    return PlistValue::Data(std::move(bytes));
  }

  std::optional<PlistValue> ReadDate(pugi::xml_node node, const std::string& text) {
    std::string iso = Trim(text);
    std::tm parts{};
    char zone = 0;
    int consumed = 0;
    // %n stores the number of characters read and is not counted as a field, so 7 means a full
    // match. Comparing consumed with the length refuses text after the zone letter.
    int fields =
        std::sscanf(iso.c_str(), "%4d-%2d-%2dT%2d:%2d:%2d%c%n", &parts.tm_year, &parts.tm_mon,
                    &parts.tm_mday, &parts.tm_hour, &parts.tm_min, &parts.tm_sec, &zone, &consumed);
    if (fields != 7 || zone != 'Z' || consumed != static_cast<int>(iso.size()) ||
        parts.tm_mon < 1 || parts.tm_mon > 12 || parts.tm_mday < 1 || parts.tm_mday > 31 ||
        parts.tm_hour > 23 || parts.tm_min > 59 || parts.tm_sec > 60) {
      return Problem(node, "<date> holds \"" + iso + "\", expected YYYY-MM-DDTHH:MM:SSZ");
    }
    // std::tm counts years from 1900 and months from 0, so 2024-03 becomes 124 and 2. timegm reads
    // the fields as UTC, where mktime would apply the local time zone.
    parts.tm_year -= 1900;
    parts.tm_mon -= 1;
    return PlistValue::Date(iso, static_cast<int64_t>(timegm(&parts)));
  }

  std::optional<PlistValue> ReadArray(pugi::xml_node node, int depth) {
    PlistValue array = PlistValue::Array();
    for (pugi::xml_node child : node.children()) {
      // Only text is refused; other nodes that are not elements are skipped.
      if (child.type() != pugi::node_element) {
        if (child.type() == pugi::node_pcdata || child.type() == pugi::node_cdata) {
          return Problem(node, "text directly inside <array>");
        }
        continue;
      }
      std::optional<PlistValue> item = ReadValue(child, depth + 1);
      if (!item) return std::nullopt;
      array.Append(std::move(*item));
    }
    return array;
  }

  std::optional<PlistValue> ReadDict(pugi::xml_node node, int depth) {
    PlistValue dict = PlistValue::Dictionary();
    pugi::xml_node child = node.first_child();
    for (; child; child = child.next_sibling()) {
      if (child.type() == pugi::node_pcdata || child.type() == pugi::node_cdata) {
        return Problem(node, "text directly inside <dict>");
      }
      if (child.type() != pugi::node_element) continue;
      if (std::string(child.name()) != "key") {
        return Problem(child, "<dict> expects <key>, found <" + std::string(child.name()) + ">");
      }
      std::string key = child.child_value();
      pugi::xml_node valueNode = child.next_sibling();
      while (valueNode && valueNode.type() != pugi::node_element) {
        if (valueNode.type() == pugi::node_pcdata || valueNode.type() == pugi::node_cdata) {
          return Problem(node, "text directly inside <dict>");
        }
        valueNode = valueNode.next_sibling();
      }
      // A second key right after the first means the first lacks its value. Without the name test,
      // ReadValue would report the key as an unknown element.
      if (!valueNode || std::string(valueNode.name()) == "key") {
        return Problem(child, "key \"" + key + "\" has no value");
      }
      std::optional<PlistValue> value = ReadValue(valueNode, depth + 1);
      if (!value) return std::nullopt;
      dict.Set(key, std::move(*value));
      // Steps onto the value, so that the loop's own advance lands on what follows it and does not
      // take the value for a key.
      child = valueNode;
    }
    return dict;
  }

  const std::string& text_;
  std::string problem_;
  std::ptrdiff_t problemOffset_ = 0;
};

}  // namespace

std::optional<PlistValue> PropertyList::Parse(const std::string& text, std::string* error) {
  return PlistReader(text).Read(error);
}

std::optional<PlistValue> PropertyList::ParseFile(const std::string& path, std::string* error) {
  std::ifstream file(path, std::ios::binary);
  if (!file) {
    if (error != nullptr) *error = "cannot read " + path;
    return std::nullopt;
  }
  std::ostringstream contents;
  contents << file.rdbuf();
  // The temporary string lives until Parse returns, which covers the reader's reference to it.
  return Parse(contents.str(), error);
}

}  // namespace engine
