#pragma once
// The gameplay screen's button handlers, bound by name in the scene ("AttackClicked" and so on).
// Every handler reaches the run controller through its shared instance and does nothing, with a
// log line, when there is none. Attack and pause act only while the run is in progress; resume
// only while it is paused or over; the rest always.
#include "platform/core/Component.h"

namespace brine {

class GameplayClickHandler : public engine::Component {
 public:
  // The names its methods are scheduled and sent by.
  static constexpr const char* kAttackClicked = "AttackClicked";
  static constexpr const char* kPauseClicked = "PauseClicked";
  static constexpr const char* kResumeClicked = "ResumeClicked";
  static constexpr const char* kHomeClicked = "HomeClicked";
  static constexpr const char* kRestartClicked = "RestartClicked";
  static constexpr const char* kAdventuresPlayClicked = "AdventuresPlayClicked";
  static constexpr const char* kUpgradesClicked = "UpgradesClicked";
  static constexpr const char* kCameraClicked = "CameraClicked";
  static constexpr const char* kCallClicked = "CallClicked";
  static constexpr const char* kShowMoreGames = "ShowMoreGames";

  GameplayClickHandler();

  void AttackClicked();
  void PauseClicked();
  void ResumeClicked();
  void HomeClicked();
  void RestartClicked();
  void AdventuresPlayClicked();
  void UpgradesClicked();
  void CameraClicked();
  void CallClicked();
  void ShowMoreGames();
};

}  // namespace brine
