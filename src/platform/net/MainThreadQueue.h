#pragma once
// Work handed to the main loop. Post may be called from any thread; what was posted runs on the
// main thread in the engine's next BeginFrame (never inside the Post call), in posting order.
// A function posted while the queue drains waits for the frame after. Work still queued when the
// engine ends is dropped without running.
//   engine::MainThreadQueue::Post([] { ... });
#include <functional>
#include <memory>

#include "platform/core/EngineSystem.h"

namespace engine {

class MainThreadQueue : public EngineSystem {
 public:
  MainThreadQueue();
  ~MainThreadQueue() override;

  // Runs before the other systems, so completions are seen by this frame's input and updates.
  int priority() const override { return -1000; }
  void BeginFrame() override;

  // Posts to the live engine's queue; with no engine the work is dropped with a log line.
  static void Post(std::function<void()> work);
  // A handle worker threads keep: posting through it after the engine ended drops the work.
  class Inbox;
  static std::shared_ptr<Inbox> CurrentInbox();
  static void PostTo(const std::shared_ptr<Inbox>& inbox, std::function<void()> work);

 private:
  std::shared_ptr<Inbox> inbox_;
};

}  // namespace engine
