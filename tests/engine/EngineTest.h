#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "CaseName.h"
#include "TestComponents.h"
#include "engine/ProjectSettings.h"
#include "platform/scenes.h"

namespace grombolt::test {

// A world on the test content folder, stepped by hand with a fixed frame delta.
class EngineTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Journal().clear();
    world = std::make_unique<World>(Settings());
    RegisterTestComponents(world->registry());
  }
  void TearDown() override { world.reset(); }

  static WorldSettings Settings() {
    WorldSettings settings;
    settings.contentFolder = TEST_CONTENT_DIR;
    settings.project = ProjectSettings::Load(std::filesystem::path(TEST_CONTENT_DIR) / "project.json");
    settings.seed = 7;
    return settings;
  }
  void Frames(int count, double delta = 0.02) {
    for (int i = 0; i < count; ++i) world->Step(delta);
  }
  // The journal entries that start with `prefix`.
  static std::vector<std::string> JournalOf(const std::string& prefix) {
    std::vector<std::string> picked;
    for (const auto& line : Journal()) {
      if (line.rfind(prefix, 0) == 0) picked.push_back(line);
    }
    return picked;
  }

  std::unique_ptr<World> world;
};

}  // namespace grombolt::test
