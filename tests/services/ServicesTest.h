#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/ComponentRegistry.h"
#include "game/services/ServicesComponents.h"
#include "game/services/ToastOverlay.h"
#include "platform/clock.h"
#include "platform/engine.h"
#include "platform/ui.h"

namespace grombolt::test {

// A wall clock that reads whatever the test set.
class SetClock : public WallClock {
 public:
  std::chrono::system_clock::time_point Now() const override { return now; }
  std::chrono::system_clock::time_point now{std::chrono::sys_days{std::chrono::year{2026} / 3 / 14} + std::chrono::hours(9)};
};

// A headless world on a data folder of its own (with its stored settings there, and a content
// folder inside it for the pictures a test writes), the services'
// kinds registered and the wall clock set by the test. Restart makes a new world on the same
// folder and the same time, as the next start of the game.
class ServicesTest : public ::testing::Test {
 protected:
  ServicesTest() {
    static std::atomic<int> counter{0};
    data = std::filesystem::temp_directory_path() / ("grombolt-services-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
    std::filesystem::remove_all(data);
    std::filesystem::create_directories(data);
    Restart();
  }
  ~ServicesTest() override {
    world.reset();
    std::error_code ignored;
    std::filesystem::remove_all(data, ignored);
  }

  void Restart() {
    const auto now = clock ? clock->now : SetClock().now;
    world.reset();
    WorldSettings settings;
    settings.dataFolder = data;
    settings.contentFolder = contentFolder.empty() ? data / "content" : contentFolder;
    settings.prefsFile = data / "prefs.json";
    world = std::make_unique<World>(std::move(settings));
    RegisterServicesComponents(world->registry());
    clock = &world->AddSystem(std::make_unique<SetClock>());
    clock->now = now;
  }
  // A new root object holding one component of kind T, created at once and started by one frame.
  template <class T>
  T& Place(const std::string& name = "Manager") {
    T& component = world->CreateObject(name).AddComponent<T>();
    world->Step(0.02);
    return component;
  }
  // A toast overlay as the launch scene has one: a hidden panel with the line in it.
  ToastOverlay& PlaceToastOverlay() {
    Object& toast = world->CreateObject("Toast");
    ToastOverlay& overlay = toast.AddComponent<ToastOverlay>();
    Object& panel = world->CreateObject("Panel", &toast.transform());
    overlay.panel = &panel;
    overlay.message = &world->CreateObject("Message", &panel.transform()).AddComponent<Text>();
    return overlay;
  }
  void Advance(std::chrono::system_clock::duration by) { clock->now += by; }

  std::filesystem::path data;
  // Where the next Restart reads content from; empty: the data folder's content/.
  std::filesystem::path contentFolder;
  std::unique_ptr<World> world;
  SetClock* clock = nullptr;
};

}  // namespace grombolt::test
