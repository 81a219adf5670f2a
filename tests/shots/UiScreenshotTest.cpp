// The game's screens as the player sees them: a windowed engine on SDL's offscreen driver plays
// the real scenes (a fresh save with one boss beaten), taps through the menu's panels (the
// volume settings page among them), the popup, a
// run's pause and game-over panels, an adventure's start and failed faces, and a bite and a kill
// seen from beside the orca, like a player would, and the world itself (the sea behind the orca,
// creatures from the side, the top view with its markers), and saves each frame with the game's
// own screenshot code. The pictures are checked where the
// faults used to be (empty stars, locks, the other-games icons, the game-over picture). With
// BRINE_SHOTS_DIR set the PNGs are kept there (the README's pictures come from here); otherwise
// they go to a temporary folder.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "camera/BrineCamera.h"
#include "crosspromo/MoreGamesDownloader.h"
#include "enemies/Enemy.h"
#include "gamedata/Controller.h"
#include "gameplay/GameController.h"
#include "gamesupport/GameplaySceneFixture.h"
#include "platform/core/GameObject.h"
#include "platform/core/SceneManager.h"
#include "platform/image/PngDecoder.h"
#include "platform/image/Texture2D.h"
#include "platform/rendering/Camera.h"
#include "platform/rendering/gl/GlRenderer.h"
#include "platform/ui/Button.h"
#include "platform/ui/HealthBar.h"
#include "platform/ui/Label.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/UISystem.h"
#include "platform/window/SdlEventPusher.h"
#include "platform/window/Window.h"
#include "platform/window/WindowedRunner.h"
#include "player/BrinePlayer.h"
#include "scenes/CreatureTemplates.h"
#include "scenes/GameScenes.h"

namespace brine {
namespace {

namespace fs = std::filesystem;

class UiScreenshotTest : public brine_test::GameplaySceneFixture {
 protected:
  void SetUp() override {
    GameplaySceneFixture::SetUp();
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    OpenWindow(1280, 720);
    const char* kept = std::getenv("BRINE_SHOTS_DIR");
    shots_ = kept != nullptr && kept[0] != '\0' ? fs::path(kept) : fs::path(folder) / "shots";
    fs::create_directories(shots_);
  }

  void TearDown() override {
    runner_.reset();
    // Ends the windowed engine while its window still exists.
    GameplaySceneFixture::TearDown();
    window_.reset();
  }

  // A window of width x height pixels with a fresh windowed engine drawing into it.
  void OpenWindow(int width, int height) {
    if (window_ != nullptr) {
      runner_.reset();
      // The windowed engine ends while its window still exists.
      RestartEngine();
      window_.reset();
    }
    engine::WindowOptions options;
    options.width = width;
    options.height = height;
    options.isVsync = false;
    options.isOffscreenAllowed = true;
    window_ = engine::Window::Create(options);
    ASSERT_NE(window_, nullptr);
    RestartEngine(engine::EngineOptions{.isHeadless = false});
    // Registrations end with an engine; the game's scenes replace the fixture's stand-ins.
    RegisterScenes();
    runner_ = std::make_unique<engine::WindowedRunner>(*window_, engine(), false);
  }

  // Frames of 1/60 s of game time, however long drawing takes.
  void Play(double seconds) {
    for (int i = 0; i < static_cast<int>(seconds * 60.0); ++i) runner_->RunOneFrame(1.0 / 60.0);
  }

  bool Tap(const std::string& path) {
    engine::GameObject* object = engine::GameObject::Find(path);
    EXPECT_NE(object, nullptr) << path;
    if (object == nullptr) return false;
    const bool isTapped = engine::UISystem::Get().Tap(object->GetComponent<engine::Button>());
    EXPECT_TRUE(isTapped) << path;
    // A slide takes 0.5 s.
    Play(0.7);
    return isTapped;
  }

