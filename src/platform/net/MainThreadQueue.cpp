/*
 * Carries functions from the posting threads to the main loop through a mutex-guarded inbox.
 * Posting finds the inbox of the current engine or uses a handle taken earlier, and BeginFrame
 * empties it and runs the batch. The inbox is shared, so a handle can outlive the queue.
 */
#include "platform/net/MainThreadQueue.h"

#include <mutex>
#include <utility>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"

namespace engine {

class MainThreadQueue::Inbox {
 public:
  void Push(std::function<void()> work) {
    std::lock_guard<std::mutex> lock(mutex_);
    // Tested under the lock that Close takes, so nothing can be added after the final clear.
    if (!isClosed_) pending_.push_back(std::move(work));
  }
  std::vector<std::function<void()>> TakeAll() {
    std::lock_guard<std::mutex> lock(mutex_);
    // Leaves an empty list behind and holds the lock only for the swap. The work then runs
    // unlocked and may post again without deadlock.
    return std::exchange(pending_, {});
  }
  void Close() {
    std::lock_guard<std::mutex> lock(mutex_);
    isClosed_ = true;
    pending_.clear();
  }

 private:
  std::mutex mutex_;
  std::vector<std::function<void()>> pending_;
  bool isClosed_ = false;
};

MainThreadQueue::MainThreadQueue() : inbox_(std::make_shared<Inbox>()) {}

// Handles held elsewhere keep the inbox alive, but closed.
MainThreadQueue::~MainThreadQueue() { inbox_->Close(); }

void MainThreadQueue::BeginFrame() {
  // Taken whole, so work posted by this work waits for the next frame.
  for (auto& work : inbox_->TakeAll()) {
    // Calling an empty std::function would throw.
    if (work) work();
  }
}

void MainThreadQueue::Post(std::function<void()> work) {
  std::shared_ptr<Inbox> inbox = CurrentInbox();
  if (!inbox) {
    Log::Write("MainThreadQueue - no engine is running; work dropped");
    return;
  }
  inbox->Push(std::move(work));
}

std::shared_ptr<MainThreadQueue::Inbox> MainThreadQueue::CurrentInbox() {
  Engine* engine = Engine::TryCurrent();
  if (engine == nullptr) return nullptr;
  return engine->GetSystem<MainThreadQueue>().inbox_;
}

void MainThreadQueue::PostTo(const std::shared_ptr<Inbox>& inbox, std::function<void()> work) {
  if (inbox) inbox->Push(std::move(work));
}

}  // namespace engine
