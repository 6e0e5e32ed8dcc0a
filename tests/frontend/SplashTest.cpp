/*
 * Checks the timed move from a title object to the main menu, and what a launch of the game leaves
 * running. The tests bring the game up through the fixture, step game time, then read the loaded
 * scenes and the controllers' static instances. The timer test reads its own one-object scene
 * after the main menu is up, so the launch has to come first.
 */
#include "FrontendWorld.h"
#include "game/arena/ShadowChanger.h"
#include "game/campaign/LevelProgressManager.h"
#include "game/campaign/OthersManager.h"
#include "game/frontend/SoundManager.h"
#include "game/frontend/Splash.h"
#include "platform/render.h"

namespace grombolt {
namespace {

using SplashTest = FrontendTest;

TEST_F(SplashTest, TheTimerOpensTheMainMenuBehindAWhiteFadeAfterThreeSeconds) {
  LaunchToMainMenu();
  Read(R"([{"name": "Timer", "components": [{"kind": "Splash"}]}])");
  // The two steps bracket the delay: with three seconds, nothing may show at 2.9 s and the loading
  // scene must be there at 3.1 s.
  StepSeconds(Splash::kDelay - 0.1f);
  EXPECT_FALSE(world().scenes().Find("Loading")) << "nothing happens for three seconds";

  StepSeconds(0.2f);
  ASSERT_TRUE(world().scenes().Find("Loading")) << Loaded();
  EXPECT_EQ(LoadingScreenManager::colorFade, Color::white());

  ASSERT_TRUE(StepUntilShowing({"MainMenu"}, 2)) << Loaded();
  EXPECT_EQ(ActiveScene(), "MainMenu");
  EXPECT_FALSE(Shown("Timer")) << "the main menu was opened anew";
}

TEST_F(SplashTest, TheRunLongControllersOfTheLaunchSceneOutliveItAndTheFrameRateIsHeldAtSixty) {
  LaunchToMainMenu();
  EXPECT_TRUE(SoundManager::instance);
  EXPECT_TRUE(OthersManager::instance);
  EXPECT_TRUE(LevelProgressManager::instance);
  EXPECT_TRUE(ShadowChanger::instance);
  EXPECT_TRUE(SaveLoad::fileDislocation.parent_path() == data());
  // Has to come before the two file checks, which could otherwise run ahead of the background
  // writer.
  SaveLoad::WaitForWrites();
  EXPECT_TRUE(std::filesystem::exists(data() / "kvd.ps")) << "written in the background on a first start";
  EXPECT_TRUE(std::filesystem::exists(data() / OthersManager::kFileName));
  EXPECT_EQ(Screen::Of(world()).targetFrameRate(), 60);
  ASSERT_TRUE(SoundManager::instance->bgMusicSource);
  EXPECT_TRUE(SoundManager::instance->bgMusicSource->isPlaying()) << "the menu music plays in the menus";
}

TEST_F(SplashTest, EscapeOnTheTitleScreenQuits) {
  Launch();
  EXPECT_FALSE(world().quitRequested());
  PressEscape();
  EXPECT_TRUE(world().quitRequested());
}

}  // namespace
}  // namespace grombolt
