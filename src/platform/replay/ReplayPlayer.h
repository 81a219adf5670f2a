#pragma once
// Plays a recorded session back: an InputSource that hands the engine, frame by frame, the
// events of a ReplayFile, sets the application's background state and the screen size as they
// were, and checks the world's StateHash wherever the recording kept one. Contract:
// - Install it as the InputSystem's source before the first frame, on an engine started as the
//   recording was (seed, platform, stored progress and files, first scene, and the network
//   answered from the file's answers through HttpClient::PlayBack before any request: the
//   application's part); run each frame with FrameSeconds of its number.
// - Images decoded off the main thread are taken at the frame after their load, as while the
//   session was recorded (ImageLoader::SetFrameLocked).
// - An inner source (a window's) is still polled, so the window keeps answering and can be
//   closed, but what it reports is dropped: the recording alone drives the game.
// - Finish compares the final hash and sums up; the first frame whose hash differs is kept.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/StateHash.h"
#include "platform/input/InputSource.h"
#include "platform/replay/ReplayFile.h"

namespace engine {

class ReplayPlayer : public InputSource {
 public:
  struct Result {
    int framesPlayed = 0;
    bool isTruncated = false;
    // Whether the recording's end was reached and its final hash compared.
    bool hasFinalHash = false;
    uint64_t recordedHash = 0;
    uint64_t finalHash = 0;
    // The first frame whose hash differs from the recording; 0 when none did.
    int firstDifferingFrame = 0;
    int hashesCompared = 0;

    bool isMatch() const { return firstDifferingFrame == 0; }
  };

  // The recorded window's size is stood in for (ReplayScreen) whenever it matters: headless for
  // a windowed recording, and in any window (created after the window's renderer, so it has
  // the last word before the visibility pass).
  // isLeftOut and extraState as for the ReplayRecorder that made the file.
  ReplayPlayer(ReplayFile file, bool isHeadless, std::unique_ptr<InputSource> inner = nullptr,
               StateHash::Filter isLeftOut = {}, std::function<uint64_t()> extraState = {});

  void Poll(std::vector<InputEvent>& events) override;

  const ReplayFile& file() const { return file_; }
  int FrameCount() const { return file_.FrameCount(); }
  double FrameSeconds(int frame) const { return file_.FrameSeconds(frame); }
  // Call after the last frame ran (or after the window was closed).
  Result Finish();

 private:
  void Compare(int frame, uint64_t recorded);
  uint64_t Hash() const;

  ReplayFile file_;
  std::unique_ptr<InputSource> inner_;
  StateHash::Filter isLeftOut_;
  std::function<uint64_t()> extraState_;
  bool isPaused_ = false;
  Result result_;
  std::vector<InputEvent> dropped_;
};

}  // namespace engine
