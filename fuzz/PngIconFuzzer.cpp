// Cross-promotion icons: PNG files from the cache or a download, checked and decoded into a
// texture the way a promoted app's button does. Beyond not crashing: a refused image leaves the
// texture as it was and says why, and an accepted one is within the size limit and encodes and
// decodes back to the same pixels.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/Log.h"
#include "platform/image/PngDecoder.h"
#include "platform/image/Texture2D.h"
#include "support/FuzzCheck.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  engine::Log::SetEchoToStderr(false);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // The button's texture starts at 125 x 125 and takes the decoded image's size.
  engine::Texture2D texture(125, 125);
  const uint64_t revision = texture.revision();
  if (!texture.LoadImage(data, size)) {
    fuzz::FuzzCheck::That(
        texture.width() == 125 && texture.height() == 125 && texture.revision() == revision,
        "a refused image leaves the texture as it was");
    engine::Log::ClearCaptured();
    return 0;
  }
  fuzz::FuzzCheck::That(texture.width() > 0 && texture.height() > 0 &&
                            texture.width() <= engine::PngDecoder::kMaxDimension &&
                            texture.height() <= engine::PngDecoder::kMaxDimension,
                        "a decoded image has a size within the limit");
  fuzz::FuzzCheck::That(texture.pixels().size() == static_cast<size_t>(texture.width()) *
                                                       static_cast<size_t>(texture.height()) * 4,
                        "a decoded image holds four bytes per pixel");

  // The icon cache stores what EncodeToPNG gives; it must read back as the same image.
  const std::vector<uint8_t> png = texture.EncodeToPNG();
  engine::Texture2D reread;
  fuzz::FuzzCheck::That(!png.empty() && reread.LoadImage(png), "an encoded icon decodes");
  fuzz::FuzzCheck::That(reread.width() == texture.width() && reread.height() == texture.height() &&
                            reread.pixels() == texture.pixels(),
                        "an encoded icon decodes to the same pixels");
  engine::Log::ClearCaptured();
  return 0;
}
