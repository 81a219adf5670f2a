/*
 * Translates a browser key code by two routes: letters, digits and function keys are computed as
 * an offset from the first key of their run, and the rest are found by a linear search of a small
 * table. The patterns are tried first; a code that fits neither route gives None.
 */
#include "platform/web/WebKeyMap.h"

#include <array>

namespace engine {

namespace {

struct KeyPair {
  std::string_view code;
  KeyCode key;
};

// Several codes may share one KeyCode, as both Enter keys do, so the table cannot be read
// backwards to a single code.
constexpr std::array kKeys{
    KeyPair{"Escape", KeyCode::Escape},         KeyPair{"Enter", KeyCode::Return},
    KeyPair{"NumpadEnter", KeyCode::Return},    KeyPair{"Space", KeyCode::Space},
    KeyPair{"Tab", KeyCode::Tab},               KeyPair{"Backspace", KeyCode::Backspace},
    KeyPair{"Delete", KeyCode::Delete},         KeyPair{"ArrowUp", KeyCode::UpArrow},
    KeyPair{"ArrowDown", KeyCode::DownArrow},   KeyPair{"ArrowLeft", KeyCode::LeftArrow},
    KeyPair{"ArrowRight", KeyCode::RightArrow}, KeyPair{"ShiftLeft", KeyCode::LeftShift},
    KeyPair{"ShiftRight", KeyCode::RightShift}, KeyPair{"ControlLeft", KeyCode::LeftControl},
    KeyPair{"ControlRight", KeyCode::RightControl}, KeyPair{"AltLeft", KeyCode::LeftAlt},
    KeyPair{"AltRight", KeyCode::RightAlt},
};

}  // namespace

KeyCode WebKeyMap::FromCode(std::string_view code) {
  // "KeyA".."KeyZ" and "Digit0".."Digit9" follow the engine's contiguous letters and digits.
  if (code.size() == 4 && code.starts_with("Key") && code[3] >= 'A' && code[3] <= 'Z') {
    // "KeyD" gives 'D' - 'A' = 3, the third key after A. This holds only while the enum keeps its
    // letters in unbroken order.
    return static_cast<KeyCode>(static_cast<int>(KeyCode::A) + (code[3] - 'A'));
  }
  if (code.size() == 6 && code.starts_with("Digit") && code[5] >= '0' && code[5] <= '9') {
    return static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha0) + (code[5] - '0'));
  }
  // "F1".."F12".
  if (code.size() >= 2 && code.size() <= 3 && code[0] == 'F') {
    int number = 0;
    for (char c : code.substr(1)) {
      if (c < '0' || c > '9') return KeyCode::None;
      number = number * 10 + (c - '0');
    }
    if (number >= 1 && number <= 12) {
      // "F12" is read as 1, then 1 * 10 + 2 = 12, and lands 11 after F1; "F0" and "F13" fall
      // outside the range.
      return static_cast<KeyCode>(static_cast<int>(KeyCode::F1) + number - 1);
    }
    return KeyCode::None;
  }
  for (const KeyPair& pair : kKeys) {
    if (pair.code == code) return pair.key;
  }
  return KeyCode::None;
}

}  // namespace engine
