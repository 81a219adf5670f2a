#pragma once
// Records a session as it is played: an InputSource that wraps the real one (the window's, or
// the bots' script), passes every event on unchanged and writes it with its frame number into a
// replay file (format in ReplayFile.h). Contract:
// - Install it as the InputSystem's source in place of the source it wraps, before the first
//   frame of the session; it writes the header at once (the UI's screen size read then).
// - Each poll also writes what else the session depends on: the frame's real time when the
//   frame time is variable, a change of the application's background state or of the screen
//   size, and once every second of game time the StateHash of the world at the end of the
//   frame before.
// - Every answer of the network that the engine publishes from then on is written with its
//   frame (HttpClient::Record), so the replay can serve it in place of the network. An answer
//   larger than the file keeps (ReplayFile::kMaxAnswerBodyBytes, kMaxAnswerBytes in all) is
//   written as a failed one and logged: the replay of such a session differs from it there.
// - Images decoded off the main thread are taken at the frame after their load from then on
//   (ImageLoader::SetFrameLocked), as its replay takes them: how fast a decode was never shows.
// - Finish writes the end record with the final StateHash; a session that never gets there
//   leaves a truncated file that still plays as far as it went. Every poll's lines are flushed,
//   so a crash loses at most the frame it happened in.
// - A file that cannot be written is logged once and the session goes on unrecorded.
#include <cstdint>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/StateHash.h"
#include "platform/input/InputSource.h"
#include "platform/replay/ReplayFile.h"

namespace engine {

class ReplayRecorder : public InputSource {
 public:
  // isLeftOut: objects left out of the state hashes (StateHash); extraState: more of the
  // session's state folded into every hash (the game's stored progress), or empty.
  ReplayRecorder(std::unique_ptr<InputSource> inner, const std::string& path,
                 ReplayFile::Header header, StateHash::Filter isLeftOut = {},
                 std::function<uint64_t()> extraState = {});

  void Poll(std::vector<InputEvent>& events) override;
  // Writes the end record after the last frame; later calls do nothing.
  void Finish();

  bool isWriting() const { return isWriting_; }
  InputSource* inner() const { return inner_.get(); }
  const std::string& path() const { return path_; }
  // The state hash as the recording writes it, now.
  std::string HashText() const;

 private:
  void Write(const std::string& record);
  void WriteAnswer(HttpAnswer answer);

  std::unique_ptr<InputSource> inner_;
  std::string path_;
  std::ofstream out_;
  bool isWriting_ = false;
  bool isVariableFrameTime_ = false;
  StateHash::Filter isLeftOut_;
  std::function<uint64_t()> extraState_;
  bool wasPaused_ = false;
  int framesBefore_ = 0;
  int screenWidth_ = 0;
  int screenHeight_ = 0;
  // Game time during the frame polled last, and the whole second last hashed.
  double previousTime_ = 0.0;
  long long hashedSecond_ = 0;
  bool isFinished_ = false;
  size_t answerBytes_ = 0;
  // Held by the network's answer sink, which may outlive the recorder inside the engine.
  std::shared_ptr<bool> isAlive_ = std::make_shared<bool>(true);
};

}  // namespace engine
