#pragma once
// The run controller: runs one play of the gameplay scene for every game type, from the loading
// panel to the game-over panel or the adventure panel. Contract:
// - One per gameplay scene, reached through SharedController(); the first controller created
//   registers itself (and as the progress store's announcer) and the registration is released
//   when it is destroyed with its scene.
// - Owns the run state, the run's meat, the battle kill count and the adventure's remaining
//   targets. Scene references are tunable fields set by the scene builder; all but the radar are
//   required, checked when the scene is built. A step whose reference is gone by the time it
//   runs (its object destroyed first as the scene unloads) is skipped.
// - Timed sequences ("HideLoadingPanel", "HideMessagePanel", "EnableComps", "ShowLabel") and
//   named operations ("RemoveHelpLabel", "ShowGameWon", "ShowAllFamily", "ShowAllBosses") run in
//   game time, so pausing (time scale 0) freezes them all.
// - Only kGameStateStarted drains the stamina bar and admits joystick, attack and pause input;
//   Escape goes home in every state.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "gamedata/Constants.h"
#include "gamedata/GameWonAnnouncer.h"
#include "gameplay/BrineSliderEvent.h"
#include "gameplay/RunFeedbackListener.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/math/Vector2.h"
#include "platform/rendering/Material.h"
#include "platform/ui/Label.h"
#include "platform/ui/MovingJoystick.h"

namespace brine {

class AdventuresPanel;
class BrinePlayer;
class BrineSlider;
class Enemy;
class EnemyGenerator;
class SoundManager;

class GameController : public engine::Component, public GameWonAnnouncer {
 public:
  // The names its methods are scheduled and sent by.
  static constexpr const char* kRemoveHelpLabel = "RemoveHelpLabel";
  static constexpr const char* kShowGameWon = "ShowGameWon";
  static constexpr const char* kShowAllFamily = "ShowAllFamily";
  static constexpr const char* kShowAllBosses = "ShowAllBosses";
  static constexpr const char* kSliderEmpty = "SliderEmpty";
  static constexpr const char* kCallEnemyGenerator = "CallEnemyGenerator";
  static constexpr const char* kAskForHelp = "AskForHelp";
  static constexpr const char* kHomePressed = "HomePressed";
  static constexpr const char* kRestartPressed = "RestartPressed";
  static constexpr const char* kUpgradesPressed = "UpgradesPressed";
  static constexpr const char* kAdventuresPlayClicked = "AdventuresPlayClicked";
  static constexpr const char* kPauseGame = "PauseGame";
  static constexpr const char* kSetSky = "SetSky";
  static constexpr const char* kPlayBackgroundSound = "PlayBackgroundSound";
  static constexpr const char* kLoadLevel = "LoadLevel";

  GameController();
  GameController(const GameController&) = delete;
  ~GameController() override;

  static inline GameController* sharedInstance = nullptr;
  static GameController* SharedController() { return sharedInstance; }

  // Scene references.
  engine::Ref<BrinePlayer> player;
  engine::Ref<EnemyGenerator> enemyGenerator;
  engine::Ref<SoundManager> soundManager;
  engine::Ref<BrineSlider> staminaSlider;
  engine::Ref<AdventuresPanel> adventuresPanel;
  engine::Ref<engine::GameObject> pausePanel;
  engine::Ref<engine::GameObject> gameOverPanel;
  engine::Ref<engine::GameObject> messagePanel;
  engine::Ref<engine::GameObject> loadingPanel;
  engine::Ref<engine::GameObject> joystick;
  engine::Ref<engine::Label> currencyLabel;
  engine::Ref<engine::Label> gameOverLabel;
  engine::Ref<engine::Label> helpLabel;
  engine::Ref<engine::Label> msgLabel;
  engine::Ref<engine::Transform> gameOverSpriteTransform;
  std::shared_ptr<engine::Material> daySkybox;
  std::shared_ptr<engine::Material> nightSkybox;
  engine::Ref<engine::GameObject> terrain;
  // The orca's radar overlay; only enabled by this controller.
  engine::Ref<engine::Component> radar;
  // World x and z beyond which a creature is removed without reward.
  float maxTerrainXPos = 0.0f;
  float maxTerrainZPos = 0.0f;
  // Local y of the game-over sprite.
  float gameOverNormalYPos = 60.0f;
  // Lowest world y of the orca and the family members.
  float minYPos = 50.53006f;

