#include "platform/core/Scheduler.h"

#include <algorithm>

#include "platform/core/Component.h"
#include "platform/core/Log.h"

namespace engine {
namespace {

// Game time is a sum of float frame times; a wait that ends "now" must not slip a frame.
constexpr double kTimeTolerance = 1e-6;

}  // namespace

Scheduler::Scheduler() = default;
Scheduler::~Scheduler() { Clear(); }

void Scheduler::Start(Component* owner, const std::string& name, Coroutine coroutine) {
  if (!coroutine.isValid() || coroutine.isDone()) return;
  auto task = std::make_unique<CoroutineTask>();
  task->owner = owner;
  task->name = name;
  task->root = std::move(coroutine);
  task->root.handle().promise().task = task.get();
  task->leaf = task->root.handle();
  CoroutineTask& started = *task;
  tasks_.push_back(std::move(task));
  // The vector may grow while the sequence runs; find the slot again afterwards.
  Resume(started);
  if (started.isStopped || started.root.isDone()) {
    for (auto& slot : tasks_) {
      if (slot.get() == &started) Release(slot);
    }
  }
  Compact();
}

void Scheduler::Resume(CoroutineTask& task) {
  task.isRunning = true;
  task.leaf.resume();
  task.isRunning = false;
}

void Scheduler::Release(std::unique_ptr<CoroutineTask>& slot) {
  if (!slot) return;
  if (slot->isRunning) {
    // Its frame is executing; whoever resumed it releases it when it suspends.
    slot->isStopped = true;
    return;
  }
  slot.reset();
}

void Scheduler::Stop(const Component* owner, const std::string& name) {
  for (auto& slot : tasks_) {
    if (slot && slot->owner == owner && slot->name == name) {
      slot->isStopped = true;
      Release(slot);
    }
  }
}

void Scheduler::StopAll(const Component* owner) {
  for (auto& slot : tasks_) {
    if (slot && slot->owner == owner) {
      slot->isStopped = true;
      Release(slot);
    }
  }
}

bool Scheduler::IsRunning(const Component* owner, const std::string& name) const {
  for (const auto& slot : tasks_) {
    if (slot && !slot->isStopped && slot->owner == owner && slot->name == name) return true;
  }
  return false;
}

int Scheduler::runningCount() const {
  int count = 0;
  for (const auto& slot : tasks_) {
    if (slot && !slot->isStopped) ++count;
  }
  return count;
}

void Scheduler::AddInvoke(Component* owner, const std::string& name, double due, double rate) {
  invokes_.Add(owner, name, due, rate);
}

void Scheduler::CancelInvoke(const Component* owner, const std::string& name) {
  invokes_.Cancel(owner, name);
}

void Scheduler::CancelAllInvokes(const Component* owner) { invokes_.CancelAll(owner); }

bool Scheduler::IsInvoking(const Component* owner, const std::string& name) const {
  return invokes_.Has(owner, name);
}

bool Scheduler::IsInvoking(const Component* owner) const { return invokes_.Has(owner); }

void Scheduler::RunDue(double now, int64_t frame) {
  ++passDepth_;
  // Sequences started during this pass wait for their own first wake-up.
  size_t taskCount = tasks_.size();
  for (size_t i = 0; i < taskCount; ++i) {
    CoroutineTask* task = tasks_[i].get();
    if (!task || task->isStopped) continue;
    if (frame < task->wakeFrame || now + kTimeTolerance < task->wakeTime) continue;
    Resume(*task);
    if (task->isStopped || task->root.isDone()) Release(tasks_[i]);
  }

  // Operations scheduled by the sequences just resumed still run in this frame.
  invokes_.RunDue(now + kTimeTolerance);
  --passDepth_;
  Compact();
}

void Scheduler::Compact() {
  if (passDepth_ > 0) return;
  tasks_.erase(std::remove(tasks_.begin(), tasks_.end(), nullptr), tasks_.end());
}

void Scheduler::Clear() {
  for (auto& slot : tasks_) slot.reset();
  tasks_.clear();
  invokes_.Clear();
}

}  // namespace engine
