/*
 * Runs one play of the gameplay scene as a state machine: not started, started, paused, ended.
 * Start resets the counts and fills the stamina bar, timed coroutines clear the opening panels,
 * and the run begins through BeginRun or, in an adventure, AdventuresPlayClicked. From then on
 * Update drains the bar. Currency and kills arrive through UpdateData; a goal met or an empty bar
 * leads to ShowGameOverItems, which closes the run once. The state field gates the bar, the
 * joystick and the ending, so the order in which it changes matters to all three.
 */
#include "gameplay/GameController.h"

#include <numeric>

#include "ads/AdsManager.h"
#include "camera/BrineCamera.h"
#include "enemies/EnemyGenerator.h"
#include "gamedata/BrinePlayerPrefs.h"
#include "gamedata/Controller.h"
#include "gameplay/BrineSlider.h"
#include "gameplay/SoundManager.h"
#include "menus/AdventuresPanel.h"
#include "platform/core/Application.h"
#include "platform/core/Log.h"
#include "platform/core/RequiredFields.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/physics/Rigidbody.h"
#include "platform/rendering/Camera.h"
#include "platform/rendering/RenderSettings.h"
#include "platform/ui/Joystick.h"
#include "player/BrinePlayer.h"

namespace brine {

namespace {

using GameState = Constants::GameState;
using GameType = Constants::GameType;

constexpr float kLoadingSeconds = 1.0f;
constexpr float kMessageSeconds = 4.5f;
constexpr float kEnableCompsSeconds = 0.5f;
constexpr float kHelpLabelSeconds = 2.0f;
constexpr float kBlinkSeconds = 0.25f;
// Counts switches of the label, on or off, not whole blinks.
constexpr int32_t kBlinkCount = 5;
constexpr float kAlertDelaySeconds = 1.0f;
constexpr float kRunningDeflection = 0.5f;
// Doubles as the success signal: ShowGameOverItems treats an adventure as completed only when it
// is given exactly this many stars.
constexpr int32_t kCompletedStars = 3;
constexpr const char* kMenuScene = "MenuScene";

// Every platform other than kDesktop counts as a phone.
bool IsPhone() { return engine::Application::platform() != engine::RuntimePlatform::kDesktop; }

void SetShown(const engine::Ref<engine::GameObject>& object, bool shown) {
  if (engine::GameObject* target = object.get()) target->SetActive(shown);
}

bool IsShown(const engine::Ref<engine::GameObject>& object) {
  engine::GameObject* target = object.get();
  return target != nullptr && target->activeSelf();
}

}  // namespace

GameController::GameController() {
  // The first controller wins; a stray second one stays unregistered.
  if (sharedInstance == nullptr) {
    sharedInstance = this;
    Controller::SetGameWonAnnouncer(this);
  }
  RegisterMethods();
}

GameController::~GameController() {
  // Only the registered controller clears the registration; a stray second one going away must
  // leave the first in place.
  if (sharedInstance == this) {
    sharedInstance = nullptr;
    Controller::ClearGameWonAnnouncer(this);
  }
}

// Maps names to methods for callers that know only a name: the joystick's messages and this
// class's own Invoke calls. A method newly scheduled by name has to be added here too.
void GameController::RegisterMethods() {
  RegisterMethod(kRemoveHelpLabel, &GameController::RemoveHelpLabel);
  RegisterMethod(kShowGameWon, &GameController::ShowGameWon);
  RegisterMethod(kShowAllFamily, &GameController::ShowAllFamily);
  RegisterMethod(kShowAllBosses, &GameController::ShowAllBosses);
  RegisterMethod(engine::Joystick::kMoveStartMessage, &GameController::On_JoystickMoveStart);
  RegisterMethod(engine::Joystick::kMoveMessage, &GameController::On_JoystickMove);
  RegisterMethod(engine::Joystick::kMoveEndMessage, &GameController::On_JoystickMoveEnd);
  RegisterMethod(kSliderEmpty, &GameController::SliderEmpty);
  RegisterMethod(kCallEnemyGenerator, &GameController::CallEnemyGenerator);
  RegisterMethod(kAskForHelp, &GameController::AskForHelp);
  RegisterMethod(kHomePressed, &GameController::HomePressed);
  RegisterMethod(kRestartPressed, &GameController::RestartPressed);
  RegisterMethod(kUpgradesPressed, &GameController::UpgradesPressed);
  RegisterMethod(kAdventuresPlayClicked, &GameController::AdventuresPlayClicked);
  RegisterMethod(kPauseGame, &GameController::PauseGame);
  RegisterMethod(kSetSky, &GameController::SetSky);
  RegisterMethod(kPlayBackgroundSound, &GameController::PlayBackgroundSound);
  RegisterMethod(kLoadLevel, &GameController::LoadLevel);
}

void GameController::OnEnable() {
  BrineSlider* bar = staminaSlider.get();
  // An id of 0 means not subscribed. The check lets Start call OnEnable again without adding a
  // second handler, which would run the ending code twice for one empty bar.
  if (bar == nullptr || sliderSubscription_ != 0) return;
  sliderSubscription_ = bar->SliderEmpty.Add([this] { SliderEmpty(); });
  // Remembers which bar holds the handler, so OnDisable unsubscribes from that one even if
  // staminaSlider has been set to another since.
  subscribedSlider_ = bar;
}

void GameController::OnDisable() {
  // The handler captures this controller's address, so it must not stay on the bar after the
  // controller is gone.
  if (BrineSlider* bar = subscribedSlider_.get()) bar->SliderEmpty.Remove(sliderSubscription_);
  sliderSubscription_ = 0;
  subscribedSlider_.reset();
}

void GameController::Start() {
  // The bar may have been set after the controller was enabled.
  if (sliderSubscription_ == 0 && isActiveAndEnabled()) OnEnable();
  Controller::Init();
  isUsingControls = false;
  // The game time is both the bar's full value and its length in seconds, since UpdateSlider takes
  // off the frame time.
  if (staminaSlider) {
    staminaSlider->Init(static_cast<float>(Controller::GetGameTime()));
  } else {
    engine::Log::Write("GameController - no stamina bar in the scene");
  }
  collectedCurrency = 0;
  battleWonCount = 0;
  adventuresCompleteBonus = 0;
  extraCount = 0;
  // A value of 0 only writes the freshly reset total to the label; UpdateData returns before it
  // counts a kill. It has to follow the reset of collectedCurrency above.
  UpdateData(0, Constants::EnemyType::kEnemyNone, Constants::ExtraType::kExtraNone);
  state = GameState::kGameStateNotStarted;
  adventuresExtra = Constants::ExtraType::kExtraNone;
  adventuresEnemyParent = Constants::EnemyType::kEnemyNone;
  if (Controller::GetGameType() == GameType::kGameTypeAdventures) {
    AdventuresData data = Controller::GetAdventuresData();
    adventuresCompleteBonus = data.BonusValue();
    extraCount = data.ExtraCount();
    adventuresExtra = data.Extra();
    // One count of kills still to make per target, matched by index with adventuresEnemyTypes.
    // Kills lower these numbers towards zero.
    adventuresCompleteValues = data.KillCount();
    adventuresEnemyTypes = data.TargetType();
    // The first target's type stands for the whole adventure when CallEnemyGenerator sets up the
    // spawner.
    if (!adventuresEnemyTypes.empty()) adventuresEnemyParent = adventuresEnemyTypes.front();
    if (adventuresPanel) {
      adventuresPanel->Init(Constants::AdventuresPanelType::kAdventuresPanelStart,
                            "Adventure " + std::to_string(Controller::adventureNumber),
                            data.Heading(), data.Description(), -1);
    }
  } else {
    Controller::UpdateGamePlayCount();
    if (IsPhone()) SetShown(messagePanel, true);
  }
  SetShown(terrain, true);
  StartCoroutine("HideLoadingPanel", HideLoadingPanel());
}

// The opening runs on a chain of waits. The loading panel goes after 1 s; on a desktop a normal
// run or battle begins then, on a phone 4.5 s later, at about 5.5 s. The camera and radar are
// enabled at about 1.5 s in either case. An adventure does not begin here: it waits for
// AdventuresPlayClicked.
engine::Coroutine GameController::HideLoadingPanel() {
  co_await engine::WaitForSeconds{kLoadingSeconds};
  SetShown(loadingPanel, false);
  SetShown(joystick, true);
  GameType type = Controller::GetGameType();
  if (type != GameType::kGameTypeAdventures) {
    if (IsPhone()) {
      SetShown(messagePanel, true);
      StartCoroutine("HideMessagePanel", HideMessagePanel());
    } else {
      BeginRun();
      SetShown(messagePanel, false);
    }
    if (type == GameType::kGameTypeBattles && soundManager) soundManager->PlayBattleStartSound();
  }
  BrinePlayer* orca = player.get();
  if (orca != nullptr) {
    if (auto* body = orca->GetComponent<engine::Rigidbody>()) {
      // Adds the rotation freeze to the constraints already set; assigning it alone would drop
      // them.
      body->SetConstraints(body->constraints() | engine::RigidbodyConstraints::kFreezeRotation);
    }
  }
  StartCoroutine("EnableComps", EnableComps());
  if (orca != nullptr) orca->StartCoroutine("PlayStartingSound", orca->PlayStartingSound());
}

engine::Coroutine GameController::HideMessagePanel() {
  co_await engine::WaitForSeconds{kMessageSeconds};
  SetShown(messagePanel, false);
  BeginRun();
}

void GameController::BeginRun() {
  // Family bites can win a battle behind the start panels; an ended run must stay ended, or the
  // bar would drain again and end it a second time.
  if (state == GameState::kGameStateNotStarted) state = GameState::kGameStateStarted;
}

engine::Coroutine GameController::EnableComps() {
  co_await engine::WaitForSeconds{kEnableCompsSeconds};
  engine::Camera* camera = engine::Camera::main();
  BrineCamera* gameplayCamera = camera != nullptr ? camera->GetComponent<BrineCamera>() : nullptr;
  if (gameplayCamera != nullptr) {
    gameplayCamera->SetEnabled(true);
  } else {
    engine::Log::Write("GameController - the main camera has no gameplay camera to enable");
  }
  if (radar) radar->SetEnabled(true);
}

void GameController::Update() {
  // The bar drains only in the started state, so loading, the start panels, a pause and the end
  // cost no stamina. This call can end the run: an empty bar raises its event, which calls
  // SliderEmpty before UpdateSlider returns.
  if (state == GameState::kGameStateStarted && staminaSlider) staminaSlider->UpdateSlider();
  // Works in every state, paused included; LoadLevel sets the time scale back to 1.
  if (engine::Input::GetKeyDown(engine::KeyCode::Escape)) HomePressed();
}

// A positive value is both currency and one kill towards the goal of a battle or adventure. Zero
// or less only changes the total and its label, so a creature killed without a reward does not
// count.
void GameController::UpdateData(int32_t val, Constants::EnemyType type,
                                Constants::ExtraType extra) {
  collectedCurrency += val;
  if (currencyLabel) currencyLabel->text = std::to_string(collectedCurrency);
  if (val <= 0) return;
  GameType gameType = Controller::GetGameType();
  if (gameType == GameType::kGameTypeBattles) {
    UpdateBattleWonCount();
  } else if (gameType == GameType::kGameTypeAdventures) {
    UpdateAdventuresCount(type, extra);
  }
}

void GameController::UpdateBattleWonCount() {
  battleWonCount += 1;
  // Equality makes the win fire once: with 3 to win, the third kill calls BattleWon, and a fourth
  // raises the count to 4 and passes by.
  if (battleWonCount == Controller::battleEnemyCount) BattleWon();
}

// Credits a kill to the first target whose type matches and whose extra is accepted. An
// adventuresExtra of kExtraCount accepts every extra; otherwise the two must be equal. The return
// limits one kill to one target.
void GameController::UpdateAdventuresCount(Constants::EnemyType type, Constants::ExtraType extra) {
  for (size_t i = 0; i < adventuresEnemyTypes.size(); ++i) {
    if (adventuresEnemyTypes[i] != type) continue;
    if (extra == adventuresExtra || adventuresExtra == Constants::ExtraType::kExtraCount) {
      RegisterAdventure(type, static_cast<int32_t>(i));
      return;
    }
  }
}

void GameController::RegisterAdventure(Constants::EnemyType /*type*/, int32_t index) {
  // The types and counts are separate lists, so an index valid in one is checked against the
  // other.
  if (index < 0 || static_cast<size_t>(index) >= adventuresCompleteValues.size()) return;
  int32_t& remaining = adventuresCompleteValues[static_cast<size_t>(index)];
  // Stops at zero, because the end is decided on the sum. With targets at 0 and 1, a further kill
  // of the first would otherwise give -1 and 1, a sum of 0, and end the adventure with a creature
  // still to kill.
  if (remaining >= 1) remaining -= 1;
  if (ShouldEndAdventure()) ShowGameOverItems(kCompletedStars);
}

bool GameController::ShouldEndAdventure() const {
  // Summed in 64 bits so that large counts cannot overflow. An empty list would also sum to 0, but
  // RegisterAdventure returns on its index check before it asks.
  int64_t sum =
      std::accumulate(adventuresCompleteValues.begin(), adventuresCompleteValues.end(), int64_t{0});
  return sum == 0;
}

void GameController::ApplyPlayerDamage(int32_t damageValue) {
  // Damage is measured in seconds of stamina: a bite of 3 costs as much as three seconds of play.
  // The bar stops at zero here, and the orca's death follows from the next UpdateSlider.
  if (staminaSlider) staminaSlider->UpdateSliderValue(static_cast<float>(damageValue));
  // A copy: a listener may add or remove listeners while it is told.
  const auto listeners = feedbackListeners_;
  for (RunFeedbackListener* listener : listeners) {
    if (listener != nullptr) listener->OnOrcaBitten(damageValue);
  }
}

void GameController::AddFeedbackListener(RunFeedbackListener* listener) {
  if (listener == nullptr) return;
  // A listener is kept once however often it is added, so it hears each event once.
  for (RunFeedbackListener* known : feedbackListeners_) {
    if (known == listener) return;
  }
  feedbackListeners_.emplace_back(listener);
}

void GameController::RemoveFeedbackListener(RunFeedbackListener* listener) {
  std::erase_if(feedbackListeners_, [listener](const engine::Ref<RunFeedbackListener>& known) {
    // Entries that no longer point to a listener are dropped on the same pass.
    return known.get() == nullptr || known.get() == listener;
  });
}

void GameController::ReportBiteLanded(Enemy& creature, bool isKill) {
  const auto listeners = feedbackListeners_;
  for (RunFeedbackListener* listener : listeners) {
    if (listener != nullptr) listener->OnBiteLanded(creature, isKill);
  }
}

void GameController::ReportCreatureKilled(Enemy& creature, int32_t reward) {
  const auto listeners = feedbackListeners_;
  for (RunFeedbackListener* listener : listeners) {
    if (listener != nullptr) listener->OnCreatureKilled(creature, reward);
  }
}

void GameController::SliderEmpty() {
  if (player) player->Die();
  if (Controller::GetGameType() == GameType::kGameTypeBattles) {
    if (gameOverLabel) gameOverLabel->text = "You Lost, Try Again";
    if (soundManager) soundManager->PlayLoseSound();
  }
  // In an adventure, -1 differs from kCompletedStars and so selects the failed branch; the other
  // game types ignore the number.
  ShowGameOverItems(-1);
}

void GameController::BattleWon() {
  ShowGameOverItems(-1);
  if (gameOverLabel) gameOverLabel->text = "You Won!";
  if (soundManager) soundManager->PlayWinSound();
}

void GameController::ShowGameOverItems(int32_t stars) {
  // An empty bar, a won battle and a finished adventure all come through here. The check lets only
  // the first of them pay the bonus, show a panel and ask for an ad.
  if (state == GameState::kGameStateEnded) return;
  // Set before the work below, because the adventure bonus goes back through UpdateData and its
  // kill counting; an ending reached from there would return at the check above.
  state = GameState::kGameStateEnded;
  if (enemyGenerator) enemyGenerator->StopGeneration();
  if (Controller::GetGameType() != GameType::kGameTypeAdventures) {
    SetShown(gameOverPanel, true);
    UpdateGameOverUI();
  } else if (stars == kCompletedStars) {
    // Raises only the total on screen, with no creature named for the bonus. The stored currency
    // is raised separately in the transaction below.
    UpdateData(adventuresCompleteBonus, Constants::EnemyType::kEnemyNone,
               Constants::ExtraType::kExtraNone);
    // The bonus, the next adventure's unlock and the stars land together.
    BrinePlayerPrefs::Transaction([this] {
      Controller::UpdateCurrency(adventuresCompleteBonus);
      Controller::UnlockAdventure(Controller::adventureNumber + 1);
      Controller::SetAventureStars(Controller::adventureNumber, kCompletedStars);
    });
    if (adventuresPanel) {
      adventuresPanel->Init(Constants::AdventuresPanelType::kAdventuresPanelCompleted,
                            "Adventure Complete", "", "Go Dog", kCompletedStars);
    }
    if (player) player->BecomeIdle(true);
    if (soundManager) soundManager->PlayWinSound();
  } else {
    if (adventuresPanel) {
      adventuresPanel->Init(Constants::AdventuresPanelType::kAdventuresPanelFailed,
                            "Adventure Failed", "", "Try Again Dog", 0);
    }
    if (soundManager) soundManager->PlayLoseSound();
  }
  AdsManager::ShowInterstitial();
}

void GameController::UpdateGameOverUI() {
  engine::Transform* sprite = gameOverSpriteTransform.get();
  if (sprite == nullptr) return;
  engine::Vector3 local = sprite->localPosition();
  // Only the height changes; x and z keep the values set in the scene.
  sprite->SetLocalPosition(engine::Vector3(local.x, gameOverNormalYPos, local.z));
}

void GameController::AdventuresPlayClicked() {
  // The panel's play button has two meanings. Before the run it closes the panel and starts the
  // adventure; in any other state it moves on to the next adventure, staying at maxAdventures when
  // that is reached, and loads the scene again.
  if (state == GameState::kGameStateNotStarted) {
    SetShown(messagePanel, false);
    if (adventuresPanel) adventuresPanel->Hide();
    state = GameState::kGameStateStarted;
    return;
  }
  if (Controller::adventureNumber < Controller::maxAdventures) Controller::adventureNumber += 1;
  LoadLevel(engine::SceneManager::GetActiveSceneName());
}

void GameController::AskForHelp() {
  if (!player) return;
  Constants::HelpState result = player->CallFamilyMembers();
  // The family is called first because its answer decides the text. With kHelpNoEnemy or a dead
  // orca the label stays as it was.
  if (result == Constants::HelpState::kHelpNoEnemy ||
      player->State() == Constants::PlayerState::kPlayerDead) {
    return;
  }
  if (helpLabel) {
    helpLabel->text = result == Constants::HelpState::kHelpOn ? "Help is on the Way"
                                                              : "You don't have any Family yet";
    helpLabel->gameObject()->SetActive(true);
  }
  // Cancels the hide left from an earlier press, so each message gets its full two seconds:
  // presses at 0 s and 1.5 s hide the label at 3.5 s, not at 2 s.
  CancelInvoke(kRemoveHelpLabel);
  Invoke(kRemoveHelpLabel, kHelpLabelSeconds);
}

void GameController::RemoveHelpLabel() {
  CancelInvoke(kRemoveHelpLabel);
  if (helpLabel) helpLabel->gameObject()->SetActive(false);
}

void GameController::ShowAchNotification(const std::string& text) {
  if (!msgLabel) {
    engine::Log::Write("GameController - no message label for \"" + text + "\"");
    return;
  }
  msgLabel->text = text;
  msgLabel->gameObject()->SetActive(true);
  // The label is already on, so the first switch turns it off.
  StartCoroutine("ShowLabel", ShowLabel(false));
}

// Makes one switch of the label and then starts itself again with the opposite value. From a label
// shown at 0 s it goes off at 0.25, on at 0.5, off at 0.75, on at 1.0 and off at 1.25 s, where the
// fifth switch resets the counter for the next message and stops the chain.
engine::Coroutine GameController::ShowLabel(bool show) {
  co_await engine::WaitForSeconds{kBlinkSeconds};
  if (msgLabel) msgLabel->gameObject()->SetActive(show);
  achLabelShowCount += 1;
  if (achLabelShowCount >= kBlinkCount) {
    achLabelShowCount = 0;
    if (msgLabel) msgLabel->gameObject()->SetActive(false);
    co_return;
  }
  StartCoroutine("ShowLabel", ShowLabel(!show));
}

void GameController::ShowFamilyAlert() {
  if (soundManager) soundManager->PlayFamilySound();
  ShowAchNotification("You found a\nfamily member!!");
}

void GameController::ShowBossAlert() {
  if (soundManager) soundManager->PlayBossSound();
  ShowAchNotification("You beat a Boss!!");
}

// These three alerts only schedule their message by name, so the sound and text come a second
// after the call.
void GameController::ShowGameWonAlert() { Invoke(kShowGameWon, kAlertDelaySeconds); }
void GameController::ShowAllFamilyAlert() { Invoke(kShowAllFamily, kAlertDelaySeconds); }
void GameController::ShowAllBosesAlert() { Invoke(kShowAllBosses, kAlertDelaySeconds); }

void GameController::ShowGameWon() {
  if (soundManager) soundManager->PlayFamilySound();
  ShowAchNotification("You won the game!!");
}

void GameController::ShowAllFamily() {
  if (soundManager) soundManager->PlayFamilySound();
  ShowAchNotification("You found all the\n members of your family!");
}

void GameController::ShowAllBosses() {
  if (soundManager) soundManager->PlayBossSound();
  ShowAchNotification("You Defeated all the Bosses!");
}

// A pause stops the run in two ways: the state keeps Update from draining the bar, and a time
// scale of 0 holds whatever moves by scaled time. Effects on unscaled time, such as the camera
// shake, play on.
void GameController::PauseGame(bool isPaused) {
  if (isPaused) {
    state = GameState::kGameStatePaused;
    engine::Time::SetTimeScale(0.0f);
  } else {
    // An ended run stays ended: resuming it would drain the bar again and end it a second time.
    if (state != GameState::kGameStateEnded) state = GameState::kGameStateStarted;
    engine::Time::SetTimeScale(1.0f);
  }
  SetShown(pausePanel, isPaused);
}

void GameController::LoadLevel(const std::string& levelName) {
  // Goes through PauseGame so that the panel, the state and the time scale are put back together.
  if (IsShown(pausePanel)) PauseGame(false);
  // Leaving the scene must never leave the game frozen, whatever state the panels are in.
  engine::Time::SetTimeScale(1.0f);
  if (IsShown(gameOverPanel)) SetShown(gameOverPanel, false);
  if (adventuresPanel && adventuresPanel->IsShown()) adventuresPanel->Hide();
  SetShown(messagePanel, true);
  // Assets are owned by the scene's objects and go with them, so the load releases them.
  engine::SceneManager::LoadScene(levelName);
}

void GameController::HomePressed() { LoadLevel(kMenuScene); }

void GameController::RestartPressed() { LoadLevel(engine::SceneManager::GetActiveSceneName()); }

void GameController::UpgradesPressed() {
  // Has to be set before HomePressed, which starts the load. It lives in Controller rather than in
  // this scene's objects.
  Controller::shouldSwitchToUpgrades = true;
  HomePressed();
}

void GameController::CallEnemyGenerator() {
  if (!enemyGenerator) {
    engine::Log::Write("GameController - no creature spawner in the scene");
    return;
  }
  // Passes on what Start read from the adventure, so it must run after Start. Outside adventures
  // the values are the reset ones: no extra, a count of 0 and no creature type.
  enemyGenerator->Init(adventuresExtra, extraCount, adventuresEnemyParent);
}

void GameController::ReduceEnemies(Enemy* enemy) {
  if (enemyGenerator) enemyGenerator->ReduceEnemies(enemy);
}

std::string GameController::GetEnemyTag(Constants::EnemyType type) {
  return Constants::EnemyTag(type);
}

int32_t GameController::GetEnemyTypeNumber(Constants::EnemyType type) {
  return Constants::EnemyCounterNumber(type);
}

void GameController::SetSky(bool isDay) {
  engine::RenderSettings::SetSkybox(isDay ? daySkybox : nightSkybox);
}

void GameController::PlayBackgroundSound(bool isDay) {
  if (soundManager) soundManager->PlayBackgroundSound(isDay);
}

void GameController::On_JoystickMoveStart(const engine::MovingJoystick& move) {
  // Joystick input moves the orca only in a started run, so a thumb held down during the start
  // panels, a pause or the end does nothing.
  if (state != GameState::kGameStateStarted) return;
  Move(move.joystickValue, move.joystickAxis.y);
  isUsingControls = true;
}

void GameController::On_JoystickMove(const engine::MovingJoystick& move) {
  if (state != GameState::kGameStateStarted) return;
  Move(move.joystickValue, move.joystickAxis.y);
}

void GameController::On_JoystickMoveEnd(const engine::MovingJoystick& /*move*/) {
  if (state != GameState::kGameStateStarted) return;
  if (player) player->Move(engine::Vector2(0.0f, 0.0f), Constants::PlayerState::kPlayerIdle);
  isUsingControls = false;
}

void GameController::Move(engine::Vector2 movingVal, float yAxis) {
  if (!player) return;
  // The vertical axis alone picks the gait: 0.5 or more runs, 0.49 walks, and a stick pushed fully
  // sideways or back walks too.
  player->Move(movingVal, yAxis >= kRunningDeflection ? Constants::PlayerState::kPlayerRunning
                                                      : Constants::PlayerState::kPlayerWalking);
}

// The radar is not listed as required; EnableComps skips it when there is none.
void GameController::DeclareRequiredFields(engine::RequiredFields& fields) const {
  fields.Require("player", player);
  fields.Require("enemyGenerator", enemyGenerator);
  fields.Require("soundManager", soundManager);
  fields.Require("staminaSlider", staminaSlider);
  fields.Require("adventuresPanel", adventuresPanel);
  fields.Require("pausePanel", pausePanel);
  fields.Require("gameOverPanel", gameOverPanel);
  fields.Require("messagePanel", messagePanel);
  fields.Require("loadingPanel", loadingPanel);
  fields.Require("joystick", joystick);
  fields.Require("currencyLabel", currencyLabel);
  fields.Require("gameOverLabel", gameOverLabel);
  fields.Require("helpLabel", helpLabel);
  fields.Require("msgLabel", msgLabel);
  fields.Require("gameOverSpriteTransform", gameOverSpriteTransform);
  fields.Require("daySkybox", daySkybox);
  fields.Require("nightSkybox", nightSkybox);
  fields.Require("terrain", terrain);
}

}  // namespace brine
