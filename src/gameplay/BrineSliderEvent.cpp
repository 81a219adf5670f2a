/*
 * Keeps handlers as id and function pairs in subscription order, and raises them from a snapshot
 * of the ids.
 */
#include "gameplay/BrineSliderEvent.h"

#include <algorithm>

namespace brine {

BrineSliderEvent::SubscriptionId BrineSliderEvent::Add(BrineSliderDelegate handler) {
  // Ids start at 1, which leaves 0 free for a subscriber to mean "not subscribed".
  SubscriptionId id = nextId_++;
  handlers_.emplace_back(id, std::move(handler));
  return id;
}

void BrineSliderEvent::Remove(SubscriptionId id) {
  std::erase_if(handlers_, [id](const auto& entry) { return entry.first == id; });
}

void BrineSliderEvent::Raise() {
  // A handler may unsubscribe itself or others while the event is being raised.
  std::vector<SubscriptionId> ids;
  ids.reserve(handlers_.size());
  for (const auto& entry : handlers_) ids.push_back(entry.first);
  for (SubscriptionId id : ids) {
    auto found = std::find_if(handlers_.begin(), handlers_.end(),
                              [id](const auto& entry) { return entry.first == id; });
    if (found == handlers_.end() || !found->second) continue;
    // Called through a copy, because the handler may change handlers_ and so move or destroy the
    // stored function during its own call.
    BrineSliderDelegate handler = found->second;
    handler();
  }
}

}  // namespace brine
