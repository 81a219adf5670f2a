#pragma once
// What this process itself has stored as progress: meat earned, kills per counter, bosses and
// family members newly marked. The run summary reads it, because the store's own totals also
// move when another game writes the same data folder.
//
// Contract:
// - Counted by the progress store once the write has committed: a write that rolled back or
//   failed counts nothing.
// - Only grows for the life of the process; take a copy before and after what is to be counted.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace brine {

class ProgressTally {
 public:
  static constexpr int kCounterCount = 9;

  // Meat added to the total ever earned.
  int64_t meat = 0;
  // By kill-counter number - 1.
  std::array<int64_t, kCounterCount> kills{};
  // Base keys of the bosses marked beaten, in the order marked.
  std::vector<std::string> bossKeys;
  // Family member numbers, in the order found.
  std::vector<int32_t> family;

  // The tally of this process so far.
  static const ProgressTally& Current();
  static void AddMeat(int64_t units);
  static void AddKills(int32_t counterNumber, int64_t units);
  static void AddBoss(const std::string& bossBaseKey);
  static void AddFamilyMember(int32_t num);
  static void ResetState();

 private:
  static ProgressTally& Mutable();
};

}  // namespace brine
