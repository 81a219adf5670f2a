#pragma once
// The narrow seam through which the progress store makes its one-time announcements. The run
// controller implements it and registers itself with Controller::SetGameWonAnnouncer while it
// lives; without a registered announcer the markers are still stored and nothing is shown.
namespace brine {

class GameWonAnnouncer {
 public:
  virtual ~GameWonAnnouncer() = default;
  virtual void ShowGameWonAlert() = 0;
  virtual void ShowAllFamilyAlert() = 0;
  virtual void ShowAllBosesAlert() = 0;
};

}  // namespace brine
