#pragma once
// The summary on the game-over face: this run's meat, the run's kills by kind, and the next
// upgrade's price against the meat balance, with the shop button made to stand out (larger,
// and pulsing while the balance pays for that upgrade). Sits on an object inside the game-over
// panel, so it fills its labels whenever the panel is shown; kills reported while the panel is
// up (the kill that won a battle) refresh it at once. The next upgrade is the cheapest of the
// stats not yet at their top level, the order strength, speed, stamina breaking ties. Reads the
// run and the progress store; writes only its labels, the button's scale and whether its cards
// show.
// The meat and then the kills count up from zero over countUpSeconds of real time each time the
// face shows; a tap or click anywhere shows the final numbers at once. A face that shares its
// panel with other faces (the adventure panel's start face) sets isShownAtRunEndOnly: its cards
// then show only once the run has ended.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "gamedata/Constants.h"
#include "gameplay/RunFeedbackListener.h"
#include "platform/core/Ref.h"

namespace engine {
class GameObject;
class Label;
class Widget;
}  // namespace engine

namespace brine {

class RunSummaryFace : public RunFeedbackListener {
 public:
  static constexpr int kKindCount = 10;
  static constexpr int kKindsPerLine = 2;

  RunSummaryFace() = default;
  RunSummaryFace(const RunSummaryFace& other) = default;

  engine::Ref<engine::Label> meatLabel;
  engine::Ref<engine::Label> killsLabel;
  engine::Ref<engine::Label> upgradeLabel;
  engine::Ref<engine::Widget> shopButton;
  // What each kind is called on screen, by EnemyType value; an empty name shows the tag.
  std::array<std::string, kKindCount> kindNames;
  // The shop button's scale on this face, and the extra scale of its pulse.
  float shopScale = 1.15f;
  float shopPulse = 0.08f;
  float shopPulseRate = 1.5f;
  // Seconds (real time) the rows take to count up to their values; 0 shows them at once.
  float countUpSeconds = 0.8f;
  bool isShownAtRunEndOnly = false;
  // The cards the face shows and hides with isShownAtRunEndOnly.
  std::vector<engine::Ref<engine::GameObject>> cards;

  void OnCreatureKilled(Enemy& creature, int32_t reward) override;

  int32_t KillsOf(Constants::EnemyType type) const;
  // True when the balance pays for the next upgrade.
  bool CanAffordUpgrade() const;
  void Refresh();
  // Ends the count-up: the rows show their final numbers.
  void SkipCountUp();
  bool isCountingUp() const { return countUp_ < 1.0f; }

 protected:
  void DeclareRequiredFields(engine::RequiredFields& fields) const override;
  void OnEnable() override;
  void Update() override;

 private:
  std::string KindName(int type) const;
  // Writes the meat and kill rows at the count-up's progress.
  void ShowCounts();
  void AdvanceCountUp();
  bool IsRunOver() const;

  std::array<int32_t, kKindCount> kills_{};
  int32_t runMeat_ = 0;
  // 0 when the face shows, 1 once the rows show their final numbers.
  float countUp_ = 1.0f;
  float elapsed_ = 0.0f;
  bool isAffordable_ = false;
};

}  // namespace brine
