/*
 * Runs nested sequences as one chain under a single scheduler task, whose leaf names the innermost
 * suspended frame, the one to resume. Awaiting a sequence moves leaf to the child and jumps into
 * it; the child's end moves leaf back to the parent. The timed waits write their wake frame and
 * time on that same task.
 */
#include "platform/core/Coroutine.h"

#include <exception>
#include <string>

#include "platform/core/Log.h"
#include "platform/core/Scheduler.h"
#include "platform/core/Time.h"

namespace engine {

Coroutine& Coroutine::operator=(Coroutine&& other) noexcept {
  if (this != &other) {
    if (handle_) handle_.destroy();
    handle_ = std::exchange(other.handle_, {});
  }
  return *this;
}

Coroutine::~Coroutine() {
  if (handle_) handle_.destroy();
}

std::coroutine_handle<> Coroutine::promise_type::FinalAwaiter::await_suspend(
    std::coroutine_handle<promise_type> self) noexcept {
  promise_type& promise = self.promise();
  if (promise.continuation) {
    // Without this the task would still point at the finished child.
    if (promise.task) promise.task->leaf = promise.continuation;
    return promise.continuation;
  }
  return std::noop_coroutine();
}

void Coroutine::promise_type::unhandled_exception() {
  std::string what = "unknown exception";
  try {
    // Rethrowing works because the language calls this inside the handler. The coroutine then
    // reaches its final suspend, so an awaiting parent goes on.
    throw;
  } catch (const std::exception& e) {
    what = e.what();
  } catch (...) {
  }
  std::string name = task ? task->name : std::string("?");
  Log::Write("Coroutine '" + name + "' ended by an exception: " + what);
}

std::coroutine_handle<> Coroutine::Awaiter::await_suspend(Handle parent) noexcept {
  promise_type& childPromise = child.promise();
  childPromise.task = parent.promise().task;
  childPromise.continuation = parent;
  if (childPromise.task) childPromise.task->leaf = child;
  return child;
}

namespace {

bool SuspendUntil(Coroutine::Handle waiting, double wakeTime, const char* what) {
  CoroutineTask* task = waiting.promise().task;
  if (!task) {
    Log::Write(std::string(what) +
               " awaited by a coroutine that was not started with "
               "StartCoroutine; not waiting");
    // False resumes the coroutine at once instead of suspending it.
    return false;
  }
  task->leaf = waiting;
  // Suspended in frame 10, it wakes in frame 11 at the earliest, even for a wait of zero seconds.
  task->wakeFrame = static_cast<int64_t>(Time::frameCount()) + 1;
  task->wakeTime = wakeTime;
  return true;
}

}  // namespace

bool WaitForSeconds::await_suspend(Coroutine::Handle waiting) const {
  return SuspendUntil(waiting, Time::timeAsDouble() + seconds, "WaitForSeconds");
}

bool NextFrame::await_suspend(Coroutine::Handle waiting) const {
  return SuspendUntil(waiting, Time::timeAsDouble(), "NextFrame");
}

}  // namespace engine
