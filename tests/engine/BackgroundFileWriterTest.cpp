// The world's background file writer: writes in the order asked for, outcomes told on the main
// thread in a later frame, and nothing left unwritten or untold when the world goes.

#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/BackgroundFileWriter.h"
#include "engine/Log.h"
#include "engine/World.h"

namespace grombolt {
namespace {

std::vector<std::uint8_t> Bytes(const std::string& text) { return {text.begin(), text.end()}; }

class BackgroundFileWriterTest : public ::testing::Test {
 protected:
  void SetUp() override {
    folder = std::filesystem::temp_directory_path() /
             ("grombolt-writer-" + std::to_string(::getpid()) + "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(folder);
    world = std::make_unique<World>(WorldSettings{});
  }
  void TearDown() override {
    world.reset();
    std::filesystem::remove_all(folder);
  }
  std::string TextOf(const char* name) const {
    std::ifstream in(folder / name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }
  // A completion that notes its name, whether its file was written, and whether it ran on this thread.
  BackgroundFileWriter::Done Note(std::string name) {
    return [this, name, mainThread = std::this_thread::get_id()](bool written) {
      told.push_back(name + (written ? " written" : " failed") + (std::this_thread::get_id() == mainThread ? "" : " off the main thread"));
    };
  }

  std::filesystem::path folder;
  std::unique_ptr<World> world;
  std::vector<std::string> told;
};

TEST_F(BackgroundFileWriterTest, WritesInOrderAndTellsEachOutcomeOnTheMainThreadInALaterFrame) {
  BackgroundFileWriter& writer = world->fileWriter();
  LogCapture log;
  writer.Write(folder / "a", Bytes("a1"), Note("a1"));
  writer.Write(folder / "missing" / "b", Bytes("b1"), Note("b1"));
  writer.Write(folder / "a", Bytes("a2"), Note("a2"));
  // These wait behind one another for the same file: only the last bytes need writing.
  for (const char* bytes : {"c1", "c2", "c3"}) writer.Write(folder / "c", Bytes(bytes), Note(bytes));
  writer.WaitUntilIdle();

  EXPECT_TRUE(told.empty());
  world->Step(0.02);

  EXPECT_EQ(told, (std::vector<std::string>{"a1 written", "b1 failed", "a2 written", "c1 written", "c2 written", "c3 written"}));
  EXPECT_EQ(TextOf("a"), "a2");
  EXPECT_EQ(TextOf("c"), "c3");
  EXPECT_TRUE(log.Contains("Cannot save " + (folder / "missing" / "b").string()));
}

TEST_F(BackgroundFileWriterTest, TheWorldFinishesItsWritesAndTellsTheirOutcomesBeforeItGoes) {
  for (int i = 0; i < 50; ++i) world->fileWriter().Write(folder / ("file" + std::to_string(i % 5)), Bytes(std::to_string(i)), Note(std::to_string(i)));

  world.reset();

  ASSERT_EQ(told.size(), 50u);
  EXPECT_EQ(told.back(), "49 written");
  EXPECT_EQ(TextOf("file4"), "49");
}

TEST_F(BackgroundFileWriterTest, AWriteAfterTheWriterClosedIsRefusedAtOnce) {
  BackgroundFileWriter& writer = world->fileWriter();
  writer.Close();
  LogCapture log;

  writer.Write(folder / "late", Bytes("late"), Note("late"));

  EXPECT_EQ(told, std::vector<std::string>{"late failed"});
  EXPECT_FALSE(std::filesystem::exists(folder / "late"));
  EXPECT_TRUE(log.Contains("has closed"));
}

}  // namespace
}  // namespace grombolt
