#pragma once
// One value of an Apple property list: a dictionary (keys in file order), an array, a string, an
// integer, a real, a boolean, data (the decoded bytes of <data>) or a date (its ISO 8601 text and
// seconds since 1970-01-01 UTC). Reads of the wrong kind answer empty / 0 / false / null rather
// than failing, so callers can walk a list file without checking every step.
#include <cstdint>
#include <string>
#include <vector>

namespace engine {

class PlistValue {
 public:
  enum class Type { kString, kInteger, kReal, kBoolean, kData, kDate, kArray, kDictionary };

  static PlistValue String(std::string text);
  static PlistValue Integer(int64_t value);
  static PlistValue Real(double value);
  static PlistValue Boolean(bool value);
  static PlistValue Data(std::vector<uint8_t> bytes);
  static PlistValue Date(std::string isoText, int64_t secondsSinceEpoch);
  static PlistValue Array();
  static PlistValue Dictionary();

  Type type() const { return type_; }
  bool isDictionary() const { return type_ == Type::kDictionary; }
  bool isArray() const { return type_ == Type::kArray; }
  bool isString() const { return type_ == Type::kString; }

  // String text, or a date's ISO text; empty otherwise.
  const std::string& AsString() const;
  int64_t AsInteger() const;
  // Reals, and integers widened.
  double AsReal() const;
  bool AsBoolean() const;
  const std::vector<uint8_t>& AsData() const;
  int64_t AsDateSeconds() const;

  // Arrays: the elements; dictionaries: the values, in the order of keys().
  const std::vector<PlistValue>& items() const { return items_; }
  const std::vector<std::string>& keys() const { return keys_; }
  int size() const { return static_cast<int>(items_.size()); }
  // Dictionary entry by key (the first, should a file repeat one); null when absent or not a
  // dictionary.
  const PlistValue* Find(const std::string& key) const;

  // Arrays and dictionaries only (ignored otherwise).
  void Append(PlistValue value);
  void Set(const std::string& key, PlistValue value);

 private:
  explicit PlistValue(Type type) : type_(type) {}

  Type type_;
  std::string text_;
  int64_t integer_ = 0;
  double real_ = 0.0;
  std::vector<uint8_t> data_;
  std::vector<std::string> keys_;
  std::vector<PlistValue> items_;
};

}  // namespace engine
