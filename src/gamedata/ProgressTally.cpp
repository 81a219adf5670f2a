/*
 * Keeps one process-wide tally, created on first use, which writers change through Mutable and
 * readers see as const.
 */
#include "gamedata/ProgressTally.h"

namespace brine {

ProgressTally& ProgressTally::Mutable() {
  static ProgressTally tally;
  return tally;
}

const ProgressTally& ProgressTally::Current() { return Mutable(); }

void ProgressTally::AddMeat(int64_t units) { Mutable().meat += units; }

void ProgressTally::AddKills(int32_t counterNumber, int64_t units) {
  // Counter 9 lands in slot 8; other numbers would index outside the array.
  if (counterNumber < 1 || counterNumber > kCounterCount) return;
  Mutable().kills[counterNumber - 1] += units;
}

void ProgressTally::AddBoss(const std::string& bossBaseKey) {
  Mutable().bossKeys.push_back(bossBaseKey);
}

void ProgressTally::AddFamilyMember(int32_t num) { Mutable().family.push_back(num); }

// References from Current stay valid and see the emptied tally.
void ProgressTally::ResetState() { Mutable() = ProgressTally(); }

}  // namespace brine
