#pragma once
// For tests of the checks themselves: while one lives, a failed BRINE_ASSERT is logged and
// counted instead of ending the process, so a test can show that a fault is caught.
//   AssertCatcher caught;
//   component->Invoke("Rnig", 0.0f);
//   EXPECT_EQ(caught.failures(), 1);
#include "platform/core/Assert.h"

namespace engine_test {

class AssertCatcher {
 public:
  AssertCatcher()
      : wasFatal_(engine::Assert::isFatal()), failuresBefore_(engine::Assert::failureCount()) {
    engine::Assert::SetFatal(false);
  }
  ~AssertCatcher() { engine::Assert::SetFatal(wasFatal_); }
  AssertCatcher(const AssertCatcher&) = delete;
  AssertCatcher& operator=(const AssertCatcher&) = delete;

  // Failed assertions since this catcher was made.
  int failures() const { return engine::Assert::failureCount() - failuresBefore_; }

 private:
  bool wasFatal_;
  int failuresBefore_;
};

}  // namespace engine_test
