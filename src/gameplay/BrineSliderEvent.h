#pragma once
// A multicast event of BrineSliderDelegate handlers. Handlers are called in the order they
// subscribed. std::function cannot be compared, so Add hands back a subscription id and Remove
// takes it; an unknown id is ignored.
#include <cstdint>
#include <utility>
#include <vector>

#include "gameplay/BrineSliderDelegate.h"

namespace brine {

class BrineSliderEvent {
 public:
  using SubscriptionId = int64_t;

  SubscriptionId Add(BrineSliderDelegate handler);
  void Remove(SubscriptionId id);
  // Calls every handler subscribed when the raise began; one removed meanwhile is skipped.
  void Raise();
  int handlerCount() const { return static_cast<int>(handlers_.size()); }

 private:
  std::vector<std::pair<SubscriptionId, BrineSliderDelegate>> handlers_;
  SubscriptionId nextId_ = 1;
};

}  // namespace brine
