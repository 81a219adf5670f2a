/*
 * Gathers kills for the whole run and writes them out, with the meat and the next upgrade, when
 * the face is enabled. OnCreatureKilled fills kills_, Refresh copies the run's meat and the
 * affordability into members, and ShowCounts draws the rows from those members at the progress in
 * countUp_. Update moves countUp_ forward and scales the shop button. OnEnable must reset countUp_
 * before it calls Refresh, because Refresh draws the rows at the current progress.
 */
#include "gameplay/RunSummaryFace.h"

#include <algorithm>
#include <cmath>

#include "enemies/Enemy.h"
#include "gamedata/Controller.h"
#include "gameplay/GameController.h"
#include "menus/Menu.h"
#include "platform/core/GameObject.h"
#include "platform/core/RequiredFields.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/ui/Label.h"
#include "platform/ui/Widget.h"

namespace brine {

namespace {

constexpr float kTwoPi = 6.2831853f;

struct NextUpgrade {
  const char* stat = nullptr;
  int32_t price = 0;
};

// The cheapest stat the shop still sells; no stat when every one is at its top level.
NextUpgrade CheapestUpgrade() {
  // A null stat marks an offer as sold out; its price is still filled in but is not looked at.
  const NextUpgrade offers[] = {
      {Controller::GetStrengthPoints() < Menu::kMaxStatLevel ? "Strength" : nullptr,
       Controller::GetStrengthUpgradePrice()},
      {Controller::GetSpeedPoints() < Menu::kMaxStatLevel ? "Speed" : nullptr,
       Controller::GetSpeedUpgradePrice()},
      {Controller::GetStaminaPoints() < Menu::kMaxStatLevel ? "Stamina" : nullptr,
       Controller::GetStaminaUpgradePrice()},
  };
  NextUpgrade best;
  for (const NextUpgrade& offer : offers) {
    if (offer.stat == nullptr) continue;
    // The strict comparison keeps the earlier offer on a tie: prices of 50, 40 and 40 pick Speed,
    // not Stamina.
    if (best.stat == nullptr || offer.price < best.price) best = offer;
  }
  return best;
}

}  // namespace

void RunSummaryFace::OnCreatureKilled(Enemy& creature, int32_t /*reward*/) {
  const int type = static_cast<int>(creature.Type());
  // Only values 1 to 9 are counted; 0 and anything outside the array are dropped.
  if (type > 0 && type < kKindCount) kills_[static_cast<size_t>(type)] += 1;
  // While the face is hidden the kill is only stored, and the next OnEnable shows it. A refresh
  // during the count-up keeps its progress.
  if (isActiveAndEnabled()) Refresh();
}

int32_t RunSummaryFace::KillsOf(Constants::EnemyType type) const {
  const int index = static_cast<int>(type);
  return index > 0 && index < kKindCount ? kills_[static_cast<size_t>(index)] : 0;
}

// Asks the store afresh, unlike isAffordable_, which holds the answer of the last Refresh. A
// balance equal to the price is enough; with nothing left to buy the answer is false.
bool RunSummaryFace::CanAffordUpgrade() const {
  const NextUpgrade next = CheapestUpgrade();
  return next.stat != nullptr && Controller::GetCurrency() >= next.price;
}

std::string RunSummaryFace::KindName(int type) const {
  // Indexes without a range check, so type must lie within kindNames; ShowCounts passes 1 to 9.
  const std::string& name = kindNames[static_cast<size_t>(type)];
  return name.empty() ? Constants::EnemyTag(static_cast<Constants::EnemyType>(type)) : name;
}

void RunSummaryFace::Refresh() {
  const GameController* run = GameController::SharedController();
  // Without a running controller the meat row shows 0.
  runMeat_ = run != nullptr ? run->collectedCurrency : 0;
  ShowCounts();
  if (engine::Label* upgrade = upgradeLabel.get()) {
    const NextUpgrade next = CheapestUpgrade();
    const int32_t balance = Controller::GetCurrency();
    isAffordable_ = next.stat != nullptr && balance >= next.price;
    if (next.stat == nullptr) {
      upgrade->text = "Every upgrade bought\nYou have " + std::to_string(balance) + " meat";
    } else {
      upgrade->text =
          std::string("Next upgrade: ") + next.stat + "\n" + std::to_string(next.price) +
          " meat, you have " + std::to_string(balance) + "\n" +
          (balance >= next.price ? std::string("Buy it in the Shop!")
                                 : std::to_string(next.price - balance) + " more to go");
    }
  }
}

void RunSummaryFace::SkipCountUp() {
  if (countUp_ >= 1.0f) return;
  countUp_ = 1.0f;
  ShowCounts();
}

void RunSummaryFace::ShowCounts() {
  // The meat row counts in the first half, the kills in the second: one row after the other.
  const auto shown = [](int32_t value, float progress) {
    // Eases out: at progress 0.5 a value of 60 shows as 45, and at progress 1 the full value is
    // reached.
    const float eased = 1.0f - (1.0f - progress) * (1.0f - progress);
    return static_cast<int32_t>(std::lround(static_cast<float>(value) * eased));
  };
  // At countUp_ 0.25 the meat is at 0.5 and the kills at 0; at 0.75 the meat is complete and the
  // kills are at 0.5.
  const float meatProgress = std::clamp(countUp_ * 2.0f, 0.0f, 1.0f);
  const float killProgress = std::clamp(countUp_ * 2.0f - 1.0f, 0.0f, 1.0f);
  if (engine::Label* meat = meatLabel.get()) {
    meat->text = "Meat this run: " + std::to_string(shown(runMeat_, meatProgress));
  }
  if (engine::Label* killsText = killsLabel.get()) {
    std::string lines;
    int listed = 0;
    for (int type = 1; type < kKindCount; ++type) {
      const int32_t count = kills_[static_cast<size_t>(type)];
      if (count == 0) continue;
      // Two kinds a line keep even a wild run's nine kinds on the card.
      if (listed > 0) lines += listed % kKindsPerLine == 0 ? "\n" : ",  ";
      // Kinds are skipped by their real count, not the shown one, so each row is listed from the
      // start as x0 and the text does not gain lines while it counts.
      lines += KindName(type) + " x" + std::to_string(shown(count, killProgress));
      ++listed;
    }
    killsText->text = lines.empty() ? "No kills this run" : lines;
  }
}

bool RunSummaryFace::IsRunOver() const {
  const GameController* run = GameController::SharedController();
  return run != nullptr && run->state == Constants::GameState::kGameStateEnded;
}

void RunSummaryFace::OnEnable() {
  elapsed_ = 0.0f;
  // Starting at 1 when there is no duration also keeps AdvanceCountUp from dividing by zero.
  countUp_ = countUpSeconds > 0.0f ? 0.0f : 1.0f;
  if (isShownAtRunEndOnly) {
    // Checked only here, so cards hidden by this test stay hidden until the face is enabled again.
    const bool isShown = IsRunOver();
    for (const auto& card : cards) {
      if (engine::GameObject* object = card.get()) object->SetActive(isShown);
    }
  }
  Refresh();
  // Standing out from the face's first frame, before the first pulse.
  if (engine::Widget* shop = shopButton.get()) {
    shop->transform()->SetLocalScale(engine::Vector3(shopScale, shopScale, 1.0f));
  }
}

void RunSummaryFace::AdvanceCountUp() {
  // Taps are read only while the rows are still counting; after that this method does nothing.
  if (countUp_ >= 1.0f) return;
  const bool isTapped = engine::Input::GetMouseButtonDown(0) ||
                        (engine::Input::touchCount() > 0 &&
                         engine::Input::GetTouch(0).phase == engine::TouchPhase::Began);
  if (isTapped) {
    SkipCountUp();
    return;
  }
  // With countUpSeconds 0.8, a frame of 0.02 seconds adds 0.025. The cap at 1 is what ends the
  // count.
  countUp_ = std::min(1.0f, countUp_ + engine::Time::unscaledDeltaTime() / countUpSeconds);
  ShowCounts();
}

void RunSummaryFace::Update() {
  AdvanceCountUp();
  engine::Widget* shop = shopButton.get();
  if (shop == nullptr) return;
  elapsed_ += engine::Time::unscaledDeltaTime();
  float scale = shopScale;
  // The store is read at Refresh, not every frame.
  if (isAffordable_) {
    // The sine is shifted to run from 0 to 2 and then halved, so the pulse only enlarges: with the
    // defaults the scale moves between 1.15 and 1.23, one and a half times a second.
    scale += shopPulse * 0.5f * (1.0f + std::sin(kTwoPi * shopPulseRate * elapsed_));
  }
  shop->transform()->SetLocalScale(engine::Vector3(scale, scale, 1.0f));
}

void RunSummaryFace::DeclareRequiredFields(engine::RequiredFields& fields) const {
  fields.Require("meatLabel", meatLabel);
  fields.Require("killsLabel", killsLabel);
  fields.Require("upgradeLabel", upgradeLabel);
  // A face that hides its cards until the run ends must have cards to hide.
  if (isShownAtRunEndOnly) fields.Require("cards", cards);
}

}  // namespace brine
