#include "FrontendWorld.h"
#include "game/arena/ShadowChanger.h"
#include "game/campaign/LevelProgressManager.h"
#include "game/campaign/OthersManager.h"
#include "game/frontend/SoundManager.h"

namespace grombolt {
namespace {

class LoaderTest : public FrontendTest {
 protected:
  void SetUp() override { LaunchToMainMenu(); }
};

struct Request {
  const char* first;
  const char* second;
  std::vector<std::string> loaded;
};

// In order: each request leaves none of the scenes of the one before, the in-battle menu included.
TEST_F(LoaderTest, ARequestEndsWithExactlyItsScenesLoadedAndTheFirstActive) {
  const Request requests[] = {
      {"MainMenu", "", {"MainMenu"}},
      {"Sandbox", "MenuInGame", {"MenuInGame", "Sandbox"}},
      {"Desert1", "MenuInGame", {"Desert1", "MenuInGame"}},
      {"MainMenu", "", {"MainMenu"}},
      {"Sandbox", "", {"Sandbox"}},
  };
  for (const Request& request : requests) {
    SCOPED_TRACE(std::string(request.first) + " + \"" + request.second + "\"");
    LoadingScreenManager::LoadScenes(world(), request.first, request.second, Color::black());
    ASSERT_TRUE(StepUntilShowing(request.loaded, 5)) << Loaded();
    EXPECT_EQ(ActiveScene(), request.first);
  }
}

TEST_F(LoaderTest, ThePreviousScreenGoesWithAnAdditiveSettingsScreenWhileTheRunLongControllersStay) {
  ASSERT_TRUE(Press("Canvas/PanelMainMenu/SettingsButton"));
  Step(2);
  ASSERT_EQ(LoadedNames(), (std::vector<std::string>{"MainMenu", "Settings"}));

  LoadingScreenManager::LoadScene(world(), "MainMenu", Color::black());
  ASSERT_TRUE(StepUntilShowing({"MainMenu"}, 5)) << Loaded();
  EXPECT_EQ(world().FindAll<MainMenu>().size(), 1u);
  EXPECT_TRUE(SoundManager::instance);
  EXPECT_TRUE(OthersManager::instance);
  EXPECT_TRUE(LevelProgressManager::instance);
  EXPECT_TRUE(ShadowChanger::instance);
  EXPECT_EQ(world().FindAll<OthersManager>().size(), 1u);
}

TEST_F(LoaderTest, TheOverlayCoversTheOldScreenBeforeItGoesAndUncoversTheNewOne) {
  LoadingScreenManager::LoadScene(world(), "Sandbox", Color::black());
  Step();
  auto* loader = world().FindFirst<LoadingScreenManager>();
  ASSERT_TRUE(loader && loader->fadeOverlay && loader->progressBar);
  // What the overlay was at the end of the last frame the menu was drawn in.
  float alphaOverMenu = -1;
  float mostProgress = 0;
  ASSERT_TRUE(StepUntil([&] {
    if (!world().scenes().Find("Loading")) return true;
    if (world().scenes().Find("MainMenu")) alphaOverMenu = loader->fadeOverlay->color.a;
    EXPECT_FLOAT_EQ(loader->progressBar->color.a, loader->fadeOverlay->color.a) << "the bar fades with the overlay";
    mostProgress = std::max(mostProgress, loader->progressBar->fillAmount);
    return false;
  }, 5)) << Loaded();
  EXPECT_FLOAT_EQ(alphaOverMenu, 1) << "the old screen went while it could still be seen";
  EXPECT_FLOAT_EQ(mostProgress, 1);
}

TEST_F(LoaderTest, ARequestFromAPausedGameGoesThrough) {
  world().time().SetTimeScale(0);
  LoadingScreenManager::LoadScenes(world(), "Sandbox", "MenuInGame", Color::black());
  EXPECT_TRUE(StepUntilShowing({"MenuInGame", "Sandbox"}, 5)) << Loaded();
  EXPECT_EQ(ActiveScene(), "Sandbox");
}

// A second press on a menu's button (Enter pressed twice) while the screen changes: the change
// under way goes on, and the second one is dropped instead of leaving the overlay up for good.
TEST_F(LoaderTest, ASecondRequestWhileOneRunsIsDropped) {
  LoadingScreenManager::LoadScene(world(), "Sandbox", Color::black());
  Step(3);
  LoadingScreenManager::LoadScenes(world(), "MainMenu", "Settings", Color::black());
  EXPECT_TRUE(StepUntilShowing({"Sandbox"}, 5)) << Loaded();
  EXPECT_EQ(ActiveScene(), "Sandbox");
}

}  // namespace
}  // namespace grombolt
