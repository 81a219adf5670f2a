/*
 * Writes a live session to a replay file while passing the wrapped source's input through
 * unchanged. The constructor writes the header, each Poll adds what belongs to its frame, network
 * answers arrive through a callback between those polls, and Finish closes the file with the last
 * frame's hash. Each body record goes through Write, which drops it once isWriting_ is false, so a
 * failed file never stops the game.
 */
#include "platform/replay/ReplayRecorder.h"

#include <cmath>
#include <utility>

#include "platform/core/Application.h"
#include "platform/core/Log.h"
#include "platform/core/StateHash.h"
#include "platform/core/Time.h"
#include "platform/image/ImageLoader.h"
#include "platform/net/HttpClient.h"
#include "platform/replay/ReplayCodec.h"
#include "platform/ui/UISystem.h"

namespace engine {

ReplayRecorder::ReplayRecorder(std::unique_ptr<InputSource> inner, const std::string& path,
                               ReplayFile::Header header, StateHash::Filter isLeftOut,
                               std::function<uint64_t()> extraState)
    : inner_(std::move(inner)),
      path_(path),
      out_(path, std::ios::binary | std::ios::trunc),
      isVariableFrameTime_(header.isVariableFrameTime),
      isLeftOut_(std::move(isLeftOut)),
      extraState_(std::move(extraState)),
      wasPaused_(Application::isPaused()),
      framesBefore_(Time::frameCount()),
      previousTime_(Time::timeAsDouble()),
      hashedSecond_(static_cast<long long>(std::floor(Time::timeAsDouble()))) {
  const Vector2 screen = UISystem::Get().screenSize();
  screenWidth_ = static_cast<int>(screen.x);
  screenHeight_ = static_cast<int>(screen.y);
  header.screenWidth = screenWidth_;
  header.screenHeight = screenHeight_;
  header.framesBefore = Time::frameCount();
  if (out_) {
    out_ << ReplayFile::HeaderText(header);
    out_.flush();
  }
  isWriting_ = static_cast<bool>(out_);
  if (!isWriting_) {
    Log::Warning("Replay: cannot write " + path + "; the session is not recorded");
    return;
  }
  // A decode finishes whenever its worker gets there; the session sees each image at the frame
  // after its load instead, which its replay can do again.
  ImageLoader::SetFrameLocked(true);
  // The callback may outlive the recorder, so it holds a weak pointer and does nothing once
  // isAlive_ has gone.
  std::weak_ptr<bool> alive = isAlive_;
  HttpClient::Record([this, alive](const HttpAnswer& answer) {
    if (!alive.expired()) WriteAnswer(answer);
  });
}

// Takes the answer by value because an oversized one is rewritten before it is stored. A 300 KiB
// body, over the 256 KiB limit, becomes status 0 with no body and an error text. Only what is left
// counts towards answerBytes_, so smaller answers can still fit afterwards.
void ReplayRecorder::WriteAnswer(HttpAnswer answer) {
  if (isFinished_ || !isWriting_) return;
  const size_t size = answer.body.size() + answer.url.size() + answer.error.size();
  if (answer.body.size() > ReplayFile::kMaxAnswerBodyBytes ||
      answer.url.size() > ReplayFile::kMaxUrlBytes ||
      answerBytes_ + size > ReplayFile::kMaxAnswerBytes) {
    Log::Warning("Replay: the answer of " + answer.url.substr(0, 200) + " (" +
                 std::to_string(answer.body.size()) +
                 " bytes) is more than a recording keeps; it is recorded as failed, and the "
                 "replay differs from this session from there");
    answer.url = answer.url.substr(0, ReplayFile::kMaxUrlBytes);
    answer.status = 0;
    answer.body.clear();
    answer.error = "not kept by the recording: too large";
  }
  answerBytes_ += answer.body.size() + answer.url.size() + answer.error.size();
  Write(ReplayFile::AnswerRecord(answer));
}

// Must combine the same parts in the same order as ReplayPlayer::Hash, or every comparison would
// differ.
std::string ReplayRecorder::HashText() const {
  return StateHash::ToText(
      StateHash::Combine(StateHash::OfWorld(isLeftOut_), extraState_ ? extraState_() : 0));
}

void ReplayRecorder::Write(const std::string& record) {
  if (isWriting_) out_ << ReplayCodec::Seal(record) << '\n';
}

void ReplayRecorder::Poll(std::vector<InputEvent>& events) {
  if (isFinished_) {
    if (inner_) inner_->Poll(events);
    return;
  }
  const int frame = Time::frameCount();
  // The world still stands as the previous frame left it, so the hash is filed under frame - 1;
  // the first recorded poll has no such frame. With hashedSecond_ 0 and frame 61 at 1.01 s, the
  // poll of frame 62 writes "h 61". A jump over several seconds gives one hash.
  if (frame > framesBefore_ + 1) {
    const long long second = static_cast<long long>(std::floor(previousTime_));
    if (second > hashedSecond_) {
      hashedSecond_ = second;
      Write("h " + std::to_string(frame - 1) + " " + HashText());
    }
  }
  previousTime_ = Time::timeAsDouble();
  if (isVariableFrameTime_) {
    Write("t " + std::to_string(frame) + " " +
          ReplayCodec::Float(Time::unscaledDeltaTimeAsDouble()));
  }
  const Vector2 screen = UISystem::Get().screenSize();
  if (static_cast<int>(screen.x) != screenWidth_ || static_cast<int>(screen.y) != screenHeight_) {
    screenWidth_ = static_cast<int>(screen.x);
    screenHeight_ = static_cast<int>(screen.y);
    Write("s " + std::to_string(frame) + " " + std::to_string(screenWidth_) + " " +
          std::to_string(screenHeight_));
  }
  // The caller's list may already hold events; only those the inner source appends are recorded.
  const size_t first = events.size();
  if (inner_) inner_->Poll(events);
  // The window's source sends the application to the background itself; the game sees that
  // at the start of this frame, so it belongs to this frame.
  if (Application::isPaused() != wasPaused_) {
    wasPaused_ = Application::isPaused();
    Write("p " + std::to_string(frame) + (wasPaused_ ? " 1" : " 0"));
  }
  for (size_t i = first; i < events.size(); ++i) Write(ReplayFile::EventRecord(frame, events[i]));
  if (isWriting_) {
    // Flushing each frame keeps the file readable up to here if the process dies. A stream error
    // persists, so one check covers all the writes above.
    out_.flush();
    if (!out_) {
      Log::Warning("Replay: writing " + path_ + " failed; the recording stops here");
      isWriting_ = false;
    }
  }
}

void ReplayRecorder::Finish() {
  if (isFinished_) return;
  // Set first, so a second call adds no second end record and later answers cannot follow it.
  isFinished_ = true;
  Write("end " + std::to_string(Time::frameCount()) + " " + HashText());
  if (isWriting_) {
    out_.flush();
    if (!out_) Log::Warning("Replay: writing the end of " + path_ + " failed");
  }
}

}  // namespace engine
