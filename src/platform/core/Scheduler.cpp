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
  invokes_.push_back(InvokeEntry{owner, name, due, rate, nextInvokeOrder_++, false});
}

void Scheduler::CancelInvoke(const Component* owner, const std::string& name) {
  for (InvokeEntry& entry : invokes_) {
    if (entry.owner == owner && entry.name == name) entry.isCancelled = true;
  }
}

void Scheduler::CancelAllInvokes(const Component* owner) {
  for (InvokeEntry& entry : invokes_) {
    if (entry.owner == owner) entry.isCancelled = true;
  }
}

bool Scheduler::IsInvoking(const Component* owner, const std::string& name) const {
  return std::any_of(invokes_.begin(), invokes_.end(), [&](const InvokeEntry& entry) {
    return !entry.isCancelled && entry.owner == owner && entry.name == name;
  });
}

bool Scheduler::IsInvoking(const Component* owner) const {
  return std::any_of(invokes_.begin(), invokes_.end(), [&](const InvokeEntry& entry) {
    return !entry.isCancelled && entry.owner == owner;
  });
}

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

  dueScratch_.clear();
  for (size_t i = 0; i < invokes_.size(); ++i) {
    const InvokeEntry& entry = invokes_[i];
    if (!entry.isCancelled && entry.due <= now + kTimeTolerance) dueScratch_.push_back(i);
  }
  std::sort(dueScratch_.begin(), dueScratch_.end(), [this](size_t a, size_t b) {
    const InvokeEntry& x = invokes_[a];
    const InvokeEntry& y = invokes_[b];
    return x.due != y.due ? x.due < y.due : x.order < y.order;
  });
  // Copied: a method may schedule more work (growing the vector) while this loop runs.
  std::vector<size_t> due = dueScratch_;
  for (size_t index : due) {
    // A repeating operation that fell more than one interval behind catches up in this frame.
    while (!invokes_[index].isCancelled && invokes_[index].due <= now + kTimeTolerance) {
      InvokeEntry& entry = invokes_[index];
      Component* owner = entry.owner;
      std::string name = entry.name;
      if (entry.rate < 0.0) {
        entry.isCancelled = true;
      } else {
        entry.due += entry.rate;
      }
      owner->CallMethod(name);
    }
  }
  --passDepth_;
  Compact();
}

void Scheduler::Compact() {
  if (passDepth_ > 0) return;
  tasks_.erase(std::remove(tasks_.begin(), tasks_.end(), nullptr), tasks_.end());
  invokes_.erase(std::remove_if(invokes_.begin(), invokes_.end(),
                                [](const InvokeEntry& entry) { return entry.isCancelled; }),
                 invokes_.end());
}

void Scheduler::Clear() {
  for (auto& slot : tasks_) slot.reset();
  tasks_.clear();
  invokes_.clear();
}

}  // namespace engine
