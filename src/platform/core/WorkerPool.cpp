#include "platform/core/WorkerPool.h"

#include <algorithm>
#include <utility>

namespace engine {

WorkerPool::WorkerPool(int maxThreads) : maxThreads_(std::max(1, maxThreads)) {}

WorkerPool::~WorkerPool() { Shutdown(); }

bool WorkerPool::Submit(std::function<void()> job) {
  std::lock_guard<std::mutex> lock(mutex_);
  if (isShutDown_ || !job) return false;
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
  // A page without threads: the job runs now on the owner's thread. Owners publish results in
  // a later frame all the same, so they see no difference but the wait.
  job();
  return true;
#endif
  queue_.push_back(std::move(job));
  if (idleCount_ < static_cast<int>(queue_.size()) &&
      static_cast<int>(threads_.size()) < maxThreads_) {
    threads_.emplace_back([this] { RunWorker(); });
  } else {
    wake_.notify_one();
  }
  return true;
}

std::size_t WorkerPool::Shutdown() {
  std::vector<std::thread> threads;
  std::size_t dropped = 0;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    isShutDown_ = true;
    dropped = queue_.size();
    queue_.clear();
    threads.swap(threads_);
  }
  wake_.notify_all();
  for (std::thread& thread : threads) thread.join();
  return dropped;
}

int WorkerPool::threadCount() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return static_cast<int>(threads_.size());
}

void WorkerPool::RunWorker() {
  std::unique_lock<std::mutex> lock(mutex_);
  while (true) {
    ++idleCount_;
    wake_.wait(lock, [this] { return isShutDown_ || !queue_.empty(); });
    --idleCount_;
    if (isShutDown_) return;
    std::function<void()> job = std::move(queue_.front());
    queue_.pop_front();
    lock.unlock();
    job();
    // The job's captures go before the lock is taken again: they may be the last owners of
    // something whose destructor wants the pool's owner.
    job = nullptr;
    lock.lock();
  }
}

}  // namespace engine
