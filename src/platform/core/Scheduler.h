#pragma once
// The engine's timed work: running coroutine sequences and named operations (Invoke,
// InvokeRepeating) of every component. Components reach it through their own methods; the
// Engine runs RunDue once a frame (after Update) unless the time scale is 0, and cancels a
// component's work when it is deactivated (sequences) or destroyed (everything).
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Coroutine.h"
#include "platform/core/InvokeQueue.h"

namespace engine {

class Component;

// One started sequence. Owned by the Scheduler; awaiting coroutines point at it.
class CoroutineTask {
 public:
  Component* owner = nullptr;
  std::string name;
  Coroutine root;
  // The innermost sequence currently suspended; resumed when the wait is over.
  std::coroutine_handle<> leaf;
  // Due when the frame count reaches wakeFrame and game time reaches wakeTime.
  int64_t wakeFrame = 0;
  double wakeTime = 0.0;
  bool isRunning = false;
  bool isStopped = false;
};

class Scheduler {
 public:
  Scheduler();
  ~Scheduler();

  void Start(Component* owner, const std::string& name, Coroutine coroutine);
  void Stop(const Component* owner, const std::string& name);
  void StopAll(const Component* owner);
  bool IsRunning(const Component* owner, const std::string& name) const;
  int runningCount() const;

  // rate < 0: once.
  void AddInvoke(Component* owner, const std::string& name, double due, double rate);
  void CancelInvoke(const Component* owner, const std::string& name);
  void CancelAllInvokes(const Component* owner);
  bool IsInvoking(const Component* owner, const std::string& name) const;
  bool IsInvoking(const Component* owner) const;

  // Resumes the sequences and calls the operations due at game time now in frame.
  void RunDue(double now, int64_t frame);
  // Drops everything at once (engine end).
  void Clear();

 private:
  void Resume(CoroutineTask& task);
  void Release(std::unique_ptr<CoroutineTask>& slot);
  void Compact();

  std::vector<std::unique_ptr<CoroutineTask>> tasks_;
  InvokeQueue invokes_;
  int passDepth_ = 0;
};

}  // namespace engine
