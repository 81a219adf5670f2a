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

std::string Seconds(double value) {
  char text[32];
  std::snprintf(text, sizeof(text), "%.2f", value);
  return text;
}

}  // namespace

void RunSummary::CountProgress(const ProgressReport& before, const ProgressReport& after) {
  for (int i = 0; i < ProgressReport::kKindCount; ++i) kills[i] = after.kills[i] - before.kills[i];
  meatGained = after.totalMeat - before.totalMeat;
  bossesBeaten.clear();
  for (int i = 0; i < ProgressReport::kBossCount; ++i) {
    if (after.bosses[i] && !before.bosses[i])
      bossesBeaten.emplace_back(ProgressReport::BossName(i));
  }
  familyFound.clear();
  for (int i = 0; i < ProgressReport::kFamilyCount; ++i) {
    if (after.family[i] && !before.family[i]) familyFound.push_back(i + 1);
  }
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
  out << "meat: " << runMeat << " this run, " << meatGained << " added to the store\n";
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
