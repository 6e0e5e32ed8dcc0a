/*
 * Checks how scenes are loaded, replaced, added and unloaded, and what that does to their objects.
 * LoadNow takes effect at once and sets up the starting scene, while LoadScene and the
 * asynchronous calls change the loaded scenes during a later Step. Tests therefore request, step,
 * and then compare the names of the loaded scenes. File reading happens in the background, so
 * StepUntilReady steps until the progress shows it is done.
 */
#include <chrono>
#include <thread>

#include "EngineTest.h"
#include "engine/SceneManager.h"

namespace grombolt::test {
namespace {

class SceneTest : public EngineTest {
 protected:
  SceneManager& scenes() { return world->scenes(); }
  // The order is that of loadedScenes(), and the additive test relies on the older scene coming
  // first.
  std::vector<std::string> LoadedNames() {
    std::vector<std::string> names;
    for (SceneInstance* scene : scenes().loadedScenes()) names.push_back(scene->name());
    return names;
  }
  // Frames until the background read of a held load is done; bounded in wall time.
  void StepUntilReady(const AsyncOperation& operation) {
    // The read takes real time, which hand-made frames do not provide, so each turn also sleeps
    // for a moment. The deadline keeps a stuck load from hanging the test; the expectations after
    // the call then fail.
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (operation.progress() < 0.9f && std::chrono::steady_clock::now() < deadline) {
      world->Step(0.02);
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
  }
};

TEST_F(SceneTest, ImmediateLoadReplacesEverythingOnTheNextFrame) {
  scenes().LoadNow("Arena");
  scenes().LoadScene("Menu");
  // The request alone changes nothing; Arena stays until the Step.
  EXPECT_EQ(LoadedNames(), std::vector<std::string>{"Arena"});
  world->Step(0.02);
  EXPECT_EQ(LoadedNames(), std::vector<std::string>{"Menu"});
  EXPECT_EQ(scenes().activeScene()->name(), "Menu");
  EXPECT_EQ(scenes().activeScene()->buildIndex(), 1);
  EXPECT_EQ(world->Find("Tank"), nullptr);
  EXPECT_NE(world->Find("MenuRoot"), nullptr);
}

TEST_F(SceneTest, HeldAsynchronousLoadStopsAtNineTenthsUntilActivated) {
  scenes().LoadNow("Arena");
  auto operation = scenes().LoadSceneAsync("Menu");
  operation->SetAllowSceneActivation(false);
  StepUntilReady(*operation);
  // Further frames must not move a held load past 0.9 or bring its scene in.
  Frames(5);
  EXPECT_FLOAT_EQ(operation->progress(), 0.9f);
  EXPECT_FALSE(operation->isDone());
  EXPECT_EQ(LoadedNames(), std::vector<std::string>{"Arena"});
  operation->SetAllowSceneActivation(true);
  world->Step(0.02);
  EXPECT_TRUE(operation->isDone());
  EXPECT_FLOAT_EQ(operation->progress(), 1);
  EXPECT_FALSE(operation->failed());
  EXPECT_EQ(LoadedNames(), std::vector<std::string>{"Menu"});
  EXPECT_EQ(JournalOf("Menu."), (std::vector<std::string>{"Menu.Created", "Menu.Enabled", "Menu.Start",
                                                           "Menu.PhysicsStep", "Menu.Frame", "Menu.LateFrame"}))
      << "an activated scene takes part in the whole of the frame it arrives in";
}

// An additive load leaves the active scene as it was. The unload is likewise only a request until
// the next Step, and it destroys the objects of the named scene alone.
TEST_F(SceneTest, AdditiveLoadSitsBesideTheActiveSceneAndUnloadsAlone) {
  scenes().LoadNow("Arena");
  auto load = scenes().LoadSceneAsync("Overlay", LoadSceneMode::Additive);
  StepUntilReady(*load);
  world->Step(0.02);
  ASSERT_TRUE(load->isDone());
  EXPECT_EQ(LoadedNames(), (std::vector<std::string>{"Arena", "Overlay"}));
  EXPECT_EQ(scenes().activeScene()->name(), "Arena");
  auto unload = scenes().UnloadSceneAsync("Overlay");
  EXPECT_FALSE(unload->isDone());
  world->Step(0.02);
  EXPECT_TRUE(unload->isDone());
  EXPECT_EQ(LoadedNames(), std::vector<std::string>{"Arena"});
  EXPECT_EQ(JournalOf("Overlay.Destroyed").size(), 1u);
  EXPECT_NE(world->Find("Tank"), nullptr);
}

// The kept object moves into a scene of its own that is not listed among the loaded ones. The
// journal is not cleared along the way, so the count of zero covers both replacements.
TEST_F(SceneTest, KeptObjectsSurviveEveryReplace) {
  scenes().LoadNow("Arena");
  Object& keeper = world->CreateObject("Keeper");
  keeper.AddComponent<Recorder>();
  world->KeepAcrossLoads(keeper);
  Ref<Object> kept(&keeper);
  scenes().LoadScene("Menu");
  world->Step(0.02);
  scenes().LoadScene("Overlay");
  world->Step(0.02);
  EXPECT_TRUE(kept);
  EXPECT_EQ(JournalOf("Keeper.Destroyed").size(), 0u);
  EXPECT_EQ(kept->scene(), &scenes().keepAcrossLoads());
  EXPECT_EQ(LoadedNames(), std::vector<std::string>{"Overlay"});
}

TEST_F(SceneTest, ReloadingTheActiveSceneMakesFreshObjects) {
  scenes().LoadNow("Arena");
  // A Ref is used because a plain pointer could not tell the old object from a new one placed at
  // the same address.
  Ref<Object> before(world->Find("Tank"));
  scenes().ReloadActiveScene();
  world->Step(0.02);
  EXPECT_FALSE(before);
  EXPECT_NE(world->Find("Tank"), nullptr);
  EXPECT_EQ(LoadedNames(), std::vector<std::string>{"Arena"});
}

TEST_F(SceneTest, UnknownAndBrokenScenesFailWithoutTouchingTheLoadedOnes) {
  LogCapture log;
  scenes().LoadNow("Arena");
  // A name that cannot be found fails within the call, so the operation is already done and failed
  // before any Step.
  auto unknown = scenes().LoadSceneAsync("Nowhere");
  EXPECT_TRUE(unknown->isDone());
  EXPECT_TRUE(unknown->failed());
  scenes().LoadScene(42);
  // This scene is found but its content cannot be used, so the failure shows only after the
  // background read. The log message names the file, the object and the field.
  auto broken = scenes().LoadSceneAsync("Broken", LoadSceneMode::Additive);
  StepUntilReady(*broken);
  world->Step(0.02);
  EXPECT_TRUE(broken->failed());
  EXPECT_EQ(LoadedNames(), std::vector<std::string>{"Arena"});
  EXPECT_TRUE(log.Contains("Nowhere"));
  EXPECT_TRUE(log.Contains("#42"));
  EXPECT_TRUE(log.Contains("Broken.json: object \"Root\", field \"count\""));
  // Menu was not loaded, so there is nothing to unload and the operation fails at once.
  EXPECT_TRUE(scenes().UnloadSceneAsync("Menu")->failed());
}

}  // namespace
}  // namespace grombolt::test
