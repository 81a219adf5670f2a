/*
 * Reads the page's location through inline JavaScript, which hands text back as a malloc'd UTF-8
 * copy that Take turns into a std::string and frees.
 */
#include "platform/web/WebPageAddress.h"

#include <emscripten/emscripten.h>

#include <cstdlib>
#include <memory>

namespace engine {

namespace {

// Takes a string the page's script allocated with the C library's malloc.
std::string Take(char* text) {
  std::unique_ptr<char, decltype(&std::free)> owned(text, &std::free);
  return text != nullptr ? std::string(text) : std::string();
}

}  // namespace

std::string WebPageAddress::Origin() {
  char* text = reinterpret_cast<char*>(EM_ASM_INT({ return allocateUTF8(location.origin); }));
  return Take(text);
}

std::optional<std::string> WebPageAddress::Parameter(const std::string& name) {
  char* text = reinterpret_cast<char*>(EM_ASM_INT(
      {
        var value = new URLSearchParams(location.search).get(UTF8ToString($0));
        return value === null ? 0 : allocateUTF8(value);
      },
      name.c_str()));
  // Null means the name is absent; "?seed=" is present with no value and gives an empty string
  // instead of nullopt.
  if (text == nullptr) return std::nullopt;
  return Take(text);
}

}  // namespace engine
