#pragma once
// The run's feedback, built beside the gameplay screen and registered with the run controller
// as presentation listeners: the camera shake on the main camera, the creatures' hit flash and
// the thud of a bite on the orca (HitFeedback), the red screen-edge flash with the blinking
// stamina bar (DamageVignette), the floating rewards and the meat counter's pop (RewardPopup),
// the "Bite!" prompt by the attack button (BitePrompt) and the game-over face's summary with
// the shop button made to stand out (RunSummaryFace), and the same summary on the adventure
// panel's completed and failed faces, and the muffle of the sounds while the camera is under
// water (UnderwaterMuffle). Build() must run inside the gameplay
// scene's builder after the screen, the orca rig and the run controller exist.
#include <vector>

namespace engine {
class AudioSource;
class GameObject;
class Label;
class Panel;
class Sprite;
}  // namespace engine

namespace brine {

class BitePrompt;
class CameraShake;
class DamageVignette;
class GameController;
class GameplayUi;
class HitFeedback;
class OrcaRig;
class RewardPopup;
class RunSummaryFace;
class UnderwaterMuffle;

class FeedbackUi {
 public:
  // Among the UI root's children: above the HUD (depths 0 to 11) and below every panel (80 and
  // up), so a panel covers them. The summary is inside the game-over panel, so above it anyway.
  static constexpr int kPopupDepth = 40;
  static constexpr int kVignetteDepth = 30;
  static constexpr int kSummaryDepth = 5;
  static constexpr int kPopupCount = 4;

  CameraShake* cameraShake = nullptr;
  // On the main camera: its eye under the sea's surface muffles the effects bus.
  UnderwaterMuffle* underwaterMuffle = nullptr;
  HitFeedback* hitFeedback = nullptr;
  engine::AudioSource* thudSource = nullptr;
  DamageVignette* vignette = nullptr;
  RewardPopup* rewardPopup = nullptr;
  std::vector<engine::Label*> popupLabels;
  BitePrompt* bitePrompt = nullptr;
  engine::Label* bitePromptLabel = nullptr;
  RunSummaryFace* summary = nullptr;
  engine::Label* summaryMeatLabel = nullptr;
  engine::Label* summaryKillsLabel = nullptr;
  engine::Label* summaryUpgradeLabel = nullptr;
  engine::Sprite* shopButton = nullptr;
  // On the adventure panel; its cards show on the end faces only. Labels through its Refs.
  RunSummaryFace* adventureSummary = nullptr;

  static FeedbackUi Build(GameplayUi& ui, OrcaRig& orca, GameController& controller);

 private:
  void BuildVignette(GameplayUi& ui);
  void BuildPopups(GameplayUi& ui);
  void BuildBitePrompt(GameplayUi& ui, OrcaRig& orca);
  void BuildSummary(GameplayUi& ui);
  void BuildAdventureSummary(GameplayUi& ui);
  // This run's card and the next upgrade's card either side of the face, centred at height y.
  static RunSummaryFace* AddSummaryCards(engine::GameObject* face, float y);
};

}  // namespace brine
