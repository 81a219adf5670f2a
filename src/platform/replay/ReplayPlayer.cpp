#include "platform/replay/ReplayPlayer.h"

#include <utility>

#include "platform/core/Application.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/StateHash.h"
#include "platform/core/Time.h"
#include "platform/image/ImageLoader.h"
#include "platform/replay/ReplayScreen.h"
#include "platform/ui/UISystem.h"

namespace engine {

ReplayPlayer::ReplayPlayer(ReplayFile file, bool isHeadless, std::unique_ptr<InputSource> inner,
                           StateHash::Filter isLeftOut, std::function<uint64_t()> extraState)
    : file_(std::move(file)),
      inner_(std::move(inner)),
      isLeftOut_(std::move(isLeftOut)),
      extraState_(std::move(extraState)) {
  UISystem::Get().SetScreenSize({static_cast<float>(file_.header.screenWidth),
                                 static_cast<float>(file_.header.screenHeight)});
  // The recorded window's shape decides what the cameras see, whatever window (if any) plays
  // it back now: headless there is no renderer to set it, and a window of another size would
  // make its renderer set another. A headless recording saw the UI's screen size.
  const bool hasWindow = file_.header.windowWidth > 0 && file_.header.windowHeight > 0;
  if (hasWindow || !isHeadless) {
    Engine::Current().GetSystem<ReplayScreen>().SetSizes(
        hasWindow ? file_.header.windowWidth : file_.header.screenWidth,
        hasWindow ? file_.header.windowHeight : file_.header.screenHeight, file_.screens);
  }
  Application::SetPaused(false);
  // As when it was recorded: each image at the frame after its load, however slow the decode.
  ImageLoader::SetFrameLocked(true);
  result_.isTruncated = file_.isTruncated();
}

uint64_t ReplayPlayer::Hash() const {
  return StateHash::Combine(StateHash::OfWorld(isLeftOut_), extraState_ ? extraState_() : 0);
}

void ReplayPlayer::Compare(int frame, uint64_t recorded) {
  ++result_.hashesCompared;
  const uint64_t now = Hash();
  if (now == recorded || result_.firstDifferingFrame != 0) return;
  result_.firstDifferingFrame = frame;
  Log::Warning("Replay: the world differs from the recording at frame " + std::to_string(frame) +
               " (hash " + StateHash::ToText(now) + ", recorded " + StateHash::ToText(recorded) +
               ")");
}

void ReplayPlayer::Poll(std::vector<InputEvent>& events) {
  const int frame = Time::frameCount();
  if (auto hash = file_.hashes.find(frame - 1); hash != file_.hashes.end()) {
    Compare(frame - 1, hash->second);
  }
  if (inner_) {
    dropped_.clear();
    inner_->Poll(dropped_);
  }
  if (auto pause = file_.pauses.find(frame); pause != file_.pauses.end()) {
    isPaused_ = pause->second;
  }
  // The window's own focus changes must not move the game; the recording's do.
  if (Application::isPaused() != isPaused_) Application::SetPaused(isPaused_);
  if (auto screen = file_.screens.find(frame); screen != file_.screens.end()) {
    UISystem::Get().SetScreenSize(
        {static_cast<float>(screen->second.first), static_cast<float>(screen->second.second)});
  }
  if (auto due = file_.events.find(frame); due != file_.events.end()) {
    events.insert(events.end(), due->second.begin(), due->second.end());
  }
  result_.framesPlayed = frame;
}

ReplayPlayer::Result ReplayPlayer::Finish() {
  Result result = result_;
  result.finalHash = Hash();
  if (file_.hasEnd && result.framesPlayed == file_.endFrame) {
    result.hasFinalHash = true;
    result.recordedHash = file_.endHash;
    if (result.finalHash != file_.endHash && result.firstDifferingFrame == 0) {
      result.firstDifferingFrame = file_.endFrame;
    }
  }
  return result;
}

}  // namespace engine
