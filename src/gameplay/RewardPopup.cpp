/*
 * Turns each paid kill into a flight: a pooled label, a start point and an elapsed time.
 * OnCreatureKilled picks the label and starts the flight, Update ages it, and Place derives
 * position and alpha from the elapsed time alone. A label is free when no flight holds it, so
 * flights_ is the only record of use. The counter's pop runs beside this on popElapsed_, where a
 * negative value means that no pop is running.
 */
#include "gameplay/RewardPopup.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "enemies/Enemy.h"
#include "platform/core/GameObject.h"
#include "platform/core/RequiredFields.h"
#include "platform/core/Time.h"
#include "platform/rendering/Camera.h"
#include "platform/ui/Label.h"
#include "platform/ui/UIRoot.h"

namespace brine {

void RewardPopup::OnCreatureKilled(Enemy& creature, int32_t reward) {
  if (reward > 0) {
    engine::Label* free = nullptr;
    for (const engine::Ref<engine::Label>& candidate : labels) {
      engine::Label* label = candidate.get();
      if (label == nullptr) continue;
      const bool isFlying = std::any_of(flights_.begin(), flights_.end(), [label](const Flight& f) {
        return f.label.get() == label;
      });
      if (!isFlying) {
        free = label;
        break;
      }
    }
    // New flights are appended and erasing keeps their order, so the front one is the oldest. If
    // its label has been destroyed, free stays null and this kill shows no text.
    if (free == nullptr && !flights_.empty()) {
      free = flights_.front().label.get();
      flights_.erase(flights_.begin());
    }
    if (free != nullptr) {
      free->text = "+" + std::to_string(reward);
      flights_.push_back({free, StartPoint(creature), 0.0f});
      // Placed before it is activated, so a reused label does not appear at the spot and alpha
      // where its last flight ended.
      Place(flights_.back());
      free->gameObject()->SetActive(true);
    }
  }
  // Outside the reward test, so a kill that pays nothing still pops the counter; a kill during a
  // pop restarts it.
  if (meatLabel) popElapsed_ = 0.0f;
}

engine::Vector2 RewardPopup::StartPoint(const Enemy& creature) const {
  const engine::Camera* camera = engine::Camera::main();
  const engine::UIRoot* root = uiRoot.get();
  if (camera == nullptr || root == nullptr) return fallbackPosition;
  const engine::Vector3 above =
      creature.transform()->position() + engine::Vector3(0.0f, heightAboveCreature, 0.0f);
  const engine::Vector3 screen = camera->WorldToScreenPoint(above);
  // A point behind the camera can still project to x and y inside the screen, so its depth is
  // tested as well.
  const bool isInView = screen.z > camera->nearClipPlane && screen.x >= 0.0f && screen.y >= 0.0f &&
                        screen.x <= static_cast<float>(camera->pixelWidth) &&
                        screen.y <= static_cast<float>(camera->pixelHeight);
  if (!isInView) return fallbackPosition;
  return root->ScreenToRoot(engine::Vector2(screen.x, screen.y));
}

void RewardPopup::Place(Flight& flight) const {
  engine::Label* label = flight.label.get();
  if (label == nullptr) return;
  // At half time, t = 0.5, the lift is 60 × 0.75 = 45 units. A duration of zero goes straight to
  // the end.
  const float t = seconds > 0.0f ? std::clamp(flight.elapsed / seconds, 0.0f, 1.0f) : 1.0f;
  // Eases out: quick off the body, settling as it fades.
  const float lift = rise * (1.0f - (1.0f - t) * (1.0f - t));
  label->transform()->SetLocalPosition(
      engine::Vector3(flight.start.x, flight.start.y + lift, 0.0f));
  // With 0.8 and 0.5 seconds the fade starts at 0.3; at 0.55 the alpha is 1 - 0.25 / 0.5 = 0.5.
  const float fadeStart = seconds - fadeSeconds;
  float alpha = 1.0f;
  if (fadeSeconds > 0.0f && flight.elapsed > fadeStart) {
    alpha = std::clamp(1.0f - (flight.elapsed - fadeStart) / fadeSeconds, 0.0f, 1.0f);
  }
  label->color = color.WithAlpha(alpha);
}

int RewardPopup::flyingCount() const { return static_cast<int>(flights_.size()); }

void RewardPopup::Update() {
  const float step = engine::Time::unscaledDeltaTime();
  for (Flight& flight : flights_) {
    flight.elapsed += step;
    Place(flight);
    if (flight.elapsed >= seconds) {
      if (engine::Label* label = flight.label.get()) label->gameObject()->SetActive(false);
    }
  }
  // Uses the same limit as the loop above, so a flight is dropped in the frame its label is hidden
  // and the label returns to the pool.
  std::erase_if(flights_, [this](const Flight& flight) {
    return flight.elapsed >= seconds || flight.label.get() == nullptr;
  });
  if (popElapsed_ < 0.0f) return;
  engine::Label* meat = meatLabel.get();
  if (meat == nullptr) {
    popElapsed_ = -1.0f;
    return;
  }
  popElapsed_ += step;
  const float t = popSeconds > 0.0f ? std::clamp(popElapsed_ / popSeconds, 0.0f, 1.0f) : 1.0f;
  // Up fast, down slower: a third of the time to grow, the rest to settle.
  const float grow = t < 1.0f / 3.0f ? t * 3.0f : 1.0f - (t - 1.0f / 3.0f) * 1.5f;
  // With popScale 1.2 the scale is 1.2 at t = 1/3, 1.1 at t = 2/3 and exactly 1 at t = 1, so the
  // counter ends at its normal size.
  const float scale = 1.0f + (popScale - 1.0f) * std::clamp(grow, 0.0f, 1.0f);
  meat->transform()->SetLocalScale(engine::Vector3(scale, scale, 1.0f));
  if (t >= 1.0f) popElapsed_ = -1.0f;
}

void RewardPopup::DeclareRequiredFields(engine::RequiredFields& fields) const {
  fields.Require("labels", labels);
  fields.Require("meatLabel", meatLabel);
}

}  // namespace brine
