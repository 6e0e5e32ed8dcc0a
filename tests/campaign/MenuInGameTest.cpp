/*
 * Plays short battles with the in-game menu loaded beside them, and checks which panels show, what
 * is stored and which scenes the loader is asked for. Open sets the mode, reads the battle, adds
 * the menu's scene and runs a frame; button presses, keys and damage drive it from there. Much of
 * the state is static and outlives a test, so SetUp resets it first. A battle's end shows after a
 * delay, which WinBattle and LoseBattle step through.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "BattleWorld.h"
#include "engine/Log.h"
#include "game/battle/GameManager.h"
#include "game/battle/HeroTank.h"
#include "game/campaign/LevelProgressManager.h"
#include "game/campaign/MenuInGame.h"
#include "game/campaign/SaveLoad.h"
#include "game/frontend/LoadingScreenManager.h"
#include "game/frontend/MainMenu.h"
#include "game/services/OrvalleUtils.h"
#include "media/input/Input.h"
#include "media/ui/EventSystem.h"
#include "media/ui/Text.h"

namespace grombolt {
namespace {

// A small battle: the campaign, the controller, the player's tank, one enemy and the controls.
constexpr const char* kBattle = R"([
  {"name": "Progress", "components": [{"kind": "LevelProgressManager"}]},
  {"name": "GameManager", "components": [{"kind": "GameManager"}]},
  {"name": "Hero", "tag": "Hero", "components": [{"kind": "HeroTank", "isHero": true, "countHealth": 3}]},
  {"name": "Enemy", "tag": "Enemy", "components": [{"kind": "TutorialTarget", "countHealth": 1}]},
  {"template": "Battle/Controls", "name": "Controls"}
])";

// The defaults describe a single-player battle past its tutorial, which is what Open() without
// arguments gives. Callers name the fields, as in {.coop = true}, so the type has to stay an
// aggregate and the fields keep their order.
struct Mode {
  bool coop = false;
  bool trained = true;  // the tutorial of this mode was won before
};

// The real "MenuInGame" scene beside a small battle, on a data folder of its own.
class MenuInGameTest : public ::testing::Test {
 protected:
  // The members, the world among them, are built before this runs, so flags and folder are reset
  // with the world in existence but before a scene is read into it.
  void SetUp() override {
    MenuInGame::isCoop = false;
    MainMenu::currentPanel = MainMenu::Panels::MainMenu;
    LevelProgressManager::isDoubleHealth = false;
    SaveLoad::savesCollection = SavesCollection();
    LoadingScreenManager::sceneToLoad1.clear();
    LoadingScreenManager::sceneToLoad2.clear();
    std::filesystem::remove_all(data);
    std::filesystem::create_directories(data);
  }
  void TearDown() override {
    // A write still under way could put a file back while the folder is being removed.
    SaveLoad::WaitForWrites();
    std::error_code ignored;
    std::filesystem::remove_all(data, ignored);
  }

  void Open(Mode mode = {}) {
    MenuInGame::isCoop = mode.coop;
    // The key's presence marks the tutorial as won, which is why 0 is stored. With coop set and
    // trained false, "WasTrained" exists and "CoopTrained" does not, which gives the co-op
    // tutorial.
    if (mode.trained) battle.world->prefs().SetInt(mode.coop ? "CoopTrained" : "WasTrained", 0);
    // Co-op is reached past the single-player tutorial.
    if (mode.coop) battle.world->prefs().SetInt("WasTrained", 0);
    // Flags and preferences are set by now, because the battle and the menu read them as they
    // start.
    battle.Read(kBattle);
    OpenMenu();
    battle.Step();
  }
  // Additive loading keeps the battle's objects; a plain load would replace them.
  void OpenMenu() { battle.world->scenes().LoadNow("MenuInGame", LoadSceneMode::Additive); }

  MenuInGame& menu() { return battle.Get<MenuInGame>("MenuInGame"); }
  LevelProgressManager& progress() { return *LevelProgressManager::instance; }
  HeroTank& hero() { return *GameManager::hero; }
  // The menu's object path of a panel's path: the bar of the battle on one canvas, the screens over
  // it on another.
  static std::string Path(const std::string& panelPath) {
    // The part before the first slash picks the canvas: "Pause/Card/Resume" becomes
    // "MenuInGame/Screens/Pause/Card/Resume", and "Top/X2" goes under "Hud". Without a slash the
    // whole text is the panel. A new panel on the battle's bar has to be added to the list below,
    // or its path leads to the wrong canvas.
    std::string panel = panelPath.substr(0, panelPath.find('/'));
    bool hud = panel == "Top" || panel == "Play" || panel == "Coop" || panel == "Tutorial" || panel == "TutorialCoop";
    return std::string("MenuInGame/") + (hud ? "Hud/" : "Screens/") + panelPath;
  }
  // Takes being found as being visible, which works because Find passes over hidden objects. A
  // misspelt path therefore also reads as not showing, so a check for absence needs its path
  // right.
  bool Showing(const std::string& path) const { return battle.world->Find(Path(path)) != nullptr; }
  std::string TextOf(const std::string& path) const { return battle.Get<Text>(Path(path)).text; }
  // Fails the test when the press reaches no button. A press that is meant to be refused has to go
  // to the event system directly.
  void Press(const std::string& path) { EXPECT_TRUE(battle.world->FindSystem<EventSystem>()->Press(Path(path))); }
  float timeScale() const { return battle.world->time().timeScale(); }
  // Press and release fall in separate frames, so the menu sees the key go down and then up.
  void Tap(Key key) {
    Input::Of(*battle.world).Queue({InputEvent::Type::KeyDown, key, 0, 0, {}});
    battle.Step();
    Input::Of(*battle.world).Queue({InputEvent::Type::KeyUp, key, 0, 0, {}});
    battle.Step();
  }
  // The enemy of the small battle has one health point, so one hit ends the battle. The extra
  // tenth of a second carries the clock past the delay.
  void WinBattle() {
    battle.Get<BaseTank>("Enemy").TakeDamage(1, nullptr);
    battle.StepSeconds(GameManager::kEndDelay + 0.1f);
  }
  void LoseBattle() {
    // Takes exactly the health left, so it also works for a tank that was hit before or has double
    // health.
    hero().TakeDamage(hero().countHealth, nullptr);
    battle.StepSeconds(GameManager::kEndDelay + 0.1f);
  }
  // An empty name stands for no scene, so passing "" alone checks that the loader was not asked
  // for anything.
  void ExpectLoaderAskedFor(const std::string& first, const std::string& second = "") const {
    EXPECT_EQ(LoadingScreenManager::sceneToLoad1, first);
    EXPECT_EQ(LoadingScreenManager::sceneToLoad2, second);
  }

  // Must be declared before battle, which is built from it. Process id and test name keep folders
  // apart. A parameterised test's name contains a slash, which adds a level to the path, and
  // create_directories makes both.
  std::filesystem::path data = std::filesystem::temp_directory_path() /
                               ("grombolt-menu-" + std::to_string(::getpid()) + "-" +
                                ::testing::UnitTest::GetInstance()->current_test_info()->name());
  LogCapture log;
  BattleWorld battle{data};
};

// ---- the battle as it goes ---------------------------------------------------------------------

TEST_F(MenuInGameTest, StartsInPlayWithTheTopBarTheCountAndTheWeapon) {
  Open();
  EXPECT_TRUE(Showing("Play"));
  EXPECT_TRUE(Showing("Top"));
  EXPECT_EQ(TextOf("Top/Enemies/Count"), "1");
  EXPECT_TRUE(Showing("Top/Weapon/IconBulletOne"));
  EXPECT_FALSE(Showing("Top/Weapon/IconBulletTriple"));
  EXPECT_FALSE(Showing("Top/X2")) << "no double health in this battle";
  for (const char* panel : {"Pause", "Win", "GameOver", "OpenNewWorld", "EndTutorial", "Coop", "Tutorial", "TutorialCoop"}) {
    EXPECT_FALSE(Showing(panel)) << panel;
  }
  EXPECT_TRUE(battle.world->Find("Controls"));
}

// The bar moves right by the share lost and its mask left by as much: the bar stays put on
// screen and the mask cuts it off from the right.
TEST_F(MenuInGameTest, AHitCutsTheHealthBarFromTheRight) {
  Open();
  RectTransform& bar = battle.Get<RectTransform>(Path("Top/Health/Track/Window/Mask/Bar"));
  Transform& mask = *bar.transform().parent();
  float screenX = bar.transform().position().x;
  float maskScreenX = mask.position().x;
  hero().TakeDamage(1, nullptr);
  // One hit of three takes a third of the width. The mask is the bar's parent and carries it to
  // the left, so the bar's own move to the right by the same amount cancels out.
  float lost = menu().healthStartWidth / 3;
  EXPECT_NEAR(bar.transform().localPosition().x, menu().healthStartPos + lost, 0.01f);
  EXPECT_NEAR(mask.localPosition().x, menu().healthMaskStartPos - lost, 0.01f);
  // The local positions change with the hit itself; the positions on screen are compared after a
  // frame.
  battle.Step();
  EXPECT_NEAR(bar.transform().position().x, screenX, 0.01f);
  // The loss is in the canvas's own units, and the scale turns it into the units of the screen
  // position.
  EXPECT_NEAR(mask.position().x, maskScreenX - lost * bar.transform().lossyScale().x, 0.01f);
}

struct LoadOrder {
  const char* name;
  bool menuFirst;
};

// GoogleTest finds this through the type's namespace and prints the case's name in a failure
// instead of its raw bytes.
void PrintTo(const LoadOrder& c, std::ostream* out) { *out << c.name; }

class MenuLoadOrderTest : public MenuInGameTest, public ::testing::WithParamInterface<LoadOrder> {};

// The loader builds the menu's scene and the battle's in either order.
TEST_P(MenuLoadOrderTest, TheMenuAndTheBattleFindEachOtherWhicheverComesFirst) {
  // Open() is not used here because it fixes the order, battle first. Its tutorial preference is
  // set by hand instead.
  battle.world->prefs().SetInt("WasTrained", 0);
  if (GetParam().menuFirst) OpenMenu();
  battle.Read(kBattle);
  // When the battle comes first, its tanks have been running for three frames before the menu
  // exists, so the menu must collect what it missed. When the menu comes first, it has to pick up
  // the tanks as they arrive.
  battle.Step(3);
  if (!GetParam().menuFirst) OpenMenu();
  battle.Step();
  EXPECT_EQ(TextOf("Top/Enemies/Count"), "1");
  EXPECT_TRUE(Showing("Top/Weapon/IconBulletOne")) << "the player's tank arrived after the menu started";
  WinBattle();
  EXPECT_TRUE(Showing("Win"));
}

INSTANTIATE_TEST_SUITE_P(Orders, MenuLoadOrderTest,
                         ::testing::Values(LoadOrder{"MenuFirst", true}, LoadOrder{"BattleFirst", false}),
                         [](const auto& c) { return std::string(c.param.name); });

TEST_F(MenuInGameTest, ADoubleHealthBattleShowsTheBadge) {
  // Set before Open(), because the tank works out its health as it starts: 3 doubled is 6.
  LevelProgressManager::isDoubleHealth = true;
  Open();
  EXPECT_TRUE(Showing("Top/X2"));
  EXPECT_EQ(hero().maxCountHealth(), 6);
}

// ---- pause ------------------------------------------------------------------------------------

struct PauseCase {
  const char* name;
  bool coop;
  float timeScale;
};

void PrintTo(const PauseCase& c, std::ostream* out) { *out << c.name; }

class PauseTest : public MenuInGameTest, public ::testing::WithParamInterface<PauseCase> {};

TEST_P(PauseTest, PauseStopsTimeInSinglePlayerOnlyAndResumeStartsIt) {
  Open({.coop = GetParam().coop});
  Press("Play/Pause");
  EXPECT_TRUE(Showing("Pause"));
  EXPECT_FALSE(Showing("Play"));
  EXPECT_EQ(battle.world->Find("Controls"), nullptr);
  // Zero in single player and 1 in co-op, where the battle goes on behind the panel. The controls
  // are hidden in both.
  EXPECT_EQ(timeScale(), GetParam().timeScale);
  Press("Pause/Card/Resume");
  EXPECT_TRUE(Showing("Play"));
  EXPECT_FALSE(Showing("Pause"));
  EXPECT_TRUE(battle.world->Find("Controls"));
  EXPECT_EQ(timeScale(), 1);
}

// The settings screen opens over the paused battle and, closed, brings the pause panel back.
TEST_F(MenuInGameTest, SettingsOpenOverThePauseAndCloseBackToIt) {
  Open();
  Press("Play/Pause");
  Press("Pause/Card/Settings");
  // The settings scene arrives with the next frame, not inside the press.
  battle.Step();
  ASSERT_TRUE(battle.world->scenes().Find("Settings"));
  EXPECT_FALSE(Showing("Pause"));
  EXPECT_TRUE(battle.world->FindSystem<EventSystem>()->Press("SettingsCanvas/Panel/Close"));
  battle.Step(2);
  EXPECT_TRUE(Showing("Pause"));
  EXPECT_EQ(battle.world->scenes().Find("Settings"), nullptr);
  // Closing the settings must not restart the battle. It also shows that menus work through frames
  // while the game's time stands still.
  EXPECT_EQ(timeScale(), 0);
}

INSTANTIATE_TEST_SUITE_P(Modes, PauseTest,
                         ::testing::Values(PauseCase{"SinglePlayer", false, 0}, PauseCase{"Coop", true, 1}),
                         [](const auto& c) { return std::string(c.param.name); });

// The arrows drive the tank during play; Escape pauses, and the pause panel takes the arrows.
TEST_F(MenuInGameTest, TheKeyboardPausesAndResumesWithoutTakingTheArrowsFromTheBattle) {
  Open();
  Tap(Key::Down);
  // Return would press a chosen button, so Play still showing means that Down chose none.
  Tap(Key::Return);
  EXPECT_TRUE(Showing("Play")) << "no button of the bar was chosen by the arrows";
  Tap(Key::Escape);
  EXPECT_TRUE(Showing("Pause"));
  EXPECT_EQ(timeScale(), 0);
  // The same key closes the pause it opened.
  Tap(Key::Escape);
  EXPECT_TRUE(Showing("Play"));
  EXPECT_EQ(timeScale(), 1);
  Tap(Key::Escape);
  // Down, Down, Up ends on resume, so Return now does what the second Escape did above.
  Tap(Key::Down);
  Tap(Key::Down);
  Tap(Key::Up);
  Tap(Key::Return);
  EXPECT_TRUE(Showing("Play")) << "the arrows chose resume again";
}

struct LeaveCase {
  const char* name;
  bool trained;
  bool lostFirst;
  bool pauses;
};

void PrintTo(const LeaveCase& c, std::ostream* out) { *out << c.name; }

class LeaveAppTest : public MenuInGameTest, public ::testing::WithParamInterface<LeaveCase> {};

TEST_P(LeaveAppTest, LeavingTheAppPausesOnlyDuringPlayOutsideTheTutorial) {
  Open({.trained = GetParam().trained});
  if (GetParam().lostFirst) LoseBattle();
  // The panel is checked without a frame in between: when the app is left there may be no further
  // frame to pause in.
  battle.world->SendApplicationPaused(true);
  EXPECT_EQ(Showing("Pause"), GetParam().pauses);
  // Where no pause is due, time runs on at 1, on the game over screen as well.
  EXPECT_EQ(timeScale(), GetParam().pauses ? 0 : 1);
}

INSTANTIATE_TEST_SUITE_P(Moments, LeaveAppTest,
                         ::testing::Values(LeaveCase{"InPlay", true, false, true},
                                           LeaveCase{"InTheTutorial", false, false, false},
                                           LeaveCase{"OnTheGameOverScreen", true, true, false}),
                         [](const auto& c) { return std::string(c.param.name); });

// ---- a campaign level won ---------------------------------------------------------------------

struct StarsCase {
  const char* name;
  bool doubleHealth;
  // A negative amount heals: -1 lifts the tank to four points of three, which still gives three
  // stars.
  int damage;
  int stars;
};

void PrintTo(const StarsCase& c, std::ostream* out) { *out << c.name; }

class StarsTest : public MenuInGameTest, public ::testing::WithParamInterface<StarsCase> {};

TEST_P(StarsTest, AWinShowsTheStarsOfTheHealthLeftStoresThemAndOpensTheNextLevel) {
  LevelProgressManager::isDoubleHealth = GetParam().doubleHealth;
  Open();
  // The stars follow the share of health left. With double health, 6 - 2 = 4 of 6 points is two
  // thirds, so 2 stars; 1 of 3 gives 1.
  hero().TakeDamage(GetParam().damage, nullptr);
  WinBattle();
  EXPECT_TRUE(Showing("Win"));
  EXPECT_FALSE(Showing("Play"));
  EXPECT_EQ(battle.world->Find("Controls"), nullptr) << "the controls go while the win shows";
  // A win uses up the double health, so the next battle starts with the normal amount.
  EXPECT_FALSE(LevelProgressManager::isDoubleHealth);
  for (int star = 1; star <= 3; ++star) {
    // Slots fill from the first on: two stars light slots 1 and 2 and leave 3 dark.
    EXPECT_EQ(Showing("Win/Card/Stars/Slot" + std::to_string(star) + "/Star"), star <= GetParam().stars) << star;
  }
  EXPECT_TRUE(Showing("Win/Card/Next/Enabled"));
  EXPECT_FALSE(Showing("Win/Card/Next/Disabled"));
  // What the file holds, not only what is in memory.
  progress().worlds.clear();
  progress().Load();
  EXPECT_EQ(progress().worlds[0].levels[0].countStars, GetParam().stars);
  EXPECT_TRUE(progress().worlds[0].levels[1].isOpen);
}

INSTANTIATE_TEST_SUITE_P(Health, StarsTest,
                         ::testing::Values(StarsCase{"Full", false, 0, 3}, StarsCase{"TwoOfThree", false, 1, 2},
                                           StarsCase{"OneOfThree", false, 2, 1}, StarsCase{"FourOfSix", true, 2, 2},
                                           StarsCase{"HealedAboveFull", false, -1, 3}),
                         [](const auto& c) { return std::string(c.param.name); });

TEST_F(MenuInGameTest, NextPlaysTheFollowingLevelWithTheMenu) {
  Open();
  WinBattle();
  // Stopped on purpose, so that the 1 expected below can come from the button alone.
  battle.world->time().SetTimeScale(0);
  Press("Win/Card/Next");
  EXPECT_EQ(progress().currentLevelIndex, 1);
  // Level index 1 has the name "2", and the menu's scene is requested along with it.
  ExpectLoaderAskedFor("Desert2", "MenuInGame");
  EXPECT_EQ(timeScale(), 1) << "in the frame of the request";
}

TEST_F(MenuInGameTest, TheLastLevelOfAWorldWhoseNextWorldIsClosedDisablesNext) {
  Open();
  // Set after Open(), since the manager takes its indexes from the preferences when it starts. The
  // three stars of this win are far below 20, so the next world stays closed.
  progress().currentLevelIndex = 9;
  WinBattle();
  EXPECT_TRUE(Showing("Win"));
  EXPECT_FALSE(Showing("Win/Card/Next/Enabled"));
  EXPECT_TRUE(Showing("Win/Card/Next/Disabled"));
  EXPECT_FALSE(menu().buttonNext->interactable);
  // The Press helper would fail the test here, as it expects the press to be accepted.
  battle.world->FindSystem<EventSystem>()->Press(Path("Win/Card/Next"));
  ExpectLoaderAskedFor("");
}

// The sandbox is not a level of the campaign: its stars would otherwise count for the first level.
TEST_F(MenuInGameTest, AWinInAPracticeArenaShowsItsStarsAndStoresNone) {
  battle.world->prefs().SetInt("WasTrained", 0);
  battle.world->scenes().LoadNow("Sandbox");
  OpenMenu();
  battle.Step();
  // Walks a copy of the list, so tanks falling during the loop cannot disturb it. The tag check
  // spares the player's own tank, whose untouched health earns the third star.
  for (BaseTank* enemy : std::vector<BaseTank*>(battle.world->FindAll<BaseTank>())) {
    if (enemy->object().tag() == "Enemy") enemy->TakeDamage(100, nullptr);
  }
  battle.StepSeconds(GameManager::kEndDelay + 0.5f);
  ASSERT_TRUE(Showing("Win"));
  EXPECT_TRUE(Showing("Win/Card/Stars/Slot3/Star"));
  EXPECT_EQ(progress().GetLevelInfo(0, 0)->countStars, 0);
  EXPECT_FALSE(progress().GetLevelInfo(0, 1)->isOpen);
}

TEST_F(MenuInGameTest, AStarTotalThatOpensAWorldAnnouncesItWithItsPicture) {
  Open();
  // 18 stars so far; three more make the 20 that open the second world.
  for (int level = 1; level <= 6; ++level) progress().worlds[0].levels[static_cast<std::size_t>(level)].countStars = 3;
  WinBattle();
  // The announcement comes in place of the win panel, which appears once it is closed.
  EXPECT_FALSE(Showing("Win"));
  EXPECT_TRUE(Showing("OpenNewWorld"));
  EXPECT_TRUE(Showing("OpenNewWorld/Card/Previews/PreviewLava"));
  EXPECT_FALSE(Showing("OpenNewWorld/Card/Previews/PreviewDesert"));
  EXPECT_EQ(menu().lastIndexOpenWorld, 1);
  EXPECT_TRUE(progress().worlds[1].isOpen);

  battle.world->time().SetTimeScale(0);
  Press("OpenNewWorld/Card/Close");
  EXPECT_TRUE(Showing("Win"));
  EXPECT_FALSE(Showing("OpenNewWorld"));
  EXPECT_EQ(timeScale(), 1);
}

TEST_F(MenuInGameTest, GoingToTheNewWorldOpensTheWorldSelectionOnIt) {
  Open();
  for (int level = 1; level <= 6; ++level) progress().worlds[0].levels[static_cast<std::size_t>(level)].countStars = 3;
  WinBattle();
  Press("OpenNewWorld/Card/Go");
  // The button makes the newly opened world the current one, and the selection screen is asked for
  // without the menu's scene.
  EXPECT_EQ(progress().currentWorldIndex, 1);
  ExpectLoaderAskedFor("SelectWorld");
}

// ---- game over ----------------------------------------------------------------------------------

TEST_F(MenuInGameTest, WithoutABoostTheVideoOfferTurnsIntoTheReplayOfferWhenOneArrives) {
  // A fresh collection starts with boosts in it, so the count is cleared before the battle to get
  // the offer of a video.
  SaveLoad::savesCollection.CountDH = 0;
  Open();
  LoseBattle();
  EXPECT_TRUE(Showing("GameOver"));
  EXPECT_EQ(battle.world->Find("Controls"), nullptr);
  EXPECT_TRUE(Showing("GameOver/Card/EmptyX2"));
  EXPECT_FALSE(Showing("GameOver/Card/ReadyX2"));

  // No ad controller: the video is not shown, the player is told so and nothing is granted.
  OrvalleUtils::toastString.clear();
  Press("GameOver/Card/EmptyX2/Video");
  EXPECT_EQ(OrvalleUtils::toastString, "No ad available!");
  EXPECT_EQ(SaveLoad::savesCollection.CountDH, 0);
  EXPECT_TRUE(Showing("GameOver/Card/EmptyX2"));

  // Reaches the open panel through the hook the menu set, so the offer changes at once, without a
  // frame.
  SaveLoad::IncreaseDH(1);
  EXPECT_FALSE(Showing("GameOver/Card/EmptyX2"));
  EXPECT_TRUE(Showing("GameOver/Card/ReadyX2"));
  EXPECT_EQ(TextOf("GameOver/Card/ReadyX2/Offer/Count"), "1");
}

TEST_F(MenuInGameTest, ReplayingWithDoubleHealthSpendsABoost) {
  battle.world->prefs().SetInt("WasTrained", 0);
  battle.world->scenes().LoadNow("Desert1");
  OpenMenu();
  battle.Step();
  LoseBattle();
  EXPECT_TRUE(Showing("GameOver/Card/ReadyX2"));
  // The two boosts come from the fresh collection made in SetUp; the replay spends one and leaves
  // 1.
  EXPECT_EQ(TextOf("GameOver/Card/ReadyX2/Offer/Count"), "2");
  Press("GameOver/Card/ReadyX2/Offer");
  EXPECT_EQ(SaveLoad::savesCollection.CountDH, 1);
  EXPECT_TRUE(LevelProgressManager::isDoubleHealth);
  ExpectLoaderAskedFor("Desert1", "MenuInGame");
}

TEST_F(MenuInGameTest, AReplayPressedWithNoBoostLeftSpendsNothing) {
  SaveLoad::savesCollection.CountDH = 0;
  Open();
  LoseBattle();
  // Called directly, because the button is hidden while there is no boost. The count must stay at
  // 0 and not drop to -1, and no replay may be requested.
  menu().ClickX2();
  EXPECT_EQ(SaveLoad::savesCollection.CountDH, 0);
  EXPECT_FALSE(LevelProgressManager::isDoubleHealth);
  ExpectLoaderAskedFor("");
}

TEST_F(MenuInGameTest, TheMenuStopsHookingTheResourcesSaveWhenItGoes) {
  Open();
  EXPECT_TRUE(MenuInGame::RefreshGameOverType);
  battle.world->Destroy(battle.Find("MenuInGame"));
  // Destruction takes effect with this frame, and the menu clears its hook then.
  battle.Step();
  EXPECT_FALSE(MenuInGame::RefreshGameOverType);
  // Would call into a destroyed menu if the hook were still set.
  SaveLoad::IncreaseDH(1);
}

// ---- one end a battle -------------------------------------------------------------------------

struct EndsCase {
  const char* name;
  bool winFirst;
  int openedWorldStars;  // stars on the other levels, so that the win opens a world
  const char* shown;
  const char* notShown;
};

void PrintTo(const EndsCase& c, std::ostream* out) { *out << c.name; }

class EndsTest : public MenuInGameTest, public ::testing::WithParamInterface<EndsCase> {};

// Both ends are called on the menu itself, one right after the other, so the battle's delay plays
// no part. The second call must change neither the screen nor the stored stars.
TEST_P(EndsTest, WhicheverEndComesFirstKeepsTheScreen) {
  Open();
  for (int level = 1; level <= 6; ++level) {
    // With 3, the six levels hold 18 stars and the win's three bring 21, enough for the second
    // world. With 0 the plain win panel follows.
    progress().worlds[0].levels[static_cast<std::size_t>(level)].countStars = GetParam().openedWorldStars;
  }
  if (GetParam().winFirst) {
    menu().Win();
    menu().GameOver();
  } else {
    menu().GameOver();
    menu().Win();
  }
  EXPECT_TRUE(Showing(GetParam().shown));
  EXPECT_FALSE(Showing(GetParam().notShown));
  // The tank is unhurt, so a win that comes first stores three stars. A win after the game over
  // stores none.
  EXPECT_EQ(progress().worlds[0].levels[0].countStars, GetParam().winFirst ? 3 : 0);
}

INSTANTIATE_TEST_SUITE_P(Orders, EndsTest,
                         ::testing::Values(EndsCase{"WinThenGameOver", true, 0, "Win", "GameOver"},
                                           EndsCase{"GameOverThenWin", false, 0, "GameOver", "Win"},
                                           EndsCase{"NewWorldThenGameOver", true, 3, "OpenNewWorld", "GameOver"}),
                         [](const auto& c) { return std::string(c.param.name); });

// ---- tutorials and co-op ------------------------------------------------------------------------

struct TutorialCase {
  const char* name;
  bool coop;
  const char* hint;
  const char* storedKey;
};

void PrintTo(const TutorialCase& c, std::ostream* out) { *out << c.name; }

class TutorialEndTest : public MenuInGameTest, public ::testing::WithParamInterface<TutorialCase> {};

TEST_P(TutorialEndTest, TheTutorialsWinIsStoredAndEndsInTheEndOfTutorialPanel) {
  // Leaves this mode's key unset, so the battle starts as its tutorial, with a hint in place of
  // the top bar.
  Open({.coop = GetParam().coop, .trained = false});
  EXPECT_FALSE(Showing("Top"));
  EXPECT_TRUE(Showing(GetParam().hint));
  WinBattle();
  EXPECT_TRUE(Showing("EndTutorial"));
  EXPECT_FALSE(Showing("Win"));
  // Winning writes the key, so the next battle in this mode is no longer a tutorial.
  EXPECT_TRUE(battle.world->prefs().HasKey(GetParam().storedKey));
  EXPECT_EQ(progress().worlds[0].levels[0].countStars, 0) << "a tutorial is no campaign level";
  Press("EndTutorial/Card/Continue");
  EXPECT_FALSE(LoadingScreenManager::sceneToLoad1.empty());
}

INSTANTIATE_TEST_SUITE_P(Modes, TutorialEndTest,
                         ::testing::Values(TutorialCase{"SinglePlayer", false, "Tutorial", "WasTrained"},
                                           TutorialCase{"Coop", true, "TutorialCoop", "CoopTrained"}),
                         [](const auto& c) { return std::string(c.param.name); });

TEST_F(MenuInGameTest, ACoopWinCountsAWinAndShowsThePartnersBar) {
  Open({.coop = true});
  EXPECT_TRUE(Showing("Coop"));
  int wins = SaveLoad::savesCollection.CountWins;
  // Called directly, as this battle has no second player whose weapon could change.
  MenuInGame::RefreshBulletIcon2P(HeroTank::TypeBullets::Frisbee);
  EXPECT_TRUE(Showing("Coop/Health2P/Weapon2P/IconBulletFrisbee2P"));
  EXPECT_FALSE(Showing("Coop/Health2P/Weapon2P/IconBulletOne2P"));
  WinBattle();
  // Co-op has a win panel of its own, and the win is added to the saved count.
  EXPECT_TRUE(Showing("WinCoop"));
  EXPECT_EQ(SaveLoad::savesCollection.CountWins, wins + 1);
}

struct MenuCase {
  const char* name;
  bool coop;
  MainMenu::Panels arrivedFrom;
  const char* scene1;
  const char* scene2;
  MainMenu::Panels panelAfter;
};

void PrintTo(const MenuCase& c, std::ostream* out) { *out << c.name; }

class MenuButtonTest : public MenuInGameTest, public ::testing::WithParamInterface<MenuCase> {};

TEST_P(MenuButtonTest, TheMenuButtonLeavesForTheScreenOfTheMode) {
  Open({.coop = GetParam().coop});
  // Set after Open() so that the battle itself starts normally; the menu button reads these when
  // it is pressed.
  MainMenu::currentPanel = GetParam().arrivedFrom;
  LevelProgressManager::isDoubleHealth = true;
  Press("Play/Pause");
  Press("Pause/Card/Menu");
  ExpectLoaderAskedFor(GetParam().scene1, GetParam().scene2);
  EXPECT_EQ(MainMenu::currentPanel, GetParam().panelAfter);
  // Leaving drops a double health still pending and sets time going again, so the next scene does
  // not start paused.
  EXPECT_FALSE(LevelProgressManager::isDoubleHealth);
  EXPECT_EQ(timeScale(), 1);
}

// A single-player battle normally leads back to the world selection, but one entered on the way to
// co-op goes on to the co-op tutorial with the menu's scene. Leaving co-op opens the main menu and
// switches it to its co-op panel.
INSTANTIATE_TEST_SUITE_P(
    Modes, MenuButtonTest,
    ::testing::Values(MenuCase{"Campaign", false, MainMenu::Panels::MainMenu, "SelectWorld", "", MainMenu::Panels::MainMenu},
                      MenuCase{"OnTheWayToCoop", false, MainMenu::Panels::SecondTutorial, "TutorialCoop", "MenuInGame",
                               MainMenu::Panels::SecondTutorial},
                      MenuCase{"Coop", true, MainMenu::Panels::MainMenu, "MainMenu", "", MainMenu::Panels::Coop}),
    [](const auto& c) { return std::string(c.param.name); });

}  // namespace
}  // namespace grombolt
