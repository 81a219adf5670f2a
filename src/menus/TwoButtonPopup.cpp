#include "menus/TwoButtonPopup.h"

#include <utility>

#include "platform/core/GameObject.h"
#include "platform/ui/Label.h"

namespace brine {

namespace {

void SetText(engine::Label* label, const std::string& text) {
  if (label) label->text = text;
}

}  // namespace

TwoButtonPopup::TwoButtonPopup() {
  RegisterMethod(kOnNegativePressed, &TwoButtonPopup::OnNegativePressed);
  RegisterMethod(kOnPositivePressed, &TwoButtonPopup::OnPositivePressed);
}

void TwoButtonPopup::Show(const std::string& message, const std::string& negativeText,
                          const std::string& positiveText, std::function<void()> positiveCallback) {
  ++showCount_;
  SetText(messageText, message);
  SetText(negativeButtonText, negativeText);
  SetText(positiveButtonText, positiveText);
  PositiveCallback = std::move(positiveCallback);
  gameObject()->SetActive(true);
}

void TwoButtonPopup::OnNegativePressed() { gameObject()->SetActive(false); }

void TwoButtonPopup::OnPositivePressed() {
  const uint64_t question = showCount_;
  // Called from a copy: the callback may replace the stored one (or end this popup) while it runs.
  if (std::function<void()> callback = PositiveCallback) callback();
  // A callback that asked a new question leaves that question and its answer in place.
  if (showCount_ != question) return;
  PositiveCallback = nullptr;
  gameObject()->SetActive(false);
}

bool TwoButtonPopup::IsShowing() const { return gameObject()->activeSelf(); }

void TwoButtonPopup::OnDestroy() { PositiveCallback = nullptr; }

void TwoButtonPopup::RemapReferences(const engine::CloneMap& map) {
  messageText = map.Remap(messageText);
  negativeButtonText = map.Remap(negativeButtonText);
  positiveButtonText = map.Remap(positiveButtonText);
}

}  // namespace brine
