#pragma once
// How an asynchronous service operation ended, handed to its completion on the main loop.
#include <string>
#include <utility>

namespace engine {

struct TaskResult {
  bool isFaulted = false;
  bool isCanceled = false;
  // What went wrong; empty on success.
  std::string error;

  bool isCompletedSuccessfully() const { return !isFaulted && !isCanceled; }
  static TaskResult Success() { return {}; }
  static TaskResult Fault(std::string why) { return {true, false, std::move(why)}; }
};

}  // namespace engine
