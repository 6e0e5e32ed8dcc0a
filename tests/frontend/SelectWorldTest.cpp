// The world selection screen on the game's own scene: paging between the worlds with the camera's
// glide, open and locked worlds, the level cells' numbers, locks and stars, starting a level and
// going back; and the title a level shows as it starts.

#include <gmock/gmock.h>

#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "BattleWorld.h"
#include "CampaignTest.h"
#include "engine/ContentError.h"
#include "engine/SceneManager.h"
#include "engine/TemplateLibrary.h"
#include "game/battle/AutoPilot.h"
#include "game/battle/GameManager.h"
#include "game/campaign/LevelProgressManager.h"
#include "game/campaign/MenuInGame.h"
#include "game/campaign/SaveLoad.h"
#include "game/frontend/LevelCell.h"
#include "game/frontend/LoadingScreenManager.h"
#include "game/frontend/MainMenu.h"
#include "game/frontend/NumberLevel.h"
#include "game/frontend/SelectLevel.h"
#include "game/frontend/SelectWorld.h"
#include "media/input/Input.h"
#include "media/ui/EventSystem.h"
#include "platform/localization.h"
#include "platform/ui.h"

namespace grombolt::test {
namespace {

using ::testing::HasSubstr;

// Worlds are counted from 0, so the seven camera positions checked below belong to indices 0 to 6.
constexpr int kLastWorld = 6;

// The campaign as the launch scene leaves it, with the selection screen opened on top of it.
class SelectWorldTest : public ::testing::Test {
 protected:
  void SetUp() override { Start(); }
  // Waiting for the pending save writes comes first, so that none lands in the data folder after
  // StartAfresh has emptied it.
  void TearDown() override {
    SaveLoad::WaitForWrites();
    game.reset();
  }

  // A new run on an empty data folder: for tables of cases.
  void StartAfresh() {
    // The old world has to be gone before its folder is emptied and a new one is built on it.
    // References taken from the old world, such as the screen's, dangle from here on, while
    // `progress` is set again by Start.
    TearDown();
    for (const auto& entry : std::filesystem::directory_iterator(data.path())) std::filesystem::remove_all(entry.path());
    Start();
  }
  // The static members outlive a world, so they are reset by hand before the new one is built. The
  // white fade differs from the black one the tests expect, which shows that a request really set
  // it.
  void Start() {
    MenuInGame::isCoop = false;
    MainMenu::currentPanel = MainMenu::Panels::MainMenu;
    LoadingScreenManager::sceneToLoad1.clear();
    LoadingScreenManager::sceneToLoad2.clear();
    LoadingScreenManager::colorFade = Color::white();
    game = std::make_unique<BattleWorld>(data.path());
    progress = &game->world->CreateObject("Progress").AddComponent<LevelProgressManager>();
    game->Step();
  }

  // Opens just the first level of each world, so a test that needs more levels has to open them
  // itself.
  void OpenEveryWorld() {
    for (WorldInfo& w : progress->worlds) w.isOpen = w.levels.front().isOpen = true;
  }
  // Whatever a test wants shown must be set in `progress` before this call, because the screen
  // takes its world and its cells from there as it opens. The reference holds until the world is
  // replaced.
  SelectWorld& OpenScreen() {
    game->world->scenes().LoadNow("SelectWorld");
    game->Step();
    return *game->world->FindFirst<SelectWorld>();
  }
  // A failed assertion leaves only this helper, so the calling test goes on after a press that
  // found no button.
  void Press(const std::string& path) { ASSERT_TRUE(game->world->FindSystem<EventSystem>()->Press(path)) << path; }

  // Each key pressed and released, a frame apart: "Right Return".
  void Tap(const std::string& keys) {
    std::istringstream names(keys);
    for (std::string name; names >> name;) {
      for (const bool down : {true, false}) {
        // Press and release are queued for separate frames, so "Right Return" takes four frames.
        // The name must be one that KeyFromName knows, as its result is used unchecked.
        Input::Of(*game->world).Queue({down ? InputEvent::Type::KeyDown : InputEvent::Type::KeyUp, *KeyFromName(name), 0, 0, {}});
        game->Step();
      }
    }
  }

