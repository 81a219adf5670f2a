/*
 * Holds a JSON object and converts its members on each read, giving the caller's fallback when a
 * value does not fit the asked type. LoadJson replaces the whole object or nothing, and the
 * getters rely on the stored value being an object at all times.
 */
#include "platform/services/RuntimeConfig.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <nlohmann/json.hpp>

namespace engine {

// Defined here so that the header does not need the JSON library.
struct RuntimeConfig::Values {
  nlohmann::json object = nlohmann::json::object();
};

RuntimeConfig::RuntimeConfig() : values_(std::make_unique<Values>()) {}
// Must stay in this file: unique_ptr can delete Values only where the type is complete.
RuntimeConfig::~RuntimeConfig() = default;
// Copies the values, not the pointer, so later changes to one configuration do not show in the
// other.
RuntimeConfig::RuntimeConfig(const RuntimeConfig& other)
    : values_(std::make_unique<Values>(*other.values_)) {}
RuntimeConfig& RuntimeConfig::operator=(const RuntimeConfig& other) {
  *values_ = *other.values_;
  return *this;
}

bool RuntimeConfig::LoadJson(const std::string& json, std::string* error) {
  // With exceptions turned off, malformed text comes back as a discarded value. Parsing into a
  // local keeps the old object intact on failure.
  nlohmann::json parsed = nlohmann::json::parse(json, nullptr, false);
  if (parsed.is_discarded() || !parsed.is_object()) {
    if (error != nullptr) *error = parsed.is_discarded() ? "not JSON" : "not a JSON object";
    return false;
  }
  values_->object = std::move(parsed);
  return true;
}

std::string RuntimeConfig::ToJson() const { return values_->object.dump(); }

void RuntimeConfig::Clear() { values_->object = nlohmann::json::object(); }

std::vector<std::string> RuntimeConfig::GetKeys() const {
  std::vector<std::string> keys;
  for (const auto& item : values_->object.items()) keys.push_back(item.key());
  return keys;
}

bool RuntimeConfig::HasKey(const std::string& key) const { return values_->object.contains(key); }

std::string RuntimeConfig::GetString(const std::string& key, const std::string& fallback) const {
  auto it = values_->object.find(key);
  // A JSON null counts as missing here, although HasKey answers true for it.
  if (it == values_->object.end() || it->is_null()) return fallback;
  return it->is_string() ? it->get<std::string>() : it->dump();
}

namespace {

bool ParseWholeInt(const std::string& text, long long* out) {
  if (text.empty()) return false;
  char* end = nullptr;
  // strtoll sets errno on overflow but does not clear it on success, so an old ERANGE would reject
  // a good number.
  errno = 0;
  *out = std::strtoll(text.c_str(), &end, 10);
  return *end == '\0' && errno != ERANGE;
}

}  // namespace

int32_t RuntimeConfig::GetInt(const std::string& key, int32_t fallback) const {
  auto it = values_->object.find(key);
  if (it == values_->object.end()) return fallback;
  long long number = 0;
  // The parser stores non-negative integers as unsigned, so 3000000000 is turned away here while
  // -5 goes to the signed branch. A number such as 5.0 is neither integer nor string and gives the
  // fallback.
  if (it->is_number_unsigned()) {
    // Read as signed, a value at or above 2^63 would wrap into the range (2^64 - 1 to -1).
    uint64_t unsignedNumber = it->get<uint64_t>();
    if (unsignedNumber > static_cast<uint64_t>(INT32_MAX)) return fallback;
    number = static_cast<long long>(unsignedNumber);
  } else if (it->is_number_integer()) {
    number = it->get<long long>();
  } else if (!it->is_string() || !ParseWholeInt(it->get<std::string>(), &number)) {
    return fallback;
  }
  // Still needed for negative numbers and for integer text: "3000000000" parses as a long long but
  // does not fit 32 bits.
  if (number < INT32_MIN || number > INT32_MAX) return fallback;
  return static_cast<int32_t>(number);
}

float RuntimeConfig::GetFloat(const std::string& key, float fallback) const {
  auto it = values_->object.find(key);
  if (it == values_->object.end()) return fallback;
  if (it->is_number()) return it->get<float>();
  if (!it->is_string()) return fallback;
  std::string text = it->get<std::string>();
  char* end = nullptr;
  float number = std::strtof(text.c_str(), &end);
  // Empty text needs its own test, because strtof then leaves end on the terminator as if all was
  // read. "1.5x" stops at 'x' and gives the fallback.
  return text.empty() || *end != '\0' ? fallback : number;
}

bool RuntimeConfig::GetBool(const std::string& key, bool fallback) const {
  auto it = values_->object.find(key);
  if (it == values_->object.end()) return fallback;
  if (it->is_boolean()) return it->get<bool>();
  if (it->is_string()) {
    std::string text = it->get<std::string>();
    // Only these spellings convert; "TRUE", "1" and the number 1 give the fallback.
    if (text == "true" || text == "True") return true;
    if (text == "false" || text == "False") return false;
  }
  return fallback;
}

}  // namespace engine