  // Saves the next frame as name.png and reads it back.
  engine::Texture2D Shot(const std::string& name) {
    const fs::path path = shots_ / (name + ".png");
    runner_->RunOneFrame(1.0 / 60.0, path.string());
    EXPECT_TRUE(runner_->screenshotSaved()) << name;
    engine::Texture2D image;
    std::ifstream in(path, std::ios::binary);
    const std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in),
                                     std::istreambuf_iterator<char>()};
    // A frame is larger than the icons the texture's own loader is limited to.
    engine::PngDecoder::Image decoded;
    std::string error;
    EXPECT_TRUE(engine::PngDecoder::Decode(bytes.data(), bytes.size(), &decoded, &error, 4096))
        << name << ": " << error;
    image.TakeImage(std::move(decoded));
    return image;
  }

  // The frame's pixel at the centre of a widget (UI screen pixels are the window's here).
  static engine::Color32 PixelAt(const engine::Texture2D& image, const std::string& path) {
    engine::GameObject* object = engine::GameObject::Find(path);
    EXPECT_NE(object, nullptr) << path;
    if (object == nullptr) return {};
    const engine::Vector2 centre = object->GetComponent<engine::Widget>()->screenRect().center();
    return image.GetPixel(static_cast<int>(centre.x),
                          image.height() - 1 - static_cast<int>(centre.y));
  }

  // A fresh save, the menu, then a wild run played for seconds; null if it did not start.
  GameController* StartWildRun(double seconds) {
    Controller::Init();
    EXPECT_TRUE(engine().LoadSceneNow("MenuScene"));
    Play(1.0);
    if (!Tap("UI/MainMenu/WildPlayButton")) return nullptr;
    Play(seconds);
    GameController* run = GameController::SharedController();
    EXPECT_NE(run, nullptr);
    return run != nullptr && run->player ? run : nullptr;
  }

  // A creature of a kind landed on the sea at far (dropped from height y), beyond the orca's
  // senses, as the spawner places creatures; tests bring it in once it has settled.
  static Enemy* LandCreature(Constants::EnemyType type, const std::string& name,
                             engine::Vector3 far, float y) {
    Enemy* creature = CreatureTemplates::Make(CreatureTemplates::ValuesOf(type), name, nullptr,
                                              engine::Vector3::zero, false);
    creature->Reset();
    creature->transform()->SetPosition(engine::Vector3(far.x, y, far.z));
    creature->gameObject()->SetActive(true);
    creature->Init();
    return creature;
  }

  static bool IsGold(engine::Color32 pixel) {
    return pixel.r > 200 && pixel.g > 140 && pixel.b < 120;
  }

  std::unique_ptr<engine::Window> window_;
  std::unique_ptr<engine::WindowedRunner> runner_;
  fs::path shots_;
};

