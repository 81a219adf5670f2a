#pragma once
// Kill points of a change of progress: the change runs in a forked child that is SIGKILLed
// right after its n-th write through BrinePlayerPrefs has returned, for every n in turn, and
// once after the change has returned; the parent then reads what reached the disk. A change
// that is one transaction leaves every key either as before or as after, never a mix.
//   StoreKillPoints points(folder, {Controller::currencyKey, Controller::strengthKey});
//   points.Check([] { /* the state before */ }, [] { /* the change */ });
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace brine_test {

class StoreKillPoints {
 public:
  // Each key's value, or nothing when the key is absent.
  using Snapshot = std::map<std::string, std::optional<int32_t>>;

  StoreKillPoints(std::string folder, std::vector<std::string> keys);

  // Puts the store (open in folder) in the state before, runs change in a child killed after
  // its n-th write, and checks what is left, for every write of change. Fails the test when a
  // kill point leaves neither the state before nor the one after, or the change changes none of
  // the keys. Leaves the store open in folder as change left it when it ran to its end.
  void Check(const std::function<void()>& before, const std::function<void()>& change);

  // Number of kill points inside the change found by the last Check.
  int writes() const { return writes_; }

  Snapshot Read() const;
  static std::string Describe(const Snapshot& snapshot);

 private:
  // Wait status of a child running change and killed after write killAfterWrite (0: after
  // change has returned).
  int RunChild(const std::function<void()>& change, int killAfterWrite) const;

  std::string folder_;
  std::vector<std::string> keys_;
  int writes_ = 0;
};

}  // namespace brine_test
