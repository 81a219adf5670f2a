#pragma once
// One value read from CloudRemoteConfig: its text and where it came from. Conversions answer 0 /
// false when the text does not hold that type.
#include <cstdint>
#include <string>
#include <utility>

namespace engine {

enum class ValueSource { kStaticValue, kDefaultValue, kRemoteValue };

class ConfigValue {
 public:
  ConfigValue() = default;
  ConfigValue(std::string text, ValueSource source) : text_(std::move(text)), source_(source) {}

  const std::string& StringValue() const { return text_; }
  // Whole decimal integer text (surrounding blanks allowed), else 0.
  int64_t LongValue() const;
  double DoubleValue() const;
  // "true"/"1"/"yes"/"on" (any case) are true.
  bool BooleanValue() const;
  ValueSource source() const { return source_; }

 private:
  std::string text_;
  ValueSource source_ = ValueSource::kStaticValue;
};

}  // namespace engine