  // Run state.
  bool isUsingControls = false;
  int32_t collectedCurrency = 0;
  int32_t battleWonCount = 0;
  int32_t adventuresCompleteBonus = 0;
  // Shared by every blink sequence.
  int32_t achLabelShowCount = 0;
  Constants::GameState state = Constants::GameState::kGameStateNotStarted;
  Constants::ExtraType adventuresExtra = Constants::ExtraType::kExtraNone;
  std::vector<Constants::EnemyType> adventuresEnemyTypes;
  Constants::EnemyType adventuresEnemyParent = Constants::EnemyType::kEnemyNone;
  // Kills still needed, same index as adventuresEnemyTypes.
  std::vector<int32_t> adventuresCompleteValues;
  int32_t extraCount = 0;

  bool CanInteract() const { return state == Constants::GameState::kGameStateStarted; }
  bool HasGameStarted() const { return state != Constants::GameState::kGameStateNotStarted; }
  bool UsingControls() const { return isUsingControls; }

  void UpdateData(int32_t val, Constants::EnemyType type, Constants::ExtraType extra);
  void ApplyPlayerDamage(int32_t damageValue);
  void ReduceEnemies(Enemy* enemy);
  void CallEnemyGenerator();
  static std::string GetEnemyTag(Constants::EnemyType type);
  static int32_t GetEnemyTypeNumber(Constants::EnemyType type);

  void ShowFamilyAlert();
  void ShowBossAlert();
  void ShowGameWonAlert() override;
  void ShowAllFamilyAlert() override;
  void ShowAllBosesAlert() override;

  void AskForHelp();
  void PauseGame(bool isPaused);
  void HomePressed();
  void RestartPressed();
  void UpgradesPressed();
  void AdventuresPlayClicked();
  void LoadLevel(const std::string& levelName);
  void SliderEmpty();

  void BattleWon();
  void ShowGameOverItems(int32_t stars);
  void UpdateGameOverUI();
  void UpdateBattleWonCount();
  void UpdateAdventuresCount(Constants::EnemyType type, Constants::ExtraType extra);
  void RegisterAdventure(Constants::EnemyType type, int32_t index);
  bool ShouldEndAdventure() const;
  void RemoveHelpLabel();
  void ShowAchNotification(const std::string& text);
  void ShowGameWon();
  void ShowAllFamily();
  void ShowAllBosses();

  void SetSky(bool isDay);
  void PlayBackgroundSound(bool isDay);

  // Presentation only: listeners hear the run's events after the rules have acted on them and
  // change nothing the rules read. Adding one twice has no further effect.
  void AddFeedbackListener(RunFeedbackListener* listener);
  void RemoveFeedbackListener(RunFeedbackListener* listener);
  // Raised by the orca once per creature its bite reached.
  void ReportBiteLanded(Enemy& creature, bool isKill);
  // Raised by a creature once it has paid its reward.
  void ReportCreatureKilled(Enemy& creature, int32_t reward);

  void On_JoystickMoveStart(const engine::MovingJoystick& move);
  void On_JoystickMove(const engine::MovingJoystick& move);
  void On_JoystickMoveEnd(const engine::MovingJoystick& move);
  void Move(engine::Vector2 movingVal, float yAxis);

 protected:
  void DeclareRequiredFields(engine::RequiredFields& fields) const override;
  void OnEnable() override;
  void OnDisable() override;
  void Start() override;
  void Update() override;

 private:
  void RegisterMethods();
  // The start panels' way into a run in progress; only from kGameStateNotStarted.
  void BeginRun();
  engine::Coroutine HideLoadingPanel();
  engine::Coroutine HideMessagePanel();
  engine::Coroutine EnableComps();
  engine::Coroutine ShowLabel(bool show);

  // The stamina bar's subscription while enabled; 0 when none.
  BrineSliderEvent::SubscriptionId sliderSubscription_ = 0;
  // The bar subscribed to, so the subscription is removed from the same one.
  engine::Ref<BrineSlider> subscribedSlider_;
  std::vector<engine::Ref<RunFeedbackListener>> feedbackListeners_;
};

}  // namespace brine
