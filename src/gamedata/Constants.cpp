/*
 * Answers creature lookups from one constant table indexed by type value, and decides whether a
 * kill's marking meets an adventure's demand.
 */
#include "gamedata/Constants.h"

#include <array>

namespace brine {

namespace {

struct CreatureRow {
  const char* tag;
  int32_t counterNumber;
};

// Indexed by EnemyType value; row 0 is kEnemyNone.
constexpr std::array<CreatureRow, 10> kCreatureTable = {{
    {"", 0},
    {"ClownFish", 9},
    {"PufferFish", 4},
    {"SeaHorse", 7},
    {"Octopus", 8},
    {"Stingray", 1},
    {"SeaGull", 6},
    {"Shark", 5},
    {"Turtle", 3},
    {"Dolphin", 2},
}};

const CreatureRow& RowOf(Constants::EnemyType type) {
  auto index = static_cast<int32_t>(type);
  // Tested while still signed: -1 cast to size_t would become a huge index. Type 12 gets row 0, an
  // empty tag and 0.
  if (index < 0 || index >= static_cast<int32_t>(kCreatureTable.size())) {
    return kCreatureTable[0];
  }
  return kCreatureTable[static_cast<size_t>(index)];
}

}  // namespace

std::string Constants::EnemyTag(EnemyType type) { return RowOf(type).tag; }

int32_t Constants::EnemyCounterNumber(EnemyType type) { return RowOf(type).counterNumber; }

// A demand of kExtraNone is no wildcard: it takes only creatures marked kExtraNone.
bool Constants::ExtraMatches(ExtraType creatureExtra, ExtraType demanded) {
  return demanded == ExtraType::kExtraCount || creatureExtra == demanded;
}

}  // namespace brine
