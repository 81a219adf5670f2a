/*
 * Assembles the whole menu scene: the 3D backdrop, the object with Menu and its click handler, the
 * music, and one UI panel per screen. Build fills a MenuSceneBuilder step by step, and the panel
 * builders read the menu, clickHandler, backdrop, moreGames and settings it has already set, so
 * these must come first. In return they store their transforms and labels in Menu's fields.
 * Buttons act either through an operation name on the click handler or through a lambda, and they
 * are gathered in one list that FindButton searches.
 */
#include "scenes/MenuSceneBuilder.h"

#include <cstdint>
#include <string>
#include <utility>

#include "crosspromo/MoreGamesDownloader.h"
#include "gamedata/Constants.h"
#include "gameplay/GameController.h"
#include "menus/BossScript.h"
#include "menus/FamilyPanel.h"
#include "menus/LevelButton.h"
#include "menus/LiveSceneHandler.h"
#include "menus/Menu.h"
#include "menus/MenuClickHandler.h"
#include "menus/MirrorLabel.h"
#include "menus/Popup.h"
#include "platform/animation/Animation.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/ClipSynth.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/Panel.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/UIRoot.h"
#include "scenes/BossCards.h"
#include "scenes/GameSprites.h"
#include "scenes/MenuUiKit.h"
#include "scenes/SceneSounds.h"