TEST_F(UiScreenshotTest, MenuPanelsPopupPauseGameOverAndAdventureAreDrawnAsPictures) {
  // A fresh save but for one beaten boss, so the bosses panel shows both kinds of card.
  Controller::Init();
  Controller::UnlockSharkBoss();
  ASSERT_TRUE(engine().LoadSceneNow("MenuScene"));
  Play(1.0);
  Shot("menu");
  struct PanelCase {
    const char* button;
    const char* panel;
    const char* back;
  };
  const PanelCase panels[] = {
      {"KillsButton", "kills", "UI/KillsMenu/BackButton"},
      {"UpgradesButton", "upgrades", nullptr},
      {"BattlesButton", "battles", "UI/BattlesMenu/BackButton"},
      {"FamilyButton", "family", "UI/FamilyMenu/BackButton"},
      {"BossButton", "bosses", "UI/BossMenu/BackButton"},
      {"HowToPlayButton", "how-to-play", "UI/HowToPlayMenu/BackButton"},
      {"MoreGamesButton", "more-games", "UI/MoreGamesPage/CloseButton"},
      {"SettingsButton", "settings", "UI/SettingsMenu/BackButton"},
      {"AdventuresButton", "adventures", "UI/AdventuresMenu/BackButton"},
  };
  for (const PanelCase& entry : panels) {
    SCOPED_TRACE(entry.panel);
    ASSERT_TRUE(Tap(std::string("UI/MainMenu/") + entry.button));
    const engine::Texture2D frame = Shot(std::string("menu-") + entry.panel);
    if (std::string(entry.panel) == "upgrades") {
      // Not enough meat on a fresh save: the popup explains, and its OK closes it.
      ASSERT_TRUE(Tap("UI/UpgradesMenu/StrengthUpgradeButton"));
      Shot("menu-popup");
      ASSERT_TRUE(Tap("UI/UpgradesPopup/PopupButton"));
      ASSERT_TRUE(Tap("UI/UpgradesMenu/BackButton"));
      continue;
    }
    if (std::string(entry.panel) == "adventures") {
      // A fresh save: adventure 1 open with three empty stars, adventure 2 behind its lock.
      for (int star = 0; star < 3; ++star) {
        engine::GameObject* first = engine::GameObject::Find(
            "UI/AdventuresMenu/LevelButtons/"
            "LevelButton_1");
        ASSERT_NE(first, nullptr);
        const auto* sprite =
            first->transform()->GetChild(2 + star)->gameObject()->GetComponent<engine::Sprite>();
        ASSERT_NE(sprite, nullptr);
        EXPECT_EQ(sprite->spriteName, "Star_Background");
        const engine::Vector2 at = sprite->screenRect().center();
        EXPECT_FALSE(IsGold(
            frame.GetPixel(static_cast<int>(at.x), frame.height() - 1 - static_cast<int>(at.y))));
      }
      EXPECT_TRUE(IsGold(PixelAt(frame, "UI/AdventuresMenu/LevelButtons/LevelButton_2/Lock")));
      continue;
    }
    if (std::string(entry.panel) == "settings") {
      // Full volumes on a fresh engine: every level bar lit, drawn over the main panel.
      EXPECT_TRUE(IsGold(PixelAt(frame, "UI/SettingsMenu/MusicBars/Bar_10")));
      EXPECT_TRUE(IsGold(PixelAt(frame, "UI/SettingsMenu/EffectsBars/Bar_1")));
    }
    if (std::string(entry.panel) == "more-games") {
      // The cached icon's own colours, not a white square.
      ASSERT_FALSE(MoreGamesDownloader::Data().empty());
      engine::GameObject* cells = engine::GameObject::Find("UI/MoreGamesPage/Buttons");
      ASSERT_NE(cells, nullptr);
      ASSERT_GT(cells->transform()->childCount(), 0);
      const auto* icon =
          cells->transform()->GetChild(0)->gameObject()->GetComponent<engine::Sprite>();
      ASSERT_NE(icon, nullptr);
      ASSERT_NE(icon->texture, nullptr);
      const engine::Color32 expected =
          icon->texture->GetPixel(icon->texture->width() / 2, icon->texture->height() / 2);
      const engine::Vector2 at = icon->screenRect().center();
      const engine::Color32 drawn =
          frame.GetPixel(static_cast<int>(at.x), frame.height() - 1 - static_cast<int>(at.y));
      EXPECT_NEAR(drawn.r, expected.r, 24);
      EXPECT_NEAR(drawn.g, expected.g, 24);
      EXPECT_NEAR(drawn.b, expected.b, 24);
      EXPECT_FALSE(drawn.r > 240 && drawn.g > 240 && drawn.b > 240);
    }
    ASSERT_TRUE(Tap(entry.back));
  }

  // A wild run from the menu, paused, resumed and lost.
  ASSERT_TRUE(Tap("UI/MainMenu/WildPlayButton"));
  Play(4.0);
  ASSERT_EQ(engine::SceneManager::GetActiveSceneName(), "GamePlayScene");
  Shot("run");
  ASSERT_TRUE(Tap("UI/PauseButton"));
  Shot("pause");
  ASSERT_TRUE(Tap("UI/PausePanel/ResumeButton"));
  ASSERT_NE(GameController::SharedController(), nullptr);
  GameController::SharedController()->ApplyPlayerDamage(100000);
  Play(1.0);
  const engine::Texture2D gameOver = Shot("game-over");
  // The game-over picture: its sea along the bottom, not a blank box.
  engine::GameObject* sprite = engine::GameObject::Find("UI/GameOverPanel/GameOverSprite");
  ASSERT_NE(sprite, nullptr);
  const engine::UIRect rect = sprite->GetComponent<engine::Widget>()->screenRect();
  const engine::Color32 sea =
      gameOver.GetPixel(static_cast<int>(rect.center().x),
                        gameOver.height() - 1 - static_cast<int>(rect.y + rect.height * 0.12f));
  EXPECT_GT(sea.b, sea.r + 60);

  // Home, then adventure 1's start face.
  ASSERT_TRUE(Tap("UI/GameOverPanel/HomeButton"));
  Play(1.0);
  ASSERT_TRUE(Tap("UI/MainMenu/AdventuresButton"));
  ASSERT_TRUE(Tap("UI/AdventuresMenu/LevelButtons/LevelButton_1"));
  Play(2.0);
  ASSERT_EQ(engine::SceneManager::GetActiveSceneName(), "GamePlayScene");
  Shot("adventure-start");
  // Played and lost: the failed face, its three stars empty.
  ASSERT_TRUE(Tap("UI/AdventuresPanel/PlayButton"));
  GameController::SharedController()->ApplyPlayerDamage(100000);
  Play(1.0);
  const engine::Texture2D failed = Shot("adventure-failed");
  for (const char* star : {"Star1", "Star2", "Star3"}) {
    SCOPED_TRACE(star);
    const std::string path = std::string("UI/AdventuresPanel/") + star;
    engine::GameObject* object = engine::GameObject::Find(path);
    ASSERT_NE(object, nullptr);
    EXPECT_EQ(object->GetComponent<engine::Sprite>()->spriteName, "Star_Background");
    EXPECT_FALSE(IsGold(PixelAt(failed, path)));
  }
}

