#pragma once
// Loads PNG images into textures without holding the main thread.
// Contract:
// - Called on the main thread with a live Engine. The file is read and decoded (PngDecoder: PNG
//   only, checked, at most PngDecoder::kMaxDimension either way) on one of kMaxWorkers worker
//   threads; in a later BeginFrame, on the main thread, the texture takes the image (or stays
//   exactly as it was) and then the completion runs, never inside the call.
// - texture may be null: the load then only tells whether the data is a sound image.
// - When the engine ends first, queued loads never run, running decodes are waited for (an image
//   of bounded size decodes in milliseconds) and no completion runs.
// - Frame-locked (SetFrameLocked; a recorded session and its replay), every load is taken in the
//   first BeginFrame of a frame after the one it was asked in, its decode waited for when it has
//   not finished, and the loads of one frame complete in the order they were asked. What the
//   game sees of an image then depends on frames alone, never on how fast a worker was (a file
//   is read at the call, the decode alone is left to a worker); unlocked, a load completes at
//   whichever frame finds its decode done.
// - A path that is no regular file (a pipe, a device) fails without being opened, so no load
//   can hold a worker, or a frame-locked main thread, on a read that never ends.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class Texture2D;

class ImageLoader {
 public:
  using Completion = std::function<void(bool isLoaded, const std::string& error)>;

  static constexpr int kMaxWorkers = 2;

  // A missing file, or one larger than PngDecoder::kMaxBytes, fails without being read whole.
  static void LoadFileAsync(std::shared_ptr<Texture2D> texture, const std::string& path,
                            Completion completion);
  static void LoadBytesAsync(std::shared_ptr<Texture2D> texture, std::vector<uint8_t> png,
                             Completion completion);

  // Loads of the live engine whose completion has not run yet.
  static int PendingCount();

  // For the live engine; a recording turns it on before the session's first load.
  static void SetFrameLocked(bool isLocked);
  static bool isFrameLocked();
};

}  // namespace engine
