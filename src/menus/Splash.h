#pragma once
// The splash scene's one component: at creation it asks the preference wrapper to collect the
// entries of an older save and loads "MenuScene" from the wrapper's callback. On Android (and
// iPhone) the callback waits for the device library's answer, so the splash stays on screen until
// then, without a time-out; on the desktop it runs at once.
#include <functional>

#include "platform/core/Component.h"

namespace brine {

class Splash : public engine::Component {
 public:
  static constexpr const char* kMenuSceneName = "MenuScene";

  // The one callback object every splash hands to the wrapper, made at its first use.
  static const std::function<void()>& LoadMenuCallback();

 protected:
  void Awake() override;
};

}  // namespace brine
