#pragma once
// Builds "MenuScene" on the 1280 × 720 design resolution: the 3D backdrop with its two
// arrangements (LiveSceneHandler), the menu object (Menu, MenuClickHandler, the upgrade sound)
// and the panels the menu slides: main, kills, upgrades (bars "Bar_1".."Bar_10" per stat, the
// price label inside each upgrade button), adventures (twelve "LevelButton_n"), battles (one
// button per creature type), family, how to play, bosses, loading, and the popup. Panels start
// parked: the main one in view, the others at the menu's XNegValue or XPosValue. The hidden
// cross-promotion page (MoreGamesPanel) opens over the main panel from "More games"; building
// the scene starts the process-wide MoreGamesDownloader if none runs yet. "Settings" opens the
// hidden volume page (SettingsScreen) the same way; it stores through the store given to Build.
// The menu tune loops on the music bus from the first frame (a source on the backdrop's camera),
// and every button clicks.
// Build() must run inside a scene builder; the pointers stay valid while the scene is loaded.
#include <string>
#include <vector>

#include "scenes/MenuBackdrop.h"
#include "scenes/MoreGamesPanel.h"
#include "scenes/SettingsScreen.h"

namespace engine {
class AudioSource;
class Button;
class GameObject;
class Label;
}  // namespace engine

namespace brine {

class LiveSceneHandler;
class Menu;
class MenuClickHandler;
class Popup;

class MenuSceneBuilder {
 public:
  static constexpr const char* kSceneName = "MenuScene";
  static constexpr int kBarsPerStat = 10;
  static constexpr int kAdventureButtons = 12;
  static constexpr int kFamilyMembers = 4;

  MenuBackdrop backdrop;
  engine::GameObject* root = nullptr;
  Menu* menu = nullptr;
  MenuClickHandler* clickHandler = nullptr;
  LiveSceneHandler* liveScene = nullptr;
  Popup* popup = nullptr;
  MoreGamesPanel moreGames;
  SettingsScreen settings;
  engine::AudioSource* music = nullptr;
  // Every button of the menu, by object name (names repeat, e.g. "BackButton").
  std::vector<engine::Button*> buttons;

  static MenuSceneBuilder Build(SettingsPanel::VolumeStore storeVolumes = {});
  // The first button with this object name whose panel (root child) is panelName.
  engine::Button* FindButton(const std::string& panelName, const std::string& buttonName) const;

 private:
  engine::Button* AddButton(const std::string& name, engine::GameObject* parent, float x, float y,
                            const std::string& caption, const char* operation,
                            const std::string& icon = "");
  engine::GameObject* AddScreen(const std::string& name, float x, const std::string& title,
                                const char* backOperation);
  void BuildMainPanel();
  void BuildKillsPanel();
  void BuildUpgradesPanel();
  void BuildStatRow(engine::GameObject* panel, const std::string& stat, float y,
                    const char* operation);
  void BuildAdventuresPanel();
  void BuildBattlesPanel();
  void BuildFamilyPanel();
  void BuildHowToPlayPanel();
  void BuildBossPanel();
  void BuildLoadingPanel();
  void BuildPopup();
};

}  // namespace brine
