// What the three save files do when the disk lets them down: files that cannot be read, files
// damaged again and again, and temporary files left behind by writes that never finished.

#include <gmock/gmock.h>
#include <unistd.h>

#include "CampaignTest.h"
#include "game/campaign/LevelProgressManager.h"
#include "game/campaign/OthersManager.h"
#include "game/campaign/SaveLoad.h"

namespace grombolt::test {
namespace {

using ::testing::HasSubstr;

struct SaveFileCase {
  const char* name;
  std::function<void()> load;
};

class SaveFileRecoveryTest : public CampaignTest {
 protected:
  // Each save file with what makes the game load it: the object that owns it, placed in a scene.
  std::vector<SaveFileCase> Files() {
    return {
        {"kvd.ps", [this] { Place<SaveLoad>(); }},
        {"OtherInfo.gd", [this] { Place<OthersManager>(); }},
        {"Levels.gd", [this] { Place<LevelProgressManager>(); }},
    };
  }
  std::vector<std::string> FilesInData() const {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(data.path())) names.push_back(entry.path().filename());
    std::sort(names.begin(), names.end());
    return names;
  }
};

// A file the system cannot read is as lost as a damaged one: the game goes on and keeps it aside.
TEST_F(SaveFileRecoveryTest, AFileThatCannotBeReadIsTakenForDamagedAndKeptAside) {
  struct Unreadable {
    const char* what;
    void (*make)(const std::filesystem::path& file);
  };
  const Unreadable kinds[] = {
      {"a folder", [](const std::filesystem::path& file) {
         std::filesystem::create_directory(file);
         WriteBytes(file / "inside", {1, 2, 3});
       }},
      // Reading the process's own memory from address 0 fails with an input/output error.
      {"an input/output error", [](const std::filesystem::path& file) { std::filesystem::create_symlink("/proc/self/mem", file); }},
  };
  for (const SaveFileCase& file : Files()) {
    for (const Unreadable& kind : kinds) {
      kind.make(DataFile(file.name));
      LogCapture log;

      file.load();

      const std::string what = std::string(file.name) + " as " + kind.what;
      EXPECT_TRUE(log.Contains(DataFile(file.name).string() + " is damaged (cannot be ")) << what;
      EXPECT_TRUE(std::filesystem::exists(std::filesystem::symlink_status(DataFile(file.name) += ".damaged"))) << what;
      StartAfresh();
    }
  }
}

TEST_F(SaveFileRecoveryTest, EachDamagedCopyIsKeptBesideTheEarlierOnes) {
  for (const SaveFileCase& file : Files()) {
    const std::string name = file.name;
    for (std::uint8_t round = 0; round < 3; ++round) {
      WriteBytes(DataFile(file.name), {'d', 'a', 'm', 'a', 'g', 'e', 'd', round});
      file.load();
      Restart();
    }
    EXPECT_EQ(ReadBytes(data.path() / (name + ".damaged")).back(), 0) << name;
    EXPECT_EQ(ReadBytes(data.path() / (name + ".damaged.1")).back(), 1) << name;
    EXPECT_EQ(ReadBytes(data.path() / (name + ".damaged.2")).back(), 2) << name;
    StartAfresh();
  }
}

TEST_F(SaveFileRecoveryTest, TemporaryFilesOfWritesThatNeverFinishedAreRemovedAtStart) {
  // Beyond any process number the system hands out: the writer that made these is long gone.
  constexpr const char* kGoneWriter = ".tmp.2147483647.";
  const std::string ours = ".tmp." + std::to_string(::getpid()) + ".900";
  for (const SaveFileCase& file : Files()) {
    const std::string name = file.name;
    for (const char* n : {"0", "17"}) WriteBytes(data.path() / (name + kGoneWriter + n), {1});
    WriteBytes(data.path() / (name + ours), {1});
    WriteBytes(data.path() / (name + ".tmp.notes"), {1});
    WriteBytes(data.path() / (name + ".tmp.12x.3"), {1});

    file.load();
    SaveLoad::WaitForWrites();

    // A write of this very process may still be under way; names not of the writer's making stay.
    EXPECT_THAT(FilesInData(), ::testing::IsSupersetOf({name + ours, name + ".tmp.notes", name + ".tmp.12x.3"})) << name;
    for (const std::string& left : FilesInData()) EXPECT_THAT(left, ::testing::Not(HasSubstr(kGoneWriter))) << name;
    StartAfresh();
  }
}

}  // namespace
}  // namespace grombolt::test
