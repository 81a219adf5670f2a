/*
 * Turns what a run changed in the store into a plain-text report. CountProgress subtracts an
 * earlier tally from a later one and fills in the kills, meat, bosses and family members; the
 * other figures are set from outside through the public fields. ToText only reads them all, so
 * CountProgress has to come first or its lines show the defaults.
 */
#include "app/RunSummary.h"

#include <cstdio>
#include <sstream>

namespace brine {

namespace {

const char* GameTypeName(Constants::GameType type) {
  switch (type) {
    case Constants::GameType::kGameTypeNormal:
      return "wild";
    case Constants::GameType::kGameTypeAdventures:
      return "adventure";
    case Constants::GameType::kGameTypeBattles:
      return "battle";
  }
  return "unknown";
}

// Also formats the metres swum in ToText. 3.14159 gives "3.14"; a text of more than 31 characters
// is cut, not written past the buffer.
std::string Seconds(double value) {
  char text[32];
  std::snprintf(text, sizeof(text), "%.2f", value);
  return text;
}

}  // namespace

void RunSummary::CountProgress(const ProgressTally& before, const ProgressTally& after) {
  for (int i = 0; i < ProgressReport::kKindCount; ++i) {
    // Kinds count from 0, EnemyType values and counter numbers from 1: kind 0 asks for type 1, and
    // counter 5 is read from kills[4]. A kind whose counter is out of range keeps the value it
    // had.
    const int32_t counter = Constants::EnemyCounterNumber(static_cast<Constants::EnemyType>(i + 1));
    if (counter < 1 || counter > ProgressTally::kCounterCount) continue;
    kills[i] = static_cast<int32_t>(after.kills[counter - 1] - before.kills[counter - 1]);
  }
  meatGained = after.meat - before.meat;
  bossesBeaten.clear();
  // Entries past the old length count as new, so the list may only grow at its end: with 2 keys
  // before and 3 after, index 2 alone is named.
  for (size_t i = before.bossKeys.size(); i < after.bossKeys.size(); ++i) {
    bossesBeaten.emplace_back(ProgressReport::BossNameOfKey(after.bossKeys[i]));
  }
  // Needs after.family to be at least as long as before.family, or the range would start past its
  // end.
  familyFound.assign(after.family.begin() + static_cast<std::ptrdiff_t>(before.family.size()),
                     after.family.end());
}

std::string RunSummary::ToText() const {
  std::ostringstream out;
  out << "run: " << GameTypeName(gameType);
  if (gameType == Constants::GameType::kGameTypeAdventures) out << " " << adventureNumber;
  if (gameType == Constants::GameType::kGameTypeBattles) {
    out << " (creature type " << static_cast<int>(battleType) << ")";
  }
  out << ", seed " << seed << "\n";
  out << "end: " << endReason << "\n";
  out << "duration: " << Seconds(seconds) << " s (" << frames << " frames)"
      << (hasStarted ? "" : ", the run never started") << "\n";
  out << "stamina left: " << Seconds(staminaLeft) << " s\n";
  int total = 0;
  for (int32_t count : kills) total += count;
  out << "kills: " << total << "\n";
  for (int i = 0; i < ProgressReport::kKindCount; ++i) {
    if (kills[i] != 0) out << "  " << ProgressReport::KindName(i) << " " << kills[i] << "\n";
  }
  out << "meat: " << runMeat << " this run, " << meatGained
      << (isSaved ? " added to the store" : " added to the store but not saved") << "\n";
  for (const std::string& warning : storeWarnings) out << "store warning: " << warning << "\n";
  if (!isSaved) out << "saved: no, the progress of this run may be lost\n";
  if (gameType == Constants::GameType::kGameTypeBattles) {
    out << "battle kills: " << battleWonCount << "\n";
  }
  out << "bosses beaten: ";
  if (bossesBeaten.empty()) out << "none";
  for (size_t i = 0; i < bossesBeaten.size(); ++i) out << (i ? ", " : "") << bossesBeaten[i];
  out << "\nfamily found: ";
  if (familyFound.empty()) out << "none";
  for (size_t i = 0; i < familyFound.size(); ++i) out << (i ? ", " : "") << familyFound[i];
  out << "\nbot: swam " << Seconds(distanceSwum) << " m, " << attackClicks << " attacks, "
      << helpCalls << " family calls\n";
  out << "log (" << logLines.size() << " lines):\n";
  for (const std::string& line : logLines) out << "  " << line << "\n";
  return out.str();
}

}  // namespace brine