namespace brine {

namespace {

using engine::GameObject;
using engine::Vector2;
using EnemyType = Constants::EnemyType;

// The size AddButton gives its buttons. Rows on the main page step by 80, which leaves 16 between
// buttons 64 high; a taller button needs wider steps there.
constexpr Vector2 kButtonSize{240.0f, 64.0f};
constexpr engine::Color kBarColor{0.9f, 0.75f, 0.2f, 1.0f};
// The atlas picture of each creature kind, by type value (1 to 9).
constexpr const char* kPictures[] = {"ClownFish", "PufferFish", "SeaHorse", "Octopus", "Stingray",
                                     "SeaGull",   "Shark",      "Turtle",   "Dolphin"};

}  // namespace

// Makes a captioned button and records it in buttons, where FindButton looks. A null operation
// binds nothing, so the caller must chain its own AddOnClick on the returned button or a click
// does nothing. With an operation given, clickHandler has to be set already.
engine::Button* MenuSceneBuilder::AddButton(const std::string& name, GameObject* parent, float x,
                                            float y, const std::string& caption,
                                            const char* operation, const std::string& icon) {
  engine::Button* button =
      MenuUiKit::CaptionedButton(name, parent, {x, y}, kButtonSize, caption, icon);
  if (operation != nullptr) button->AddOnClick(clickHandler, operation);
  buttons.push_back(button);
  return button;
}

// Creates one screen at the given x: the main page starts at 0, the others at the menu's XNegValue
// or XPosValue. A null backOperation leaves out the corner button, as on the main and loading
// screens. The back buttons share the name BackButton, so they are told apart by panel.
GameObject* MenuSceneBuilder::AddScreen(const std::string& name, float x, const std::string& title,
                                        const char* backOperation) {
  GameObject* panel = MenuUiKit::Screen(name, root, x, title);
  if (backOperation != nullptr) {
    engine::Button* back = MenuUiKit::CornerButton("BackButton", panel, "Back", "Back");
    back->AddOnClick(clickHandler, backOperation);
    buttons.push_back(back);
  }
  return panel;
}

// Needs moreGames and settings built beforehand, because their values are captured by the buttons
// below. It also creates the label for the available meat, which the upgrades page mirrors, so it
// has to run before BuildUpgradesPanel.
void MenuSceneBuilder::BuildMainPanel() {
  GameObject* panel = AddScreen("MainMenu", 0.0f, "BRINE", nullptr);
  menu->mainMenuTransform = panel->transform();
  AddButton("WildPlayButton", panel, 0.0f, 150.0f, "Wild play", MenuClickHandler::kWildPlayClicked,
            "Play");
  // The lambdas capture this pointer rather than the builder itself: the builder is a local value
  // that Build returns, while the buttons live on in the scene and may be clicked long after.
  Menu* target = menu;
  AddButton("BattlesButton", panel, 0.0f, 70.0f, "Battles", nullptr, "Battle")
      ->AddOnClick([target] { target->ShowBattlesMenu(); });
  AddButton("AdventuresButton", panel, 0.0f, -10.0f, "Adventures", nullptr, "Adventure")
      ->AddOnClick([target] { target->ShowAdventuresMenu(); });
  AddButton("UpgradesButton", panel, -400.0f, 70.0f, "Upgrades", MenuClickHandler::kUpgradesClicked,
            "Shop");
  AddButton("KillsButton", panel, -400.0f, -10.0f, "Kills", MenuClickHandler::kKillsClicked,
            "Kills");
  AddButton("FamilyButton", panel, 400.0f, 70.0f, "Family", MenuClickHandler::kFamilyClicked,
            "Family");
  AddButton("BossButton", panel, 400.0f, -10.0f, "Bosses", MenuClickHandler::kBossPressed, "Boss");
  AddButton("HowToPlayButton", panel, 400.0f, -90.0f, "How to play",
            MenuClickHandler::kHowToPlayClicked, "Question");
  // Captured by value for the same reason: the lambda keeps its own copy of the panel's pointers
  // and does not reach back into the builder.
  const MoreGamesPanel page = moreGames;
  // This button carries two actions, the named operation on the click handler and the showing of
  // the page.
  AddButton("MoreGamesButton", panel, -400.0f, -90.0f, "More games",
            MenuClickHandler::kMoreGamesClocked, "Games")
      ->AddOnClick([page] { page.Show(); });
  AddButton("VideoButton", panel, 0.0f, -170.0f, "Free meat", MenuClickHandler::kShowRewardedVideo,
            "Video");
  SettingsPanel* volumes = settings.panel;
  AddButton("SettingsButton", panel, 400.0f, -170.0f, "Settings", nullptr, "SoundOn")
      ->AddOnClick([volumes] { volumes->Show(); });
  // The balance line along the bottom edge of the window; the video's part reads as the reward it
  // is, its meat in the meat colour.
  std::vector<engine::Widget*> balance;
  // The widgets of this line are made without a position, as the loop at the end pins them by
  // their index in balance.
  balance.push_back(
      MenuUiKit::Picture("MeatIcon", panel, {}, {48.0f, 48.0f}, "Meat", engine::Color::white));
  balance.push_back(MenuUiKit::Text("MeatCaption", panel, {}, {120.0f, 40.0f}, "Meat", 28.0f));
  menu->availableCurrencyLabel =
      MenuUiKit::Text("AvailableMeat", panel, {}, {110.0f, 40.0f}, "0", 32.0f);
  balance.push_back(menu->availableCurrencyLabel);
  balance.push_back(MenuUiKit::Text("TotalCaption", panel, {}, {150.0f, 40.0f}, "Earned", 28.0f));
  menu->totalCurrencyLabel = MenuUiKit::Text("TotalMeat", panel, {}, {110.0f, 40.0f}, "0", 32.0f);
  balance.push_back(menu->totalCurrencyLabel);
  balance.push_back(
      MenuUiKit::Picture("VideoIcon", panel, {}, {60.0f, 40.0f}, "Video", engine::Color::white));
  balance.push_back(
      MenuUiKit::Text("VideoCaption", panel, {}, {230.0f, 40.0f}, "A video gives", 28.0f));
  balance.push_back(
      MenuUiKit::Picture("VideoMeatIcon", panel, {}, {40.0f, 40.0f}, "Meat", engine::Color::white));
  menu->rewardVideoLabel = MenuUiKit::Text("RewardVideo", panel, {}, {110.0f, 40.0f}, "0", 32.0f);
  menu->rewardVideoLabel->color = MenuUiKit::kMeatOrange;
  balance.push_back(menu->rewardVideoLabel);
  // One x for each widget, in the order they were pushed: nine pushes, nine columns. The loop runs
  // to balance.size(), so a new widget needs a column at the matching place or the read goes past
  // the array.
  const float columns[] = {-580.0f, -490.0f, -395.0f, -250.0f, -150.0f,
                           20.0f,   175.0f,  320.0f,  400.0f};
  for (size_t i = 0; i < balance.size(); ++i) {
    // Pinned to the bottom edge rather than placed from the centre, so the line stays 80 above
    // that edge when the window's shape changes.
    MenuUiKit::Pin(balance[i], engine::UIAnchor::kBottom, {columns[i], 80.0f});
  }
}

// Lays the nine counters out in a grid of three by three, after sorting captions and pictures from
// creature type order into counter order.
void MenuSceneBuilder::BuildKillsPanel() {
  GameObject* panel =
      AddScreen("KillsMenu", menu->XNegValue, "Kills", MenuClickHandler::kKillsBackClicked);
  menu->killsMenuTransform = panel->transform();
  MenuUiKit::Text("TotalCaption", panel, {-100.0f, 210.0f}, {300.0f, 50.0f}, "Total", 36.0f);
  menu->totalKillsLabel =
      MenuUiKit::Text("TotalKills", panel, {120.0f, 210.0f}, {160.0f, 50.0f}, "0", 40.0f);
  // Kills are stored by counter number, which is not the creature type: each caption goes to the
  // slot of its kind's counter, so the first label counts stingrays and the last clown fish.
  const char* kinds[] = {"Clown fish", "Puffer fish", "Sea horse", "Octopus", "Stingray",
                         "Sea gull",   "Shark",       "Turtle",    "Dolphin"};
  const char* captions[9] = {};
  const char* pictures[9] = {};
  for (int type = 1; type <= 9; ++type) {
    const int32_t counter = GameController::GetEnemyTypeNumber(static_cast<EnemyType>(type));
    // Stingray is type 5 and has counter 1, so kinds[4] goes to captions[0]; clown fish, type 1
    // with counter 9, goes from kinds[0] to captions[8]. The nine types must map one to one onto 1
    // to 9, otherwise a slot stays null or a write falls outside the arrays.
    captions[counter - 1] = kinds[type - 1];
    pictures[counter - 1] = kPictures[type - 1];
  }
  for (int i = 0; i < 9; ++i) {
    // Column is i % 3 and row is i / 3: i = 5 is column 2 of row 1, so x = 2 * 380 - 380 = 380 and
    // y = 100 - 110 = -10.
    const float x = static_cast<float>(i % 3) * 380.0f - 380.0f;
    const float y = 100.0f - static_cast<float>(i / 3) * 110.0f;
    MenuUiKit::Picture("KindPicture", panel, {x - 200.0f, y}, {80.0f, 40.0f}, pictures[i],
                       engine::Color::white);
    MenuUiKit::Text("KindCaption", panel, {x - 60.0f, y}, {220.0f, 40.0f}, captions[i], 28.0f);
    // Entry i belongs to counter i + 1, the same order as the captions, so the labels must be
    // pushed in loop order.
    menu->killCounterLabels.push_back(MenuUiKit::Text("KillCounter" + std::to_string(i + 1), panel,
                                                      {x + 110.0f, y}, {100.0f, 40.0f}, "0",
                                                      32.0f));
  }
}

// The stat string does three jobs: it is the caption shown, the prefix of the object names, such
// as StrengthBars and StrengthUpgradeButton, and the key that picks Menu's fields at the end.
// Rewording a caption therefore means separating these uses first.
void MenuSceneBuilder::BuildStatRow(GameObject* panel, const std::string& stat, float y,
                                    const char* operation) {
  MenuUiKit::Text(stat + "Caption", panel, {-440.0f, y}, {220.0f, 50.0f}, stat, 34.0f);
  // Dim slots under the bars show how many levels are still to buy.
  GameObject* slots = SceneObjects::Child(stat + "Slots", panel, engine::Vector3(-80.0f, y, 0.0f));
  // Bars step by 40 from -180 for i = 1; i = 10 would be at 180, so a row of ten is centred on its
  // group.
  for (int i = 1; i <= kBarsPerStat; ++i) {
    MenuUiKit::Picture("Slot_" + std::to_string(i), slots,
                       {static_cast<float>(i) * 40.0f - 220.0f, 0.0f}, {32.0f, 44.0f}, "Bar",
                       engine::Color(0.0f, 0.1f, 0.16f, 0.6f));
  }
  // Same place and same steps as the slots, but created later, so the bars draw over them and
  // hiding a bar uncovers the dim slot beneath.
  GameObject* bars = SceneObjects::Child(stat + "Bars", panel, engine::Vector3(-80.0f, y, 0.0f));
  for (int i = 1; i <= kBarsPerStat; ++i) {
    MenuUiKit::Picture("Bar_" + std::to_string(i), bars,
                       {static_cast<float>(i) * 40.0f - 220.0f, 0.0f}, {32.0f, 44.0f}, "Bar",
                       kBarColor);
  }
  // The price sits inside the button, so hiding the button at the top level hides both.
  engine::Button* control =
      AddButton(stat + "UpgradeButton", panel, 380.0f, y, "", operation, "Meat");
  engine::Label* price =
      MenuUiKit::Text("Price", control->gameObject(), {20.0f, 0.0f}, {180.0f, 50.0f}, "0", 30.0f);
  // Menu receives the bars and the price but not the slots, which stay as a fixed background. Any
  // name other than Strength or Speed ends up in the stamina fields, so a fourth stat needs a
  // branch of its own.
  if (stat == "Strength") {
    menu->strengthBarGroup = bars->transform();
    menu->strengthUpgradePriceLabel = price;
  } else if (stat == "Speed") {
    menu->speedBarGroup = bars->transform();
    menu->speedUpgradePriceLabel = price;
  } else {
    menu->staminaBarGroup = bars->transform();
    menu->staminaUpgradePriceLabel = price;
  }
}

void MenuSceneBuilder::BuildUpgradesPanel() {
  GameObject* panel = AddScreen("UpgradesMenu", menu->XNegValue, "Upgrades",
                                MenuClickHandler::kUpgradesBackClicked);
  menu->upgradesMenuTransform = panel->transform();
  BuildStatRow(panel, "Strength", 150.0f, MenuClickHandler::kStrengthUpgradeClicked);
  BuildStatRow(panel, "Speed", 30.0f, MenuClickHandler::kSpeedUpgradeClicked);
  BuildStatRow(panel, "Stamina", -90.0f, MenuClickHandler::kStaminaUpgradeClicked);
  // Shares its name and its operation with the button on the main page; FindButton tells the two
  // apart by the name of the panel.
  AddButton("VideoButton", panel, 0.0f, -230.0f, "Free meat", MenuClickHandler::kShowRewardedVideo,
            "Video");
  // What there is to spend, in the top right corner across from the way back: the main page's
  // balance shown again.
  engine::Sprite* icon =
      MenuUiKit::Picture("MeatIcon", panel, {}, {48.0f, 48.0f}, "Meat", engine::Color::white);
  MenuUiKit::Pin(icon, engine::UIAnchor::kTopRight, {-200.0f, -60.0f});
  engine::Label* balance = MenuUiKit::Text("Balance", panel, {}, {140.0f, 50.0f}, "0", 36.0f);
  MenuUiKit::Pin(balance, engine::UIAnchor::kTopRight, {-100.0f, -60.0f});
  balance->alignment = engine::TextAlignment::kLeft;
  balance->color = MenuUiKit::kMeatOrange;
  // The source is the main page's label, so BuildMainPanel has to run first; before that the
  // pointer would not yet refer to that label.
  balance->gameObject()->AddComponent<MirrorLabel>()->source = menu->availableCurrencyLabel;
}

// Builds the level buttons under a grid object of their own, so that Menu's levelButtons transform
// has nothing but these buttons as children.
void MenuSceneBuilder::BuildAdventuresPanel() {
  GameObject* panel = AddScreen("AdventuresMenu", menu->XPosValue, "Adventures",
                                MenuClickHandler::kAdventuresBackClicked);
  menu->adventuresMenuTransform = panel->transform();
  GameObject* grid = SceneObjects::Child("LevelButtons", panel);
  menu->levelButtons = grid->transform();
  for (int n = 1; n <= kAdventureButtons; ++n) {
    // Six columns, 180 apart: n = 1 gives x = -450 and n = 6 gives 450, then n = 7 starts again at
    // -450 in the lower row. There are two rows, so n = 13 would land on top of n = 7; going past
    // twelve needs a new rule for y.
    const float x = static_cast<float>((n - 1) % 6) * 180.0f - 450.0f;
    const float y = (n <= 6) ? 120.0f : -100.0f;
    // AddButton is bypassed because it fixes the size at kButtonSize, so the binding and the entry
    // in buttons are done by hand below.
    engine::Button* button = MenuUiKit::CaptionedButton("LevelButton_" + std::to_string(n), grid,
                                                        {x, y}, {150.0f, 150.0f}, "");
    // The buttons share one operation and n is not passed along with it; in this function the
    // number is recorded in the object's name, so keep the LevelButton_ numbering in step with the
    // levels.
    button->AddOnClick(clickHandler, MenuClickHandler::kLevelButtonClicked);
    buttons.push_back(button);
    GameObject* face = button->gameObject();
    auto* level = face->AddComponent<LevelButton>();
    level->numberLabel = MenuUiKit::Text("Number", face, {0.0f, 30.0f}, {120.0f, 60.0f}, "", 48.0f);
    for (int s = 0; s < 3; ++s) {
      // The stars sit at -42, 0 and 42; being 38 wide, they leave gaps of 4.
      engine::Sprite* star =
          MenuUiKit::Picture("Star", face, {static_cast<float>(s - 1) * 42.0f, -45.0f},
                             {38.0f, 38.0f}, "Star", engine::Color::white);
      level->starSprites.push_back(star);
    }
    // Where the stars would be, under the number.
    level->lockSprite = MenuUiKit::Picture("Lock", face, {0.0f, -30.0f}, {64.0f, 64.0f}, "Lock",
                                           engine::Color::white);
  }
}

// One button per creature type, in plain type order, unlike the kills page, which goes by counter
// number. Captions and pictures are both read at type - 1.
void MenuSceneBuilder::BuildBattlesPanel() {
  GameObject* panel =
      AddScreen("BattlesMenu", menu->XPosValue, "Battles", MenuClickHandler::kBattlesBackClicked);
  menu->battlesMenuTransform = panel->transform();
  const char* kinds[] = {"Clown fish", "Puffer fish", "Sea horse", "Octopus", "Stingray",
                         "Sea gull",   "Shark",       "Turtle",    "Dolphin"};
  Menu* target = menu;
  for (int type = 1; type <= 9; ++type) {
    // Type 5 has index 4, which is column 1 of row 1: x = 320 - 320 = 0 and y = 140 - 110 = 30.
    const float x = static_cast<float>((type - 1) % 3) * 320.0f - 320.0f;
    const float y = 140.0f - static_cast<float>((type - 1) / 3) * 110.0f;
    // Declared inside the loop and captured by value, so each button starts the battle of its own
    // kind rather than that of the last one.
    const auto kind = static_cast<EnemyType>(type);
    AddButton("BattleButton_" + std::to_string(type), panel, x, y, kinds[type - 1], nullptr,
              kPictures[type - 1])
        ->AddOnClick([target, kind] { target->StartBattle(kind); });
  }
}

// Places an outline and a member picture at the same spot for each family member. The picture is
// created second and so covers its outline once it is switched on.
void MenuSceneBuilder::BuildFamilyPanel() {
  GameObject* panel =
      AddScreen("FamilyMenu", menu->XPosValue, "Family", MenuClickHandler::kFamilyBackClicked);
  menu->familyMenuTransform = panel->transform();
  auto* family = panel->AddComponent<FamilyPanel>();
  for (int i = 1; i <= kFamilyMembers; ++i) {
    // Steps of 260 starting from -390 for i = 1; i = 4 gives 390, so a row of four is centred.
    const engine::Vector2 place{static_cast<float>(i) * 260.0f - 650.0f, 40.0f};
    // A dark outline waits where each member shows once found.
    MenuUiKit::Picture("FamilySlot_" + std::to_string(i), panel, place, {220.0f, 110.0f}, "Orca",
                       engine::Color(0.0f, 0.08f, 0.14f, 0.55f));
    engine::Sprite* member = MenuUiKit::Picture("FamilyMember_" + std::to_string(i), panel, place,
                                                {220.0f, 110.0f}, "Orca", engine::Color::white);
    // A child of the member's picture, so the name is hidden and shown together with it.
    MenuUiKit::Text("Name", member->gameObject(), {0.0f, -85.0f}, {240.0f, 50.0f},
                    "Member " + std::to_string(i), 30.0f);
    member->gameObject()->SetActive(false);
    // Member i is stored at index i - 1; the hidden ones are listed too, as this list is how
    // FamilyPanel gets at them.
    family->familyMembers.push_back(member->gameObject());
  }
  MenuUiKit::Text("Hint", panel, {0.0f, -120.0f}, {1000.0f, 60.0f},
                  "Bump into your family out at sea to bring them home.", 28.0f);
}

void MenuSceneBuilder::BuildHowToPlayPanel() {
  GameObject* panel = AddScreen("HowToPlayMenu", menu->XPosValue, "How to play",
                                MenuClickHandler::kHowToPlayBackClicked);
  menu->howToPlayMenuTransform = panel->transform();
  MenuUiKit::Text("Rules", panel, {0.0f, 0.0f}, {1000.0f, 360.0f},
                  "Steer with the stick and bite with the button.\n"
                  "Stamina drains every second and with every bite you take.\n"
                  "Kills pay meat: spend it on strength, speed and stamina.\n"
                  "Find your family and beat the six bosses to win.",
                  32.0f);
}

// Connects the boss figures out at sea with BossScript and builds the row of cards. The backdrop
// must be built already, because six animations are read from it by index.
void MenuSceneBuilder::BuildBossPanel() {
  GameObject* panel =
      AddScreen("BossMenu", menu->XPosValue, "Bosses", MenuClickHandler::kBossBackPressed);
  menu->bossTransform = panel->transform();
  auto* bosses = panel->AddComponent<BossScript>();
  const std::vector<engine::Animation*>& figures = backdrop.bossAnimations;
  // These indices follow the order in which MenuBackdrop::BuildBossFigures pushed the figures;
  // swapping two there without swapping them here would animate the wrong boss.
  bosses->orcaAnimation = figures[0];
  bosses->seaGullAnimation = figures[1];
  bosses->stingrayAnimation = figures[2];
  bosses->dolphinAnimation = figures[3];
  bosses->sharkAnimation = figures[4];
  bosses->octaAnimation = figures[5];
  // The loops walk over pointers to the six string fields so that each is set in place. One name
  // does for all the bosses because AddFigure gave every figure the same clips.
  for (std::string* idle : {&bosses->idle1Anim, &bosses->idle2Anim, &bosses->idle3Anim,
                            &bosses->idle4Anim, &bosses->idle5Anim, &bosses->idle6Anim}) {
    *idle = MenuBackdrop::kIdleClip;
  }
  for (std::string* death : {&bosses->death1Anim, &bosses->death2Anim, &bosses->death3Anim,
                             &bosses->death4Anim, &bosses->death5Anim, &bosses->death6Anim}) {
    *death = MenuBackdrop::kDeathClip;
  }
  // A card per boss, in the boss order; the star shows once it is beaten.
  auto* cards = panel->AddComponent<BossCards>();
  // These are atlas names and also form the card names, such as BossCard_SeaGull, while titles
  // holds the readable text. Both arrays follow the boss order.
  const char* pictures[] = {"Orca", "SeaGull", "Stingray", "Dolphin", "Shark", "Octopus"};
  const char* titles[] = {"Orca", "Sea gull", "Stingray", "Dolphin", "Shark", "Octopus"};
  for (int i = 0; i < 6; ++i) {
    engine::Sprite* card =
        MenuUiKit::Picture(std::string("BossCard_") + pictures[i], panel,
                           {static_cast<float>(i) * 190.0f - 475.0f, 60.0f}, {176.0f, 230.0f},
                           "Panel", engine::Color(0.05f, 0.22f, 0.32f, 0.9f));
    GameObject* face = card->gameObject();
    MenuUiKit::Picture("Picture", face, {0.0f, 40.0f}, {160.0f, 80.0f}, pictures[i],
                       engine::Color::white);
    MenuUiKit::Text("Name", face, {0.0f, -30.0f}, {170.0f, 40.0f}, titles[i], 28.0f);
    engine::Sprite* mark = MenuUiKit::Picture("Beaten", face, {0.0f, -80.0f}, {44.0f, 44.0f},
                                              "Star", engine::Color::white);
    // Hidden at the start, and pushed in boss order so that beatenMarks[i] belongs to card i.
    mark->gameObject()->SetActive(false);
    cards->beatenMarks.push_back(mark->gameObject());
  }
  MenuUiKit::Text("Hint", panel, {0.0f, -250.0f}, {1000.0f, 60.0f},
                  "Beaten bosses lie belly up out at sea.", 28.0f);
}

// Has neither a title nor a back button, so the player cannot leave this screen by a button of its
// own.
void MenuSceneBuilder::BuildLoadingPanel() {
  GameObject* panel = AddScreen("LoadingMenu", menu->XPosValue, "", nullptr);
  menu->loadingMenuTransform = panel->transform();
  MenuUiKit::Text("LoadingLabel", panel, {}, {600.0f, 80.0f}, "Loading...", 48.0f);
}

void MenuSceneBuilder::BuildPopup() {
  // Above every screen, dimming them; taps still reach them, as the menu refuses moves itself
  // while the popup shows.
  auto* dim =
      MenuUiKit::Add<engine::Panel>("UpgradesPopup", root, engine::UIAnchor::kStretch, {}, {});
  // Lifts the popup above the screens by depth, so it does not rely on being the last child of the
  // root.
  dim->depth = 50;
  dim->backdropColor = engine::Color(0.0f, 0.03f, 0.06f, 0.45f);
  auto* face = MenuUiKit::Add<engine::Sprite>("Face", dim->gameObject(), engine::UIAnchor::kCenter,
                                              {}, {640.0f, 400.0f});
  face->spriteName = "Panel";
  face->color = engine::Color(0.05f, 0.22f, 0.32f, 1.0f);
  popup = dim->gameObject()->AddComponent<Popup>();
  // The message covers y from -90 to 170, and the button below, centred at -140 and 64 high,
  // reaches up to -108, so a full message still clears it by 18.
  popup->messageLabel =
      MenuUiKit::Text("Message", face->gameObject(), {0.0f, 40.0f}, {600.0f, 260.0f}, "", 32.0f);
  // Beside the face rather than under it, where whoever drives the menu finds the popup's
  // buttons; later siblings draw above, so it still sits on the face.
  AddButton("PopupButton", dim->gameObject(), 0.0f, -140.0f, "OK",
            MenuClickHandler::kUpgradesPopupClicked);
  menu->upgradesPopup = popup;
  // Hidden last, once the popup is complete; Menu already holds the pointer it needs to bring it
  // up.
  dim->gameObject()->SetActive(false);
}

// Order matters throughout: the backdrop comes first, since the music sits on its camera and the
// boss page uses its figures; then Menu and the click handler, then the UI root, and last the
// panels that depend on them. The returned value holds pointers to objects that belong to the
// scene.
MenuSceneBuilder MenuSceneBuilder::Build(SettingsPanel::VolumeStore storeVolumes) {
  MenuSceneBuilder scene;
  scene.backdrop = MenuBackdrop::Build();
  scene.liveScene = SceneObjects::Child("LiveScene", nullptr)->AddComponent<LiveSceneHandler>();
  // Copied in the same order, so arrangement 0 remains the resting orca and arrangement 1 the
  // chase.
  for (GameObject* arrangement : scene.backdrop.liveCombinations) {
    scene.liveScene->liveCombinations.push_back(arrangement);
  }

  GameObject* menuObject = SceneObjects::Child("Menu", nullptr);
  scene.menu = menuObject->AddComponent<Menu>();
  scene.clickHandler = menuObject->AddComponent<MenuClickHandler>();
  scene.clickHandler->menu = scene.menu;
  auto* upgradeSound = menuObject->AddComponent<engine::AudioSource>();
  // Must not sound on entering the menu, so it waits until something plays it.
  upgradeSound->playOnAwake = false;
  upgradeSound->spatialBlend = 0.0f;
  upgradeSound->clip = engine::ClipSynth::FamilyFoundJingle();
  upgradeSound->volume = SceneSounds::VolumeFor(*upgradeSound->clip, SceneSounds::kEffectsPeakDb);

  // The tune plays from the menu camera, where a scene's background loop belongs.
  scene.music = scene.backdrop.camera->AddComponent<engine::AudioSource>();
  scene.music->clip = SceneSounds::MenuTune();
  scene.music->loop = true;
  scene.music->spatialBlend = 0.0f;
  // On the music bus, apart from the effects, so that the two can be set to different volumes.
  scene.music->bus = engine::AudioBus::kMusic;
  scene.music->isMuffledUnderwater = false;
  scene.music->volume = SceneSounds::VolumeFor(*scene.music->clip, SceneSounds::kMusicPeakDb);

  // The downloader outlives the scene, so coming back to the menu does not start it again.
  if (MoreGamesDownloader::SharedInstance() == nullptr) MoreGamesDownloader::Init();

  scene.root = SceneObjects::Child("UI", nullptr);
  auto* uiRoot = scene.root->AddComponent<engine::UIRoot>();
  uiRoot->spriteAtlas = GameSprites::Atlas();
  SceneSounds::AddButtonClicks(uiRoot);
  // Both pages are built before BuildMainPanel, which copies their pointers into its button
  // actions; built later, those copies would be stale.
  scene.moreGames = MoreGamesPanel::Build(scene.root);
  // This button and the settings buttons below are not made by AddButton, so they are added to the
  // list by hand; otherwise FindButton would miss them.
  scene.buttons.push_back(scene.moreGames.closeButton);
  scene.settings = SettingsScreen::Build(scene.root, std::move(storeVolumes));
  for (engine::Button* button :
       {scene.settings.musicDown, scene.settings.musicUp, scene.settings.effectsDown,
        scene.settings.effectsUp, scene.settings.backButton}) {
    scene.buttons.push_back(button);
  }
  // The main page goes first because the upgrades page mirrors its balance label.
  scene.BuildMainPanel();
  scene.BuildKillsPanel();
  scene.BuildUpgradesPanel();
  scene.BuildAdventuresPanel();
  scene.BuildBattlesPanel();
  scene.BuildFamilyPanel();
  scene.BuildHowToPlayPanel();
  scene.BuildBossPanel();
  scene.BuildLoadingPanel();
  scene.BuildPopup();
  return scene;
}

// Looks a button up by its own name and that of its screen, since names such as BackButton and
// VideoButton occur on several screens. The first match wins, and the result is null when there is
// none.
engine::Button* MenuSceneBuilder::FindButton(const std::string& panelName,
                                             const std::string& buttonName) const {
  for (engine::Button* button : buttons) {
    if (button->name() != buttonName) continue;
    engine::Transform* panel = button->transform();
    // Climbs until the parent is the UI root, so nested buttons are found as well: LevelButton_3
    // goes up through LevelButtons to AdventuresMenu and stops there. The null check ends the
    // climb for a button that is not under the root.
    while (panel->parent() != nullptr && panel->parent() != root->transform()) {
      panel = panel->parent();
    }
    if (panel->gameObject()->name() == panelName) return button;
  }
  return nullptr;
}

}  // namespace brine
