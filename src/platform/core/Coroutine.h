#pragma once
// Timed sequences as C++20 coroutines. A sequence is a function returning Coroutine, started on a
// component with StartCoroutine(name, Sequence()): it runs at once up to its first suspension,
// then resumes in the frame's timed-sequence slot when its wait is over:
//   co_await WaitForSeconds{1.5f};   // 1.5 s of game time, at least one frame
//   co_await NextFrame{};            // the next frame's slot
//   co_await OtherSequence();        // runs the other sequence to its end, then goes on
// Time scale 0 freezes every sequence. A sequence belongs to its component: it stops when the
// component's object is deactivated or destroyed, or by StopCoroutine / StopAllCoroutines.
// Stopping destroys the coroutine frame (and the frames of sequences it awaits); locals'
// destructors run then. A Coroutine that is never started is destroyed without running.
// An exception escaping a sequence is logged and ends that sequence.
#include <coroutine>
#include <utility>

namespace engine {

class CoroutineTask;

class Coroutine {
 public:
  struct promise_type {
    // The scheduler's record of the started sequence this frame belongs to (nested ones share
    // their parent's).
    CoroutineTask* task = nullptr;
    // The sequence awaiting this one, resumed when this one ends.
    std::coroutine_handle<> continuation;

    Coroutine get_return_object() {
      return Coroutine(std::coroutine_handle<promise_type>::from_promise(*this));
    }
    std::suspend_always initial_suspend() noexcept { return {}; }
    struct FinalAwaiter {
      bool await_ready() noexcept { return false; }
      std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> self) noexcept;
      void await_resume() noexcept {}
    };
    FinalAwaiter final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception();
  };
  using Handle = std::coroutine_handle<promise_type>;

  Coroutine() = default;
  Coroutine(Coroutine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
  Coroutine& operator=(Coroutine&& other) noexcept;
  Coroutine(const Coroutine&) = delete;
  Coroutine& operator=(const Coroutine&) = delete;
  ~Coroutine();

  bool isValid() const { return static_cast<bool>(handle_); }
  bool isDone() const { return !handle_ || handle_.done(); }
  Handle handle() const { return handle_; }

  // Awaiting a sequence from another one runs it to its end.
  struct Awaiter {
    Handle child;
    bool await_ready() const noexcept { return !child || child.done(); }
    std::coroutine_handle<> await_suspend(Handle parent) noexcept;
    void await_resume() const noexcept {}
  };
  Awaiter operator co_await() && noexcept { return Awaiter{handle_}; }

 private:
  explicit Coroutine(Handle handle) : handle_(handle) {}
  Handle handle_;
};

// Waits this many seconds of game time; resumes in the first frame whose time reaches the end of
// the wait, never in the frame it started in.
struct WaitForSeconds {
  float seconds = 0.0f;
  bool await_ready() const noexcept { return false; }
  bool await_suspend(Coroutine::Handle waiting) const;
  void await_resume() const noexcept {}
};

// Resumes in the next frame's timed-sequence slot (later, while the time scale is 0).
struct NextFrame {
  bool await_ready() const noexcept { return false; }
  bool await_suspend(Coroutine::Handle waiting) const;
  void await_resume() const noexcept {}
};

}  // namespace engine
