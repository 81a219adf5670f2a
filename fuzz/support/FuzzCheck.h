#pragma once
// Properties a fuzz target asserts beyond "does not crash". A broken property aborts, so
// libFuzzer keeps the input as a crash artifact and the run fails like any sanitizer finding;
// assert() would vanish in a build with NDEBUG.
namespace fuzz {

class FuzzCheck {
 public:
  static void That(bool holds, const char* what);
};

}  // namespace fuzz
