#pragma once
// The key strings of the two ad networks. They are part of every remote
// configuration key and of the ads facade's network records, so remote
// configurations depend on them staying exactly so. Both RemoteConfigManager
// and AdsManager derive from this component base.
#include "platform/core/Component.h"

namespace brine {

class AdNetworkKeys : public engine::Component {
 public:
  // Network A: placement-based interstitials and rewarded videos.
  static constexpr const char* networkAId = "UnityAds";
  // Network B: interstitials and rewarded videos addressed without placements.
  static constexpr const char* networkBId = "Applovin";

 protected:
  AdNetworkKeys() = default;
};

}  // namespace brine
