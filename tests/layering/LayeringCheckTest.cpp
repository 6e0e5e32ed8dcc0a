/*
 * Writes small source trees to a temporary folder and runs the layering check over them. One test
 * expects no problems from a tree that keeps the rules. The other adds one offending file at a
 * time to a copy of that tree and expects exactly one problem, naming the file, line and target.
 * The folder is emptied and rewritten for each check, so no case sees the files of the one before.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "LayeringCheck.h"

namespace grombolt {
namespace {

using Files = std::vector<std::pair<std::string, std::string>>;  // path below src/, text

// A small source tree that keeps every rule; each case plants one bad include in a copy of it.
const Files kSoundTree = {
    {"engine/World.h", "#include <vector>\n#include \"engine/Object.h\"\n"},
    {"engine/Object.h", "#pragma once\n"},
    {"media/Canvas.h", "#include <SDL2/SDL.h>\n#include \"engine/World.h\"\n"},
    {"platform/engine.h", "#include \"engine/World.h\"\n#include \"media/Canvas.h\"\n"},
    {"game/battle/BaseTank.h", "#include <string>\n#include \"platform/engine.h\"\n"},
    {"game/battle/BaseTank.cpp", "#include \"BaseTank.h\"\n#include \"game/campaign/Settings.h\"\n"},
    {"game/campaign/Settings.h", "#include \"platform/engine.h\"\n"},
    {"game/projectiles/Bullet.cpp", "#include \"game/battle/BaseTank.h\"\n"},
    {"app/main.cpp", "#include \"game/battle/BaseTank.h\"\n#include \"media/Canvas.h\"\n"},
};

class LayeringCheckTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps two test runs at the same time out of each other's folder. Only the
    // path is set here; Check creates the folders.
    root_ = std::filesystem::temp_directory_path() / ("grombolt-layering-" + std::to_string(::getpid()));
  }
  void TearDown() override { std::filesystem::remove_all(root_); }

  std::vector<std::string> Check(const Files& files) {
    // Without this, a planted file such as engine/Time.cpp would still be there in the next case
    // and add a second problem.
    std::filesystem::remove_all(root_);
    for (const auto& [path, text] : files) {
      std::filesystem::create_directories((root_ / path).parent_path());
      // The stream is a temporary, closed at the end of the statement, so the file is complete
      // before Run reads it.
      std::ofstream(root_ / path) << text;
    }
    return LayeringCheck::Run(root_);
  }

  std::filesystem::path root_;
};

TEST_F(LayeringCheckTest, ASoundTreePasses) { EXPECT_EQ(Check(kSoundTree), std::vector<std::string>{}); }

struct Planted {
  const char* name;
  std::string file;
  std::string text;
  std::string expected;  // the one problem reported
};

TEST_F(LayeringCheckTest, EachPlantedBadIncludeIsReportedWithItsPlace) {
  // The tree has no physics/Rigidbody.h, yet including it must be reported: the verdict rests on
  // the folder named, not on the file being there.
  const Planted cases[] = {
      {"GameReachesIntoTheEngine", "game/battle/Aim.cpp", "#include \"platform/engine.h\"\n#include \"engine/World.h\"\n",
       "game/battle/Aim.cpp:2 includes \"engine/World.h\": game code sees only platform/, game/ and standard headers"},
      {"GameIncludesALibrary", "game/battle/Aim.cpp", "#include <SDL2/SDL.h>\n",
       "game/battle/Aim.cpp:1 includes <SDL2/SDL.h>: game code sees only platform/, game/ and standard headers"},
      {"EngineIncludesUpward", "engine/Time.cpp", "#include \"engine/World.h\"\n  #  include \"media/Canvas.h\"\n",
       "engine/Time.cpp:2 includes \"media/Canvas.h\": engine must not include media"},
      {"MediaIncludesItsPeer", "media/Body.cpp", "#include \"physics/Rigidbody.h\"\n",
       "media/Body.cpp:1 includes \"physics/Rigidbody.h\": media must not include physics"},
      {"PlatformIncludesTheGame", "platform/ui.h", "#include \"game/battle/BaseTank.h\"\n",
       "platform/ui.h:1 includes \"game/battle/BaseTank.h\": platform must not include game"},
  };
  for (const Planted& c : cases) {
    Files files = kSoundTree;
    // None of the planted paths is in the sound tree, so the file is added and replaces nothing.
    files.emplace_back(c.file, c.text);
    std::vector<std::string> problems = Check(files);
    ASSERT_EQ(problems.size(), 1u) << c.name << ": " << ::testing::PrintToString(problems);
    // Only the start is compared, because the layer messages end with the whole folder order in
    // brackets, which the cases leave out.
    EXPECT_EQ(problems[0].substr(0, c.expected.size()), c.expected) << c.name;
  }
}

}  // namespace
}  // namespace grombolt