  // An empty reference counts as hidden. Only the object's own switch is read, so a hidden parent
  // makes no difference here.
  static bool Shown(const Ref<Object>& object) { return object && object->activeSelf(); }
  // What shows of world `index`: its look, its level grid, its locked panel.
  static std::vector<bool> PanelsOf(const SelectWorld& screen, int index) {
    return {Shown(screen.panelsWorlds[index]), Shown(screen.panelsOpenLevels[index]),
            Shown(screen.panelsLockedLevels[index])};
  }
  // Counts the looks alone; the grids and locked panels are checked through PanelsOf.
  static int WorldsShown(const SelectWorld& screen) {
    int shown = 0;
    for (const Ref<Object>& look : screen.panelsWorlds) shown += Shown(look) ? 1 : 0;
    return shown;
  }
  // Looks at both traces a request leaves: the scene name handed to the loading screen and the
  // work queued in the scene manager. The name says something only because Start cleared it.
  bool NothingRequested() const {
    return LoadingScreenManager::sceneToLoad1.empty() && !game->world->scenes().hasPendingWork();
  }

  // Declared before `game`, so it is destroyed after it and the folder outlives the world that
  // saves into it.
  ScratchFolder data;
  std::unique_ptr<BattleWorld> game;
  // Owned by the game's world, so it is valid only from one Start to the next TearDown.
  LevelProgressManager* progress = nullptr;
};

// The three expected states are in the order PanelsOf returns: look, level grid, locked panel.
const std::vector<bool> kOpenWorldShown = {true, true, false};
const std::vector<bool> kLockedWorldShown = {true, false, true};
const std::vector<bool> kNothingShown = {false, false, false};

TEST_F(SelectWorldTest, PagingStaysInsideTheWorldListAndShowsThePanelsAgainAfterTheGlide) {
  struct Case {
    int from;
    const char* button;
    int to;
  };
  // The first two cases press towards the missing neighbour at either end, where the index must
  // stay as it is; the other two page from the middle, 3 to 2 and 3 to 4.
  for (const Case& c : {Case{0, "Canvas/Prev", 0}, Case{kLastWorld, "Canvas/Next", kLastWorld}, Case{3, "Canvas/Prev", 2},
                        Case{3, "Canvas/Next", 4}}) {
    SCOPED_TRACE(std::string(c.button) + " from world " + std::to_string(c.from));
    StartAfresh();
    OpenEveryWorld();
    progress->currentWorldIndex = c.from;
    SelectWorld& screen = OpenScreen();
    ASSERT_EQ(PanelsOf(screen, c.from), kOpenWorldShown);

    Press(c.button);
    EXPECT_EQ(progress->currentWorldIndex, c.to);
    // This holds at the ends of the list too: a press that leads nowhere still hides the panels
    // until a glide to the same world is over.
    EXPECT_EQ(WorldsShown(screen), 0);
    EXPECT_EQ(PanelsOf(screen, c.to), kNothingShown);

    // One second is twice the length of a glide, so the camera has arrived and the panels are
    // back.
    game->StepSeconds(1);
    EXPECT_EQ(screen.camera->transform().position(), screen.cameraPositions[c.to]);
    EXPECT_EQ(PanelsOf(screen, c.to), kOpenWorldShown);
    EXPECT_EQ(WorldsShown(screen), 1);
  }
}

// The dioramas' tanks are for show: no battle's hero, and the autoplay bot leaves them alone.
TEST_F(SelectWorldTest, TheDioramasTanksAreNobodysToDrive) {
  // Autoplay is switched on before the scene loads, so a tank that accepts a bot would have one by
  // the time of the check.
  Input::Of(*game->world).SetAutoplay(true);
  OpenScreen();
  EXPECT_FALSE(GameManager::hero);
  EXPECT_TRUE(game->world->FindAll<AutoPilot>(true).empty());
}

TEST_F(SelectWorldTest, TheCameraStandsAboveEachWorldAlongZ) {
  SelectWorld& screen = OpenScreen();
  ASSERT_EQ(screen.cameraPositions.size(), 7u);
  // The worlds lie 125 apart, from z 0 for the first to z 750 for the seventh.
  for (int i = 0; i < 7; ++i) EXPECT_EQ(screen.cameraPositions[i], (Vector3{33, 62, 125.0f * i})) << i;
  EXPECT_EQ(screen.camera->transform().position(), screen.cameraPositions[0]);
}

TEST_F(SelectWorldTest, TheGlideCoversTheGrowingFractionOfTheWayLeftLandsExactlyAndOnlyThenShowsThePanels) {
  OpenEveryWorld();
  SelectWorld& screen = OpenScreen();
  const Vector3 target = screen.cameraPositions[1];
  Transform& camera = screen.camera->transform();

  Press("Canvas/Next");
  std::vector<float> fractions;
  float before = 0;
  int frames = 0;
  // The first fraction is read before any Step here, because the press already brings the first
  // move. From z 0 towards 125 the camera goes 0.04 of 125 to 5, then 0.08 of the remaining 120 to
  // 14.6, then 0.12 of 110.4 to about 27.85. The limit of 100 frames ends the loop if the panels
  // never return.
  for (; PanelsOf(screen, 1) == kNothingShown && frames < 100; ++frames) {
    fractions.push_back((camera.position().z - before) / (target.z - before));
    before = camera.position().z;
    game->Step();
  }
  // t grows by frame time / 0.5 s, 0.04 a frame at 50 frames a second: it reaches 1 in the 25th
  // frame, and the world shows in the frame after.
  ASSERT_GE(fractions.size(), 3u);
  // Only the early fractions are compared, since the way left, which is the divisor, shrinks to
  // zero as the camera arrives.
  for (std::size_t k = 0; k < 3; ++k) EXPECT_NEAR(fractions[k], 0.04f * static_cast<float>(k + 1), 1e-4f) << k;
  // One frame either way is allowed, as 25 additions of 0.04 in floats need not give exactly 1.
  EXPECT_NEAR(frames, 26, 1);
  EXPECT_EQ(PanelsOf(screen, 1), kOpenWorldShown);
  EXPECT_EQ(camera.position(), target);
}

TEST_F(SelectWorldTest, ASecondPressDuringTheGlideGoesOnToTheWorldAfter) {
  OpenEveryWorld();
  SelectWorld& screen = OpenScreen();
  Press("Canvas/Next");
  // Five frames are about 0.1 s, well inside the glide of 0.5 s, so the second press meets a
  // moving camera.
  game->Step(5);
  Press("Canvas/Next");
  EXPECT_EQ(progress->currentWorldIndex, 2);

  // Long enough for both glides to have ended, so a first glide that still ran on would have shown
  // world 1 by now.
  game->StepSeconds(2);
  EXPECT_EQ(screen.camera->transform().position(), screen.cameraPositions[2]);
  EXPECT_EQ(PanelsOf(screen, 2), kOpenWorldShown);
  EXPECT_EQ(PanelsOf(screen, 1), kNothingShown);
  EXPECT_EQ(WorldsShown(screen), 1);
}

TEST_F(SelectWorldTest, ALockedWorldShowsWhatOpensItAndNoLevelCells) {
  // Nothing has been opened, so in a new campaign world 1 is still locked.
  progress->currentWorldIndex = 1;
  SelectWorld& screen = OpenScreen();
  EXPECT_EQ(PanelsOf(screen, 1), kLockedWorldShown);
  EXPECT_EQ(game->Get<Text>("Canvas/Locked/Lava/Need").text, "20");
  // Looping over the cells instead of counting them names each stray one in the failure.
  for (const LevelCell* cell : game->world->FindAll<LevelCell>()) ADD_FAILURE() << "a cell shows: " << cell->object().path();

  // A world whose locked panel is left empty shows only its look.
  screen.panelsLockedLevels[1] = {};
  // Without the glide the panels are set at once, so no frame is needed before the check.
  screen.GoToWorld(1, false);
  EXPECT_EQ(PanelsOf(screen, 1), (std::vector<bool>{true, false, false}));
}

TEST_F(SelectWorldTest, AStoredWorldOutsideTheListOpensTheLastWorld) {
  // The index 40 is brought down to 6 and written back to the progress, so the pages that follow
  // start from a world that exists.
  progress->currentWorldIndex = 40;
  SelectWorld& screen = OpenScreen();
  EXPECT_EQ(progress->currentWorldIndex, kLastWorld);
  EXPECT_EQ(screen.camera->transform().position(), screen.cameraPositions[kLastWorld]);
  EXPECT_EQ(PanelsOf(screen, kLastWorld), kLockedWorldShown);
}

TEST_F(SelectWorldTest, LevelCellsShowTheirNumberOrLockAndTheStarsEarned) {
  std::vector<LevelInfo>& desert = progress->worlds[0].levels;
  // Levels are numbered from 1 as on the cells, while the vector starts at 0.
  const auto set = [&desert](int level, int stars, bool open) {
    desert[level - 1].countStars = stars;
    desert[level - 1].isOpen = open;
  };
  set(1, 3, true);
  set(2, 1, true);
  set(3, 0, true);
  set(4, 2, false);
  OpenScreen();

  // `slots` stands for the three empty star places, which appear together once a level has earned
  // at least one star. Level 3 is open without stars and shows none, level 4 is closed with two
  // stars and shows them, and level 5 is left as a new campaign has it.
  struct Case {
    int level;
    bool open;
    bool slots;
    std::vector<bool> stars;
  };
  for (const Case& c : {Case{1, true, true, {true, true, true}}, Case{2, true, true, {true, false, false}},
                        Case{3, true, false, {false, false, false}}, Case{4, false, true, {true, true, false}},
                        Case{5, false, false, {false, false, false}}}) {
    SCOPED_TRACE("level " + std::to_string(c.level));
    const std::string path = "Canvas/Levels/Desert/Level" + std::to_string(c.level);
    const LevelCell& cell = game->Get<LevelCell>(path);
    EXPECT_EQ(cell.numberText->GetComponent<Text>()->text, std::to_string(c.level));
    EXPECT_EQ(Shown(cell.numberText), c.open);
    EXPECT_EQ(Shown(cell.lockImage), !c.open);
    EXPECT_EQ((std::vector<bool>{Shown(cell.star1passive), Shown(cell.star2passive), Shown(cell.star3passive)}),
              std::vector<bool>(3, c.slots));
    EXPECT_EQ((std::vector<bool>{Shown(cell.star1active), Shown(cell.star2active), Shown(cell.star3active)}), c.stars);
  }
  // The total is 3 + 1 + 0 + 2, so the stars of the closed level 4 count as well.
  EXPECT_EQ(game->Get<Text>("Canvas/Stars/Count").text, "6");
}

TEST_F(SelectWorldTest, AnOpenLevelStartsWithTheInBattleMenuAndAClosedOneDoesNothingAtAll) {
  OpenEveryWorld();
  // Indices 0 to 4 are levels 1 to 5, which leaves level 6 as the first closed one.
  for (int i = 0; i < 5; ++i) progress->worlds[2].levels[i].isOpen = true;
  progress->currentWorldIndex = 2;
  // An index that belongs to neither button pressed below, so any write to it would be noticed.
  progress->currentLevelIndex = 7;
  OpenScreen();

  Press("Canvas/Levels/Snow/Level6");
  EXPECT_TRUE(NothingRequested());
  EXPECT_EQ(progress->currentLevelIndex, 7);

  Press("Canvas/Levels/Snow/Level5");
  EXPECT_EQ(progress->currentLevelIndex, 4);
  // World 2 is Snow and index 4 is its fifth level, which gives the scene name "Snow5".
  EXPECT_EQ(LoadingScreenManager::sceneToLoad1, "Snow5");
  EXPECT_EQ(LoadingScreenManager::sceneToLoad2, "MenuInGame");
  EXPECT_EQ(LoadingScreenManager::colorFade, Color::black());
  EXPECT_TRUE(game->world->scenes().hasPendingWork());
}

TEST_F(SelectWorldTest, BackReturnsToTheMainMenusFirstPanelThroughABlackFade) {
  // Starts from another panel, so that the check below proves the press set it back.
  MainMenu::currentPanel = MainMenu::Panels::Coop;
  OpenScreen();
  Press("Canvas/Back");
  EXPECT_EQ(MainMenu::currentPanel, MainMenu::Panels::MainMenu);
  EXPECT_EQ(LoadingScreenManager::sceneToLoad1, "MainMenu");
  EXPECT_EQ(LoadingScreenManager::sceneToLoad2, "");
  EXPECT_EQ(LoadingScreenManager::colorFade, Color::black());
}

TEST_F(SelectWorldTest, TheKeyboardPicksALevelWithTheArrowsAndEnterAndGoesBackWithEscape) {
  struct Case {
    const char* keys;
    const char* scene;
  };
  // The first arrow picks the cell nearest the screen's centre, the third of the first row.
  for (const Case& c : {Case{"Escape", "MainMenu"}, Case{"Right Left Return", "Desert2"}, Case{"Right Return", ""}}) {
    SCOPED_TRACE(c.keys);
    StartAfresh();
    // Level 2 is opened and level 3 stays closed. "Right Left Return" goes to 3, back to 2 and
    // starts Desert2, while "Right Return" stops on the closed 3 and requests nothing.
    progress->worlds[0].levels[1].isOpen = true;
    OpenScreen();
    Tap(c.keys);
    EXPECT_EQ(LoadingScreenManager::sceneToLoad1, c.scene);
  }
}

TEST_F(SelectWorldTest, ThePlainLevelListPlaysTheCurrentLevelWhateverItsNumberAndGoesBackToTheWorlds) {
  progress->currentWorldIndex = 1;
  progress->currentLevelIndex = 2;
  SelectLevel& list = game->world->CreateObject("List").AddComponent<SelectLevel>();
  // The argument 9 is ignored: world 1 and level index 2 from the progress give "Lava3".
  list.OpenLevel(9);
  EXPECT_EQ(LoadingScreenManager::sceneToLoad1, "Lava3");
  EXPECT_EQ(LoadingScreenManager::sceneToLoad2, "MenuInGame");
  list.ClickBack();
  EXPECT_EQ(LoadingScreenManager::sceneToLoad1, "SelectWorld");
  EXPECT_EQ(LoadingScreenManager::sceneToLoad2, "");
  EXPECT_EQ(LoadingScreenManager::colorFade, Color::black());
}

TEST_F(SelectWorldTest, AFixedArgumentGivenToAHandlerThatTakesNoneIsRefusedWhenTheSceneLoads) {
  try {
    game->Read(R"([{"name": "Screen", "components": [{"kind": "SelectWorld"}]},
                   {"name": "Canvas", "components": [{"kind": "Canvas"}, {"kind": "RectTransform"}], "children": [
                     {"name": "Back", "components": [{"kind": "RectTransform"}, {"kind": "Image"},
                       {"kind": "Button", "onClick": [{"object": "Screen", "method": "ClickBack", "argument": 3}]}]}]}])");
    // Reached only if the scene was accepted, which is the failure here.
    ADD_FAILURE() << "loaded";
  } catch (const ContentError& e) {
    EXPECT_THAT(e.what(), HasSubstr("Canvas/Back"));
    EXPECT_THAT(e.what(), HasSubstr("\"ClickBack\" of \"SelectWorld\" takes no argument"));
  }
}

// ---- the level title ----------------------------------------------------------------------------

class NumberLevelTest : public SelectWorldTest {
 protected:
  // The title as the in-battle menu holds it, under a canvas.
  Object& PlaceTitle() {
    game->Read(R"([{"name": "Canvas", "components": [{"kind": "Canvas"}, {"kind": "RectTransform"}]}])");
    Template title = game->world->templates().Get("UI/LevelTitle", TemplateSource::Templates);
    Object& placed = *game->world->Spawn(title, &game->Find("Canvas").transform());
    // The title fills in its texts within this frame. In coop it also removes itself, so the
    // returned reference must not be used there.
    game->Step();
    return placed;
  }
  // Belongs to the current world, so it has to be called again after StartAfresh. The language is
  // set explicitly and replaces the one from the locale.
  Localization& Texts(const char* language) {
    auto& texts = game->world->AddSystem(std::make_unique<Localization>(GROMBOLT_CONTENT_DIR "/strings", "en_US.UTF-8"));
    EXPECT_TRUE(texts.SetLanguage(language));
    return texts;
  }
  std::vector<std::string> Titles() const {
    return {game->Get<Text>("Canvas/LevelTitle/Name").text, game->Get<Text>("Canvas/LevelTitle/Shadow").text};
  }
};

TEST_F(NumberLevelTest, ShowsTheWorldInThePlayersLanguageAndTheLevelInCapitalsForASecond) {
  struct Case {
    const char* language;
    const char* title;
  };
  for (const Case& c : {Case{"en", "SNOW 5"}, Case{"de", "SCHNEE 5"}, Case{"ru", "СНЕГ 5"}}) {
    SCOPED_TRACE(c.language);
    StartAfresh();
    Texts(c.language);
    // Marks the tutorial as done; without it the title reads "TUTORIAL", as the next test shows.
    game->world->prefs().SetInt("WasTrained", 1);
    progress->currentWorldIndex = 2;
    progress->currentLevelIndex = 4;
    PlaceTitle();
    EXPECT_EQ(Titles(), std::vector<std::string>(2, c.title));

    // The two waits lie on either side of one second: the title is still there after 0.9 s and
    // gone after 1.1 s.
    game->StepSeconds(0.9f);
    EXPECT_NE(game->world->Find("Canvas/LevelTitle"), nullptr);
    game->StepSeconds(0.2f);
    EXPECT_EQ(game->world->Find("Canvas/LevelTitle"), nullptr);
  }
}

TEST_F(NumberLevelTest, SaysTutorialWhileTheTutorialIsDue) {
  Texts("de");
  PlaceTitle();
  EXPECT_EQ(Titles(), std::vector<std::string>(2, "TUTORIAL"));
}

TEST_F(NumberLevelTest, IsGoneAtOnceInCoop) {
  MenuInGame::isCoop = true;
  PlaceTitle();
  EXPECT_EQ(game->world->Find("Canvas/LevelTitle"), nullptr);
}

TEST(NumberLevelUpperCase, CapitalisesTheLettersOfTheGamesLanguagesAndKeepsEverythingElse) {
  struct Case {
    const char* text;
    const char* upper;
  };
  // The text is UTF-8, so a capital may need another lead byte, as with ÿ and Ÿ. The letter ß
  // stays as it is. A lead byte without its continuation, at the end or before a plain letter, is
  // kept, and the letter next to it is still capitalised.
  for (const Case& c : {Case{"Desert 10", "DESERT 10"}, Case{"Wüste", "WÜSTE"}, Case{"Île ÿ", "ÎLE Ÿ"},
                        Case{"Пустыня ёж", "ПУСТЫНЯ ЁЖ"}, Case{"straße", "STRAßE"}, Case{"€uro ✓", "€URO ✓"},
                        Case{"a\xC3", "A\xC3"}, Case{"\xC3z", "\xC3Z"}, Case{"", ""}}) {
    EXPECT_EQ(NumberLevel::UpperCase(c.text), c.upper) << c.text;
  }
}

}  // namespace
}  // namespace grombolt::test
