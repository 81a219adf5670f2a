#pragma once
// A line (or lines, split at '\n') of text. The drawing back end picks the font; fontSize is the
// line height in UI units, and the text is placed in the widget's rect by alignment.
#include <string>

#include "platform/ui/Widget.h"

namespace engine {

enum class TextAlignment { kLeft, kCenter, kRight };

class Label : public Widget {
 public:
  std::string text;
  float fontSize = 24.0f;
  TextAlignment alignment = TextAlignment::kCenter;
};

}  // namespace engine
