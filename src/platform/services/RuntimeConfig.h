#pragma once
// A configuration as applied by RemoteConfigService: keys with JSON values, and typed reads that
// answer the fallback when the key is missing or its value does not convert. Conversions:
// GetString gives strings as they are and other values as their JSON text; GetInt takes integers
// in the 32-bit range and integer text; GetFloat takes numbers and numeric text; GetBool takes
// true/false and the texts "true"/"false".
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class RuntimeConfig {
 public:
  RuntimeConfig();
  ~RuntimeConfig();
  RuntimeConfig(const RuntimeConfig& other);
  RuntimeConfig& operator=(const RuntimeConfig& other);

  // Parses a JSON object; false (config unchanged) with the reason in *error otherwise.
  bool LoadJson(const std::string& json, std::string* error = nullptr);
  std::string ToJson() const;
  void Clear();

  // Sorted.
  std::vector<std::string> GetKeys() const;
  bool HasKey(const std::string& key) const;
  std::string GetString(const std::string& key, const std::string& fallback = "") const;
  int32_t GetInt(const std::string& key, int32_t fallback = 0) const;
  float GetFloat(const std::string& key, float fallback = 0.0f) const;
  bool GetBool(const std::string& key, bool fallback = false) const;

 private:
  struct Values;
  std::unique_ptr<Values> values_;
};

}  // namespace engine