// A bite and a kill seen from beside the orca, where the chase camera never looks: the orca's jaw
// open over a shark whose bar shows its wound, then the shark rolled over dead. The gameplay
// camera is switched off and the main camera placed by hand; the rest is the game as it plays.
TEST_F(UiScreenshotTest, BiteWithTheJawOpenAndAKillSeenFromBeside) {
  GameController* run = StartWildRun(4.0);
  ASSERT_NE(run, nullptr);
  engine::Transform* orca = run->player->transform();
  const engine::Vector3 ahead = orca->position() + orca->forward() * 5.0f;
  // Brought in front of the orca at the height it settled at.
  Enemy* shark = LandCreature(Constants::EnemyType::kEnemyShark, "ShotShark",
                              ahead + orca->forward() * 45.0f, orca->position().y + 4.0f);
  Play(2.0);
  shark->transform()->SetPosition(
      engine::Vector3(ahead.x, shark->transform()->position().y, ahead.z));

  engine::Camera* camera = engine::Camera::main();
  ASSERT_NE(camera, nullptr);
  camera->GetComponent<BrineCamera>()->SetEnabled(false);
  const engine::Vector3 side = orca->position() + orca->right() * 11.0f + orca->forward() * 3.0f +
                               engine::Vector3(0.0f, 3.0f, 0.0f);
  camera->transform()->SetPosition(side);
  camera->transform()->LookAt(orca->position() + orca->forward() * 2.5f);
  Play(0.3);

  // Space, through the window's own key events, as a player would press it.
  ASSERT_TRUE(engine::SdlEventPusher::PushKey(engine::KeyCode::Space, true));
  Play(0.05);
  engine::SdlEventPusher::PushKey(engine::KeyCode::Space, false);
  Play(0.2);
  Shot("bite");
  EXPECT_EQ(run->player->State(), Constants::PlayerState::kPlayerAttacking);
  EXPECT_NE(shark->State(), Constants::EnemyState::kEnemyDead);
  engine::HealthBar* bar = shark->GetComponentInChildren<engine::HealthBar>(true);
  ASSERT_NE(bar, nullptr);
  EXPECT_TRUE(bar->isShown());
  EXPECT_LT(bar->fraction(), 1.0f);

  shark->ApplyDamage(100000);
  Play(0.6);
  Shot("kill");
  EXPECT_EQ(shark->State(), Constants::EnemyState::kEnemyDead);
}

