#pragma once
// A bounded set of worker threads that run submitted jobs in submission order.
// Contract:
// - At most maxThreads jobs run at once; the rest wait in the queue. Threads start on demand, so
//   a pool that is never used costs nothing.
// - Submit and Shutdown are for the owner's thread. A job must not Submit to its own pool.
// - Shutdown (and the destructor) drops the jobs that have not started and waits for the running
//   ones: the owner first makes them end (cancels their transfers), or Shutdown waits as long
//   as they take.
// - In a browser page built without threads, Submit runs the job at once on the caller's thread.
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace engine {

class WorkerPool {
 public:
  explicit WorkerPool(int maxThreads);
  ~WorkerPool();
  WorkerPool(const WorkerPool&) = delete;
  WorkerPool& operator=(const WorkerPool&) = delete;

  // False (job dropped) after Shutdown.
  bool Submit(std::function<void()> job);
  // Returns how many queued jobs were dropped.
  std::size_t Shutdown();

  int maxThreads() const { return maxThreads_; }
  // Threads started so far (never more than maxThreads).
  int threadCount() const;

 private:
  void RunWorker();

  const int maxThreads_;
  mutable std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<std::function<void()>> queue_;
  std::vector<std::thread> threads_;
  // Threads waiting for a job.
  int idleCount_ = 0;
  bool isShutDown_ = false;
};

}  // namespace engine
