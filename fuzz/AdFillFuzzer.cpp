// Ad fills: the JSON the backend serves under /ads/<network>/<kind>.json. Beyond not crashing:
// a fill's time on screen stays within its bounds, and a refused body is no fill with a reason.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/services/AdFill.h"
#include "support/FuzzCheck.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  const engine::AdFill fill = engine::AdFill::FromJson(text, 5.0f, "fuzz input");
  fuzz::FuzzCheck::That(fill.isFilled == fill.why.empty(), "no fill exactly when there is a why");
  if (fill.isFilled) {
    fuzz::FuzzCheck::That(
        std::isfinite(fill.seconds) && fill.seconds >= 0.0f && fill.seconds <= 600.0f,
        "a fill stays on screen between 0 and 600 seconds");
  }
  return 0;
}