// The run's screen on a portrait phone, a small window and a 4K screen: the HUD hangs from the
// window's edges (the anchored layout's numbers are checked by GameplayHudLayoutTest; these
// pictures are for the eye), and each frame is the window's size.
TEST_F(UiScreenshotTest, TheRunsHudOnPortraitSmallAnd4kWindows) {
  struct WindowCase {
    const char* name;
    int width;
    int height;
  };
  const WindowCase windows[] = {
      {"hud-portrait", 720, 1280}, {"hud-small", 640, 360}, {"hud-4k", 3840, 2160}};
  for (const WindowCase& entry : windows) {
    SCOPED_TRACE(entry.name);
    OpenWindow(entry.width, entry.height);
    Controller::Init();
    LoadGameplay(Constants::GameType::kGameTypeNormal);
    // Tenth-of-a-second frames: the run starts without drawing hundreds of 4K frames.
    for (int i = 0; i < 30; ++i) runner_->RunOneFrame(0.1);
    ASSERT_NE(GameController::SharedController(), nullptr);
    ASSERT_EQ(GameController::SharedController()->state, Constants::GameState::kGameStateStarted);
    const engine::Texture2D frame = Shot(entry.name);
    EXPECT_EQ(frame.width(), entry.width);
    EXPECT_EQ(frame.height(), entry.height);
    // The pause button sits in the window's top right corner, drawn as its dark round face.
    const engine::UIRect pause =
        engine::GameObject::Find("UI/PauseButton")->GetComponent<engine::Widget>()->screenRect();
    EXPECT_GT(pause.max().x, static_cast<float>(entry.width) * 0.85f);
    EXPECT_GT(pause.max().y, static_cast<float>(entry.height) * 0.85f);
  }
}

// An adventure won (its goals cut down to one kill for the picture): the completed face with its
// stars and the run's summary beside them.
TEST_F(UiScreenshotTest, AnAdventureWonEndsOnItsFaceWithTheRunsSummary) {
  Controller::Init();
  LoadGameplay(Constants::GameType::kGameTypeAdventures, engine::RuntimePlatform::kDesktop, 1);
  Play(2.0);
  ASSERT_TRUE(Tap("UI/AdventuresPanel/PlayButton"));
  GameController* run = GameController::SharedController();
  ASSERT_NE(run, nullptr);
  // Down to its last goal, one turtle, which a turtle placed ahead then gives.
  const Constants::EnemyType kind = Constants::EnemyType::kEnemyTurtle;
  run->adventuresEnemyTypes = {kind};
  run->adventuresCompleteValues = {1};
  run->adventuresExtra = Constants::ExtraType::kExtraCount;
  engine::Transform* orca = run->player->transform();
  const engine::Vector3 ahead = orca->position() + orca->forward() * 6.0f;
  Enemy* prey = LandCreature(kind, "ShotPrey", ahead, ahead.y);
  Play(0.2);
  prey->ApplyDamage(100000);
  Play(1.5);
  ASSERT_EQ(run->state, Constants::GameState::kGameStateEnded);
  Shot("adventure-complete");
  engine::GameObject* card = engine::GameObject::Find("UI/AdventuresPanel/RunCard");
  ASSERT_NE(card, nullptr);
  EXPECT_TRUE(card->activeInHierarchy());
  engine::GameObject* meat = engine::GameObject::Find("UI/AdventuresPanel/RunCard/RunMeatLabel");
  ASSERT_NE(meat, nullptr);
  EXPECT_NE(meat->GetComponent<engine::Label>()->text, "Meat this run: 0");
}

