#pragma once
// Value record describing one adventure: what to kill, how many, what it pays. Immutable once
// built; the run controller copies the arrays before it counts them down.
#include <cstdint>
#include <string>
#include <vector>

#include "gamedata/Constants.h"

namespace brine {

class AdventuresData {
 public:
  // The argument order differs from the field order on purpose: it is the order the adventure
  // table was always written in. killCount and targetType must have the same length.
  AdventuresData(std::string heading, std::string description, std::vector<int32_t> killCount,
                 int32_t bonusValue, std::vector<Constants::EnemyType> targetType,
                 Constants::ExtraType extraType, int32_t extraCount);

  const std::string& Heading() const { return heading; }
  const std::string& Description() const { return description; }
  // Element 0 is also handed to the creature spawner at the start of the run.
  const std::vector<Constants::EnemyType>& TargetType() const { return targetType; }
  // Kills still needed of the type at the same index of TargetType().
  const std::vector<int32_t>& KillCount() const { return killCount; }
  // Meat units paid when the adventure is completed.
  int32_t BonusValue() const { return bonusValue; }
  Constants::ExtraType Extra() const { return extraType; }
  int32_t ExtraCount() const { return extraCount; }

 private:
  std::string heading;
  std::string description;
  std::vector<Constants::EnemyType> targetType;
  std::vector<int32_t> killCount;
  int32_t bonusValue;
  Constants::ExtraType extraType;
  int32_t extraCount;
};

}  // namespace brine
