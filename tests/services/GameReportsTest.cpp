/*
 * Walks through the menus and into a battle by pressing buttons, then checks which events reached
 * the desktop service's file. A test launches the game, waits until the analytics are ready,
 * presses buttons by their path and steps until the expected scenes show. The reported values are
 * compared as whole lists, so a missing, extra or reordered report fails.
 */
#include <fstream>
#include <nlohmann/json.hpp>

#include "FrontendWorld.h"
#include "backends/analytics/DesktopAnalytics.h"
#include "game/battle/GameManager.h"
#include "game/services/AnalyticsManager.h"
#include "game/services/UIAnalyticEvents.h"

namespace grombolt {
namespace {

// The game's own screens reporting to the desktop service, read back from its events file.
class GameReportsTest : public FrontendTest {
 protected:
  // Reaching the main menu is not enough: the analytics become ready on their own, so this waits
  // for isInited before a test presses anything.
  void LaunchReady() {
    LaunchToMainMenu();
    ASSERT_TRUE(StepUntil([] { return AnalyticsManager::instance() && AnalyticsManager::instance()->isInited; }, 5));
  }
  // From the main menu, the tutorial done, by play and the first level's cell.
  void LaunchIntoTheFirstLevel() {
    LaunchReady();
    // Set before the press, because Play is expected to lead to SelectWorld in this state.
    world().prefs().SetInt("WasTrained", 0);
    ASSERT_TRUE(Press("Canvas/PanelMainMenu/Column/Play"));
    ASSERT_TRUE(StepUntilShowing({"SelectWorld"}, 5)) << Loaded();
    ASSERT_TRUE(Press("Canvas/Levels/Desert/Level1"));
    ASSERT_TRUE(StepUntilShowing({"Desert1", "MenuInGame"}, 10)) << Loaded();
  }
  // Reads the file afresh at each call, so it can serve as a condition to wait on while the game
  // runs.
  std::vector<nlohmann::json> Events(const std::string& name) const {
    std::vector<nlohmann::json> found;
    std::ifstream in(data() / DesktopAnalytics::kFolder / DesktopAnalytics::kEventsFile);
    for (std::string line; std::getline(in, line);) {
      nlohmann::json event = nlohmann::json::parse(line);
      // A user property line has no "event" key and compares as empty text, which leaves it out.
      if (event.value("event", "") == name) found.push_back(event["parameters"]);
    }
    return found;
  }
  std::vector<std::string> Values(const std::string& event, const std::string& parameter) const {
    std::vector<std::string> values;
    // The text fallback makes this a lookup of strings: a parameter stored as a number would
    // throw. Numbers such as ingame_action_count are therefore read through Events.
    for (const nlohmann::json& parameters : Events(event)) values.push_back(parameters.value(parameter, "(none)"));
    return values;
  }
};

using Names = std::vector<std::string>;

TEST_F(GameReportsTest, APlayersWayIntoABattleAndOutOfItIsReported) {
  LaunchReady();
  world().prefs().SetInt("WasTrained", 0);
  for (const char* button : {"Canvas/PanelMainMenu/Sound", "Canvas/PanelMainMenu/Music", "Canvas/PanelMainMenu/Column/Play"}) {
    ASSERT_TRUE(Press(button)) << button;
  }
  ASSERT_TRUE(StepUntilShowing({"SelectWorld"}, 5)) << Loaded();
  ASSERT_TRUE(Press("Canvas/Next"));
  ASSERT_TRUE(Press("Canvas/Prev"));
  ASSERT_TRUE(StepUntil([&] { return Shown("Canvas/Levels/Desert/Level1"); }, 5));  // the camera is back
  ASSERT_TRUE(Press("Canvas/Levels/Desert/Level1"));
  ASSERT_TRUE(StepUntilShowing({"Desert1", "MenuInGame"}, 10)) << Loaded();
  // Pause is pressed twice with a resume between. Each press reports a button click, but only the
  // pauses count as actions, numbered pause_1 and pause_2, which makes the ingame_action_count of
  // 2 below.
  for (const char* button : {"MenuInGame/Hud/Play/Pause", "MenuInGame/Screens/Pause/Card/Resume", "MenuInGame/Hud/Play/Pause"}) {
    ASSERT_TRUE(Press(button)) << button;
  }
  ASSERT_TRUE(GameManager::instance);
  GameManager::instance->StartShowGameOver();

  EXPECT_EQ(Values("button_click", "ui_name"), (Names{"mainMenu_sound", "mainMenu_music", "mainMenu_play", "selectWorld_next",
                                                      "selectWorld_prev", "ingame_pause", "ingame_play", "ingame_pause"}));
  EXPECT_EQ(Values("level_start", "level_id"), Names{"0.0"});
  EXPECT_EQ(Values("ingame_action", "action_index"), (Names{"pause_1", "pause_2"}));
  ASSERT_EQ(Events("level_end").size(), 1u);
  const nlohmann::json end = Events("level_end")[0];
  EXPECT_EQ(end["level_id"], "0.0");
  EXPECT_EQ(end["result"], "lose");
  EXPECT_EQ(end["level_retry"], "0");
  EXPECT_EQ(end["ingame_action_count"], 2);
  EXPECT_EQ(Events("SessionStart").size(), 1u);
}

TEST_F(GameReportsTest, AWonLevelReportsItsEndAndItsWin) {
  LaunchIntoTheFirstLevel();
  // A failed ASSERT inside a helper returns from the helper only, so the test has to stop itself
  // before it uses a battle that never loaded.
  ASSERT_FALSE(HasFatalFailure());
  GameManager::instance->StartShowWin();
  // The win is reported some steps after the call, so the events file itself is polled.
  ASSERT_TRUE(StepUntil([&] { return !Events("level_win").empty(); }, 3));

  EXPECT_EQ(Values("level_end", "result"), Names{"win"});
  EXPECT_EQ(Values("level_win", "level_id"), Names{"0.0"});
  ASSERT_TRUE(Press("MenuInGame/Screens/Win/Card/Next"));
  EXPECT_EQ(Values("button_click", "ui_name"), (Names{"mainMenu_play", "ingame_next"}));
}

TEST_F(GameReportsTest, TheMainMenuNamesEachButtonAndEachRewardTypeAsked) {
  LaunchReady();
  ASSERT_TRUE(Press("Canvas/PanelMainMenu/Column/Resources"));
  // The rewards are asked for through the menu's methods rather than by buttons. The first two
  // report as rewards 1 and 2, and the number passed to ShowRewardedVideo becomes the ending of
  // the name. Closing the shop and opening the settings add nothing to the expected list.
  Menu().ClickVideoDoubleHealth();
  Menu().ClickVideoResurrection();
  Menu().ShowRewardedVideo(3);
  ASSERT_TRUE(Press("Canvas/PanelShop/Close"));
  ASSERT_TRUE(Press("Canvas/PanelMainMenu/SettingsButton"));
  ASSERT_TRUE(StepUntil([&] { return Shown("SettingsCanvas/Panel/Close"); }, 5));
  ASSERT_TRUE(Press("SettingsCanvas/Panel/Close"));
  Step();
  ASSERT_TRUE(Press("Canvas/PanelMainMenu/Column/Coop"));

  EXPECT_EQ(Values("button_click", "ui_name"), (Names{"mainMenu_shop", "mainMenu_showReward1", "mainMenu_showReward2",
                                                      "mainMenu_showReward3", "mainMenu_closeSetting", "mainMenu_coop"}));
}

// The game-over screen's video marks where the reward came from.
TEST_F(GameReportsTest, TheGameOverVideoReportsItsButtonAndItsOrigin) {
  LaunchIntoTheFirstLevel();
  ASSERT_FALSE(HasFatalFailure());
  // The origin is static and could still hold the expected text from before, so it is cleared to
  // prove that this press sets it.
  UIAnalyticEvents::whereIt.clear();
  SaveLoad::savesCollection.CountDH = 0;  // no boost left: the screen offers the video
  GameManager::instance->StartShowGameOver();
  ASSERT_TRUE(StepUntil([&] { return Shown("MenuInGame/Screens/GameOver/Card/EmptyX2/Video"); }, 3));
  ASSERT_TRUE(Press("MenuInGame/Screens/GameOver/Card/EmptyX2/Video"));

  EXPECT_EQ(Values("button_click", "ui_name"), (Names{"mainMenu_play", "ingame_videox2"}));
  EXPECT_EQ(UIAnalyticEvents::whereIt, "GameOverPanel");
}

}  // namespace
}  // namespace grombolt
