#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "HeadlessWorld.h"
#include "app/ComponentCatalog.h"
#include "engine/ComponentRegistry.h"
#include "game/campaign/MenuInGame.h"
#include "game/campaign/SaveLoad.h"
#include "game/frontend/LoadingScreenManager.h"
#include "game/frontend/MainMenu.h"
#include "net/RoomClientService.h"
#include "platform/input.h"
#include "platform/network.h"
#include "platform/scenes.h"
#include "platform/ui.h"

namespace grombolt {

// The game as it starts: a headless world on the game's own content with every component kind,
// a data folder of its own (save files and stored settings) and the launch scene loaded. The
// hand-over statics start as in a new process, and a restart keeps the data folder.
class FrontendTest : public ::testing::Test {
 protected:
  // A bound on the steps of a wait, so that a load that never ends fails the test instead of hanging it.
  static constexpr long kMostSteps = 2'000'000;

  FrontendTest() {
    static std::atomic<int> counter{0};
    data_ = std::filesystem::temp_directory_path() /
            ("grombolt-frontend-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
    std::filesystem::remove_all(data_);
    std::filesystem::create_directories(data_);
  }
  ~FrontendTest() override {
    Stop();
    std::error_code ignored;
    std::filesystem::remove_all(data_, ignored);
  }

  // A new process on the same data folder, at the title screen.
  void Launch(bool online = true) {
    Stop();
    MainMenu::currentPanel = MainMenu::Panels::MainMenu;
    MenuInGame::isCoop = false;
    SaveLoad::savesCollection = SavesCollection();
    SaveLoad::fileDislocation.clear();
    game_ = std::make_unique<HeadlessWorld>(GameSettings(), GROMBOLT_TEST_SOUND_DIR);
    ComponentCatalog::RegisterAll(world().registry());
    KeepAwayFromRoomServers();
    SetOnline(online);
    world().scenes().LoadNow("Launch");
    Step();
  }
  // Launches and waits for the title screen to hand over to the main menu.
  void LaunchToMainMenu(bool online = true) {
    Launch(online);
    ASSERT_TRUE(StepUntilShowing({"MainMenu"}, 6)) << Loaded();
  }
  void Stop() {
    if (!game_) return;
    SaveLoad::WaitForWrites();
    world().prefs().Save();
    game_.reset();
  }

  // The joining panel starts matchmaking: here it must never reach a room server on this machine or
  // network (a player's own game, another test's), so the room service is sent where nothing answers.
  void KeepAwayFromRoomServers() {
    net::RoomServiceSettings rooms;
    rooms.server = net::ServerAddress{"127.0.0.1", kNobodyListens};
    world().AddSystem(std::make_unique<net::RoomClientService>(world(), rooms));
  }
  static constexpr std::uint16_t kNobodyListens = 9;  // the discard port

  void SetOnline(bool online) {
    Network::Of(world()).SetReachability(online ? NetworkReachability::ReachableViaLocalAreaNetwork
                                                : NetworkReachability::NotReachable);
  }
  void Step(int frames = 1) { game_->Step(frames); }
  // Objects written as in a scene file, put into the active scene.
  void Read(const std::string& objectsJson) { game_->Read(objectsJson); }
  void StepSeconds(float seconds) { game_->StepSeconds(seconds); }
  // Steps until exactly these scenes are loaded (in any order) and no change of screen is under way,
  // for at most `seconds` of frames. Frames are counted, not game time, so that it ends in a paused
  // game too; frames spent waiting for a scene file read in the background are not counted.
  bool StepUntilShowing(std::vector<std::string> scenes, float seconds) {
    std::sort(scenes.begin(), scenes.end());
    return StepUntil([&] { return LoadedNames() == scenes && !world().scenes().hasPendingWork(); }, seconds);
  }
  // The same for any condition, asked before every frame.
  template <class F>
  bool StepUntil(F done, float seconds) {
    int frames = static_cast<int>(seconds / HeadlessWorld::kFrame);
    for (long step = 0; frames > 0 && step < kMostSteps; ++step) {
      if (done()) return true;
      if (!world().scenes().hasPendingWork()) --frames;
      Step();
      std::this_thread::yield();
    }
    return done();
  }
  std::vector<std::string> LoadedNames() const {
    std::vector<std::string> names;
    for (const SceneInstance* scene : game_->world->scenes().loadedScenes()) names.push_back(scene->name());
    std::sort(names.begin(), names.end());
    return names;
  }
  std::string Loaded() const {
    std::string list = "loaded:";
    for (const std::string& name : LoadedNames()) list += " " + name;
    return list;
  }
  std::string ActiveScene() {
    SceneInstance* active = world().scenes().activeScene();
    return active ? active->name() : "";
  }

  // A key goes down and up again over the next frame.
  void PressKey(Key key) {
    Input::Of(world()).Queue({InputEvent::Type::KeyDown, key, 0, 0, {}});
    Step();
    Input::Of(world()).Queue({InputEvent::Type::KeyUp, key, 0, 0, {}});
  }
  void PressEscape() { PressKey(Key::Escape); }
  // The same with a button of a game controller, plugged in first.
  void PressGamepad(GamepadButton button) {
    InputEvent event;
    event.type = InputEvent::Type::GamepadAdded;
    Input::Of(world()).Queue(event);
    event.type = InputEvent::Type::GamepadButtonDown;
    event.padButton = button;
    Input::Of(world()).Queue(event);
    Step();
    event.type = InputEvent::Type::GamepadButtonUp;
    Input::Of(world()).Queue(event);
  }
  bool Press(const std::string& path) { return world().FindSystem<EventSystem>()->Press(path); }
  bool Shown(const std::string& path) const { return game_->world->Find(path) != nullptr; }
  template <class T>
  T& Get(const std::string& path) const {
    Object* object = game_->world->Find(path);
    if (!object || !object->GetComponent<T>()) throw std::runtime_error("no component at " + path);
    return *object->GetComponent<T>();
  }
  MainMenu& Menu() const { return Get<MainMenu>("Canvas"); }

  World& world() const { return *game_->world; }
  const std::filesystem::path& data() const { return data_; }

  // The game's own content on this test's data folder.
  WorldSettings GameSettings() const {
    WorldSettings settings;
    settings.contentFolder = GROMBOLT_CONTENT_DIR;
    settings.compiledSceneFolder = GROMBOLT_COMPILED_SCENE_DIR;
    settings.project = ProjectSettings::Load(settings.contentFolder / "project.json");
    settings.dataFolder = data_;
    settings.prefsFile = data_ / "prefs.json";
    settings.seed = 1;
    return settings;
  }

 private:
  std::filesystem::path data_;
  std::unique_ptr<HeadlessWorld> game_;
};

}  // namespace grombolt
