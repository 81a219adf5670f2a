#include "scenes/FeedbackUi.h"

#include <string>

#include "gameplay/BitePrompt.h"
#include "gameplay/CameraShake.h"
#include "gameplay/DamageVignette.h"
#include "gameplay/GameController.h"
#include "gameplay/HitFeedback.h"
#include "gameplay/RewardPopup.h"
#include "gameplay/RunSummaryFace.h"
#include "gameplay/UnderwaterMuffle.h"
#include "menus/AdventuresPanel.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/ClipSynth.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/Panel.h"
#include "platform/ui/ProgressBar.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/UIRoot.h"
#include "player/BrinePlayer.h"
#include "scenes/CreatureTemplates.h"
#include "scenes/GameplayUi.h"
#include "scenes/MenuUiKit.h"
#include "scenes/OrcaRig.h"
#include "scenes/SceneObjects.h"
#include "scenes/SeaWorld.h"

namespace brine {

namespace {

using engine::Color;
using engine::GameObject;
using engine::UIAnchor;
using engine::Vector2;
using engine::Vector3;

const Color kDanger = Color::FromBytes(0xe6, 0x39, 0x46);

template <class W>
W* AddWidget(const std::string& name, GameObject* parent, UIAnchor anchor, Vector2 position,
             Vector2 size, int depth) {
  GameObject* object = SceneObjects::Child(name, parent, Vector3(position.x, position.y, 0.0f));
  W* widget = object->AddComponent<W>();
  widget->anchor = anchor;
  widget->size = size;
  widget->depth = depth;
  return widget;
}

engine::Label* AddLabel(const std::string& name, GameObject* parent, Vector2 position, Vector2 size,
                        float fontSize, int depth) {
  auto* label = AddWidget<engine::Label>(name, parent, UIAnchor::kCenter, position, size, depth);
  label->fontSize = fontSize;
  return label;
}

}  // namespace

void FeedbackUi::BuildVignette(GameplayUi& ui) {
  auto* panel = AddWidget<engine::Panel>("DamageVignette", ui.root, UIAnchor::kStretch, {}, {},
                                         kVignetteDepth);
  GameObject* object = panel->gameObject();
  // Nested bands on every edge, each faint: where they overlap, towards the edge and in the
  // corners, the red deepens, which reads as a soft vignette with plain fills.
  const float widths[] = {150.0f, 100.0f, 60.0f, 28.0f};
  const Color band = kDanger.WithAlpha(0.22f);
  int n = 0;
  for (float width : widths) {
    const std::string suffix = std::to_string(++n);
    // Each band spans its whole edge of the window, whatever the window's shape.
    struct Edge {
      const char* name;
      Vector2 anchorMin;
      Vector2 anchorMax;
      Vector2 pivot;
    };
    const Edge edges[] = {{"Top", {0.0f, 1.0f}, {1.0f, 1.0f}, {0.5f, 1.0f}},
                          {"Bottom", {0.0f, 0.0f}, {1.0f, 0.0f}, {0.5f, 0.0f}},
                          {"Left", {0.0f, 0.0f}, {0.0f, 1.0f}, {0.0f, 0.5f}},
                          {"Right", {1.0f, 0.0f}, {1.0f, 1.0f}, {1.0f, 0.5f}}};
    for (const Edge& edge : edges) {
      const bool isHorizontal = edge.anchorMin.y == edge.anchorMax.y;
      const Vector2 size = isHorizontal ? Vector2(0.0f, width) : Vector2(width, 0.0f);
      auto* sprite = AddWidget<engine::Sprite>(edge.name + suffix, object, UIAnchor::kCustom, {},
                                               size, kVignetteDepth);
      sprite->anchorMin = edge.anchorMin;
      sprite->anchorMax = edge.anchorMax;
      sprite->pivot = edge.pivot;
      // A plain fill: the nested bands make the gradient.
      sprite->spriteName = "White";
      sprite->color = band;
    }
  }
  vignette = object->AddComponent<DamageVignette>();
  if (ui.staminaBar != nullptr && ui.staminaBar->foreground) {
    vignette->barFill = ui.staminaBar->foreground;
  }
  vignette->barFlashColor = Color::white;
  object->SetActive(false);
}

void FeedbackUi::BuildPopups(GameplayUi& ui) {
  rewardPopup = ui.root->AddComponent<RewardPopup>();
  rewardPopup->uiRoot = ui.root->GetComponent<engine::UIRoot>();
  rewardPopup->meatLabel = ui.currencyLabel;
  for (int i = 0; i < kPopupCount; ++i) {
    auto* label = AddWidget<engine::Label>("RewardPopup" + std::to_string(i + 1), ui.root,
                                           UIAnchor::kNone, {}, {220.0f, 50.0f}, kPopupDepth);
    label->fontSize = 40.0f;
    label->color = MenuUiKit::kMeatOrange;
    label->gameObject()->SetActive(false);
    rewardPopup->labels.push_back(label);
    popupLabels.push_back(label);
  }
}

void FeedbackUi::BuildBitePrompt(GameplayUi& ui, OrcaRig& orca) {
  // Just above the attack button (150 across, centred 120 in from the bottom right corner), where
  // the thumb already is.
  bitePromptLabel = AddLabel("BitePrompt", ui.root, {-120.0f, 225.0f}, {150.0f, 50.0f}, 38.0f, 12);
  bitePromptLabel->anchor = UIAnchor::kBottomRight;
  bitePromptLabel->text = "Bite!";
  bitePromptLabel->color = MenuUiKit::kMeatOrange;
  bitePrompt = bitePromptLabel->gameObject()->AddComponent<BitePrompt>();
  bitePrompt->label = bitePromptLabel;
  bitePrompt->player = orca.player;
}

RunSummaryFace* FeedbackUi::AddSummaryCards(GameObject* face, float y) {
  auto* summary = face->AddComponent<RunSummaryFace>();
  const Color cardColor = Color::FromBytes(0x0f, 0x3d, 0x52, 217);
  auto* runCard = AddWidget<engine::Sprite>("RunCard", face, UIAnchor::kCenter, {-440.0f, y},
                                            {360.0f, 170.0f}, kSummaryDepth);
  runCard->spriteName = "Panel";
  runCard->color = cardColor;
  auto* upgradeCard = AddWidget<engine::Sprite>("UpgradeCard", face, UIAnchor::kCenter, {440.0f, y},
                                                {360.0f, 170.0f}, kSummaryDepth);
  upgradeCard->spriteName = "Panel";
  upgradeCard->color = cardColor;
  summary->meatLabel = AddLabel("RunMeatLabel", runCard->gameObject(), {0.0f, 48.0f},
                                {340.0f, 40.0f}, 30.0f, kSummaryDepth);
  summary->meatLabel->color = MenuUiKit::kMeatOrange;
  summary->killsLabel = AddLabel("RunKillsLabel", runCard->gameObject(), {0.0f, -28.0f},
                                 {340.0f, 100.0f}, 24.0f, kSummaryDepth);
  summary->upgradeLabel = AddLabel("NextUpgradeLabel", upgradeCard->gameObject(), {0.0f, 0.0f},
                                   {340.0f, 130.0f}, 26.0f, kSummaryDepth);
  summary->cards = {runCard->gameObject(), upgradeCard->gameObject()};
  for (int type = 1; type < RunSummaryFace::kKindCount; ++type) {
    summary->kindNames[static_cast<size_t>(type)] =
        CreatureTemplates::ValuesOf(static_cast<Constants::EnemyType>(type)).displayName;
  }
  return summary;
}

void FeedbackUi::BuildSummary(GameplayUi& ui) {
  GameObject* panel = ui.gameOverPanel;
  if (panel == nullptr) return;
  // Two cards either side of the face's picture, low enough to stay clear of the radar: what
  // this run brought on the left, what it buys on the right. On the panel itself, so it fills
  // its labels whenever the panel is shown.
  summary = AddSummaryCards(panel, 10.0f);
  summaryMeatLabel = summary->meatLabel.get();
  summaryKillsLabel = summary->killsLabel.get();
  summaryUpgradeLabel = summary->upgradeLabel.get();
  if (engine::Transform* shop = panel->transform()->Find("UpgradesButton")) {
    shopButton = shop->GetComponent<engine::Sprite>();
  }
  if (shopButton != nullptr) {
    // The way back to the shop is the face's call to action.
    shopButton->color = MenuUiKit::kMeatOrange;
    if (auto* button = shopButton->GetComponent<engine::Button>()) {
      MenuUiKit::ShadeStates(button, MenuUiKit::kMeatOrange);
    }
    summary->shopButton = shopButton;
  }
}

void FeedbackUi::BuildAdventureSummary(GameplayUi& ui) {
  if (ui.adventuresPanel == nullptr) return;
  // Beside the stars, below the face's title and text, clear of its buttons.
  adventureSummary = AddSummaryCards(ui.adventuresPanel->gameObject(), -80.0f);
  adventureSummary->isShownAtRunEndOnly = true;
}

FeedbackUi FeedbackUi::Build(GameplayUi& ui, OrcaRig& orca, GameController& controller) {
  FeedbackUi feedback;
  feedback.cameraShake = orca.mainCamera->AddComponent<CameraShake>();
  feedback.underwaterMuffle = orca.mainCamera->AddComponent<UnderwaterMuffle>();
  feedback.underwaterMuffle->waterLevel = SeaWorld::kMinYPos;

  // The listeners sit on objects the scene has anyway (or on widgets), so the world the replays
  // hash holds no object more than it would without them.
  GameObject* hits = controller.gameObject();
  feedback.hitFeedback = hits->AddComponent<HitFeedback>();
  feedback.hitFeedback->cameraShake = feedback.cameraShake;
  // Heard as it is, wherever its object stands: not placed in the world.
  feedback.thudSource = hits->AddComponent<engine::AudioSource>();
  feedback.thudSource->clip = engine::ClipSynth::Thud("orca bitten", 31);
  feedback.thudSource->playOnAwake = false;
  feedback.thudSource->volume = 0.8f;
  feedback.thudSource->spatialBlend = 0.0f;
  feedback.thudSource->bus = engine::AudioBus::kEffects;
  feedback.hitFeedback->thudSource = feedback.thudSource;

  feedback.BuildVignette(ui);
  feedback.BuildPopups(ui);
  feedback.BuildBitePrompt(ui, orca);
  feedback.BuildSummary(ui);
  feedback.BuildAdventureSummary(ui);

  controller.AddFeedbackListener(feedback.hitFeedback);
  controller.AddFeedbackListener(feedback.vignette);
  controller.AddFeedbackListener(feedback.rewardPopup);
  if (feedback.summary != nullptr) controller.AddFeedbackListener(feedback.summary);
  if (feedback.adventureSummary != nullptr) {
    controller.AddFeedbackListener(feedback.adventureSummary);
  }
  return feedback;
}

}  // namespace brine
