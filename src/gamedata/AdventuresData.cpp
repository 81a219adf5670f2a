/*
 * Builds one adventure's record from arguments taken by value, so temporaries can be moved in
 * without copying.
 */
#include "gamedata/AdventuresData.h"

#include <utility>

namespace brine {

// Inside the parentheses each name means the parameter, which hides the field of that name.
AdventuresData::AdventuresData(std::string heading, std::string description,
                               std::vector<int32_t> killCount, int32_t bonusValue,
                               std::vector<Constants::EnemyType> targetType,
                               Constants::ExtraType extraType, int32_t extraCount)
    : heading(std::move(heading)),
      description(std::move(description)),
      targetType(std::move(targetType)),
      killCount(std::move(killCount)),
      bonusValue(bonusValue),
      extraType(extraType),
      extraCount(extraCount) {}

}  // namespace brine