// The world as a player first meets it: the animated sea and the orca from behind in the chase
// view, creatures seen from their side, and the top view with a ring over every creature.
TEST_F(UiScreenshotTest, TheSeaTheOrcaFromBehindCreaturesFromTheSideAndTheTopViewWithMarkers) {
  // The camera's starting glide ends in the back view.
  GameController* run = StartWildRun(7.0);
  ASSERT_NE(run, nullptr);
  engine::Camera* camera = engine::Camera::main();
  ASSERT_NE(camera, nullptr);
  auto* chase = camera->GetComponent<BrineCamera>();
  ASSERT_EQ(chase->state, Constants::CameraState::kCameraBack);
  const engine::Texture2D behind = Shot("world-behind");
  // Open sea below the orca on both sides: water blue, and not one flat colour.
  const engine::Color32 left = behind.GetPixel(behind.width() / 5, behind.height() / 3);
  const engine::Color32 right = behind.GetPixel(behind.width() * 4 / 5, behind.height() / 3);
  EXPECT_GT(left.b, left.r + 60);
  EXPECT_GT(right.b, right.r + 60);

  // Creatures brought in beside the orca once they have settled far away.
  engine::Transform* orca = run->player->transform();
  const engine::Vector3 forward = orca->forward();
  const engine::Vector3 side = orca->right();
  struct Placed {
    Constants::EnemyType type;
    engine::Vector3 offset;
  };
  const Placed placed[] = {
      {Constants::EnemyType::kEnemyShark, forward * 7.0f - side * 1.0f},
      {Constants::EnemyType::kEnemyDolphin, forward * 1.0f - side * 2.5f},
      {Constants::EnemyType::kEnemyClownFish, forward * 4.0f + side * 1.5f},
  };
  std::vector<Enemy*> creatures;
  for (const Placed& entry : placed) {
    creatures.push_back(LandCreature(entry.type, "Shot" + std::to_string(creatures.size()),
                                     orca->position() + entry.offset * 12.0f + forward * 40.0f,
                                     orca->position().y + 4.0f));
  }
  Play(2.0);
  for (size_t i = 0; i < creatures.size(); ++i) {
    const engine::Vector3 at = orca->position() + placed[i].offset;
    creatures[i]->transform()->SetPosition(
        engine::Vector3(at.x, creatures[i]->transform()->position().y, at.z));
    creatures[i]->transform()->SetRotation(engine::Quaternion::LookRotation(forward));
  }
  chase->SetEnabled(false);
  const engine::Vector3 chaseLocal = camera->transform()->localPosition();
  const engine::Quaternion chaseTurn = camera->transform()->localRotation();
  camera->transform()->SetPosition(orca->position() + side * 12.0f + forward * 4.0f +
                                   engine::Vector3(0.0f, 2.5f, 0.0f));
  camera->transform()->LookAt(orca->position() + forward * 3.5f);
  runner_->RunOneFrame(1.0 / 60.0);
  Shot("creatures-side");
  auto& renderer = engine().GetSystem<engine::GlRenderer>();
  // The chase and side views are level enough that no marker is drawn.
  EXPECT_EQ(renderer.drawnMarkerCount(), 0);

  // The camera component back in charge, switched to the top view as C does.
  camera->transform()->SetLocalPosition(chaseLocal);
  camera->transform()->SetLocalRotation(chaseTurn);
  chase->SetEnabled(true);
  chase->SwitchCamera();
  Play(3.0);
  ASSERT_EQ(chase->state, Constants::CameraState::kCameraTop);
  Shot("top-view");
  EXPECT_GE(renderer.drawnMarkerCount(), static_cast<int>(creatures.size()));
}

}  // namespace
}  // namespace brine
