/*
 * Stores one property-list value as a type tag plus members that several kinds share. The
 * factories set the tag and the member that goes with it, and the typed readers check the tag
 * before they touch that member. Arrays fill items_ alone, while dictionaries keep keys_ and
 * items_ as parallel vectors that Set grows together and Find searches.
 */
#include "platform/plist/PlistValue.h"

#include <utility>

namespace engine {

namespace {
// Static, so a reader that finds the wrong kind can still return a valid reference.
const std::string kNoText;
const std::vector<uint8_t> kNoData;
}  // namespace

PlistValue PlistValue::String(std::string text) {
  PlistValue value(Type::kString);
  value.text_ = std::move(text);
  return value;
}

PlistValue PlistValue::Integer(int64_t number) {
  PlistValue value(Type::kInteger);
  value.integer_ = number;
  return value;
}

PlistValue PlistValue::Real(double number) {
  PlistValue value(Type::kReal);
  value.real_ = number;
  return value;
}

PlistValue PlistValue::Boolean(bool flag) {
  PlistValue value(Type::kBoolean);
  // Shares integer_ with integers and dates; the type check keeps AsInteger from returning a flag.
  value.integer_ = flag ? 1 : 0;
  return value;
}

PlistValue PlistValue::Data(std::vector<uint8_t> bytes) {
  PlistValue value(Type::kData);
  value.data_ = std::move(bytes);
  return value;
}

PlistValue PlistValue::Date(std::string isoText, int64_t secondsSinceEpoch) {
  PlistValue value(Type::kDate);
  value.text_ = std::move(isoText);
  value.integer_ = secondsSinceEpoch;
  return value;
}

PlistValue PlistValue::Array() { return PlistValue(Type::kArray); }

PlistValue PlistValue::Dictionary() { return PlistValue(Type::kDictionary); }

const std::string& PlistValue::AsString() const {
  return type_ == Type::kString || type_ == Type::kDate ? text_ : kNoText;
}

int64_t PlistValue::AsInteger() const { return type_ == Type::kInteger ? integer_ : 0; }

double PlistValue::AsReal() const {
  if (type_ == Type::kReal) return real_;
  return type_ == Type::kInteger ? static_cast<double>(integer_) : 0.0;
}

bool PlistValue::AsBoolean() const { return type_ == Type::kBoolean && integer_ != 0; }

const std::vector<uint8_t>& PlistValue::AsData() const {
  return type_ == Type::kData ? data_ : kNoData;
}

int64_t PlistValue::AsDateSeconds() const { return type_ == Type::kDate ? integer_ : 0; }

const PlistValue* PlistValue::Find(const std::string& key) const {
  if (type_ != Type::kDictionary) return nullptr;
  for (std::size_t i = 0; i < keys_.size(); ++i) {
    // The pointer aims into items_, so a later Set on this dictionary may reallocate and leave it
    // dangling.
    if (keys_[i] == key) return &items_[i];
  }
  return nullptr;
}

void PlistValue::Append(PlistValue value) {
  if (type_ == Type::kArray) items_.push_back(std::move(value));
}

void PlistValue::Set(const std::string& key, PlistValue value) {
  if (type_ != Type::kDictionary) return;
  // A repeated key is appended without a search. Both vectors must grow together, because index i
  // links a key to its value.
  keys_.push_back(key);
  items_.push_back(std::move(value));
}

}  // namespace engine
