/*
 * Reads a configuration text as an integer, a floating-point number or a truth value, working from
 * a trimmed copy on each call. Text that does not convert as a whole gives 0 or false.
 */
#include "platform/services/ConfigValue.h"

#include <cctype>
#include <cerrno>
#include <cstdlib>

namespace engine {

namespace {

std::string Trimmed(const std::string& text) {
  std::size_t first = text.find_first_not_of(" \t\r\n");
  if (first == std::string::npos) return "";
  return text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
}

}  // namespace

int64_t ConfigValue::LongValue() const {
  std::string text = Trimmed(text_);
  if (text.empty()) return 0;
  char* end = nullptr;
  errno = 0;
  long long number = std::strtoll(text.c_str(), &end, 10);
  // "12abc" stops at 'a' and gives 0. An overflowing number is clamped by strtoll, and only ERANGE
  // tells it from a real limit value.
  return *end == '\0' && errno != ERANGE ? number : 0;
}

double ConfigValue::DoubleValue() const {
  std::string text = Trimmed(text_);
  if (text.empty()) return 0.0;
  char* end = nullptr;
  double number = std::strtod(text.c_str(), &end);
  return *end == '\0' ? number : 0.0;
}

bool ConfigValue::BooleanValue() const {
  std::string text = Trimmed(text_);
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text == "true" || text == "1" || text == "yes" || text == "on";
}

}  // namespace engine
