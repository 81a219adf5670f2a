#pragma once
// A question with two answers. Show sets the texts, keeps the positive answer's callback and
// shows the popup object; the negative answer only hides it, the positive one calls the callback
// (when there is one), forgets it and hides the popup. The scene binds its buttons to
// "OnNegativePressed" and "OnPositivePressed". Nothing in the game asks a question yet; the popup
// is there for scenes.
#include <cstdint>
#include <functional>
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace engine {
class Label;
}  // namespace engine

namespace brine {

class TwoButtonPopup : public engine::Component {
 public:
  // The names its methods are scheduled and sent by.
  static constexpr const char* kOnNegativePressed = "OnNegativePressed";
  static constexpr const char* kOnPositivePressed = "OnPositivePressed";

  TwoButtonPopup();

  engine::Ref<engine::Label> messageText;
  engine::Ref<engine::Label> negativeButtonText;
  engine::Ref<engine::Label> positiveButtonText;
  // Empty when none.
  std::function<void()> PositiveCallback;

  void Show(const std::string& message, const std::string& negativeText,
            const std::string& positiveText, std::function<void()> positiveCallback);
  void OnNegativePressed();
  void OnPositivePressed();
  bool IsShowing() const;

 protected:
  void OnDestroy() override;
  void RemapReferences(const engine::CloneMap& map) override;

 private:
  // Counts Show calls, so a callback that asks a new question keeps that question up.
  uint64_t showCount_ = 0;
};

}  // namespace brine
