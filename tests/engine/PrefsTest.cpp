/*
 * Checks that preferences and other small files survive being written, damaged or interrupted, and
 * that the data folder is found and created. Tests work in a temporary folder of their own where
 * they touch the disk, and usually read results through a second Prefs object, so that values must
 * have gone through the file. One test forks a process and kills it while it saves. The folder
 * tests change environment variables of the whole process and put them back afterwards.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <thread>

#include "CaseName.h"
#include "engine/AtomicFile.h"
#include "engine/DataFolder.h"
#include "engine/Log.h"
#include "engine/Prefs.h"

namespace grombolt {
namespace {

// Owns a folder on disk for the length of one scope and deletes it with its contents at the end.
class TempFolder {
 public:
  // The process id keeps test programs running side by side apart, and the counter separates the
  // folders made within one process.
  TempFolder() : path_(std::filesystem::temp_directory_path() / ("grombolt-test-" + std::to_string(::getpid()) + "-" +
                                                                std::to_string(counter_++))) {
    std::filesystem::create_directories(path_);
  }
  ~TempFolder() { std::filesystem::remove_all(path_); }
  const std::filesystem::path& path() const { return path_; }

 private:
  static inline int counter_ = 0;
  std::filesystem::path path_;
};

TEST(PrefsTest, KeepsEachTypeUnderItsKeyAndPersists) {
  TempFolder folder;
  Prefs prefs(folder.path() / "prefs.json");
  prefs.SetInt("WasTrained", 1);
  prefs.SetFloat("volume", 0.5f);
  prefs.SetString("bestlevel", "0.3");
  // The 18-digit number is stored as text, so it comes back digit for digit.
  prefs.SetString("lastimePlay", "638395776000000000");
  ASSERT_TRUE(prefs.Save());
  Prefs reread(folder.path() / "prefs.json");
  reread.Load();
  EXPECT_EQ(reread.GetInt("WasTrained"), 1);
  EXPECT_FLOAT_EQ(reread.GetFloat("volume"), 0.5f);
  EXPECT_EQ(reread.GetString("bestlevel"), "0.3");
  EXPECT_EQ(reread.GetString("lastimePlay"), "638395776000000000");
  EXPECT_EQ(reread.GetInt("volume", 7), 7) << "a key read as another type gives the fallback";
  EXPECT_EQ(reread.GetInt("coinTotal", 100), 100);
  // Neither loading nor reading a fallback for an absent key counts as a change to be saved.
  EXPECT_FALSE(reread.hasUnsavedChanges());
}

TEST(PrefsTest, DeleteKeyAndDeleteAll) {
  Prefs prefs;
  prefs.SetInt("a", 1);
  prefs.SetInt("b", 2);
  EXPECT_TRUE(prefs.HasKey("a"));
  prefs.DeleteKey("a");
  EXPECT_FALSE(prefs.HasKey("a"));
  EXPECT_TRUE(prefs.HasKey("b"));
  prefs.DeleteAll();
  EXPECT_FALSE(prefs.HasKey("b"));
  EXPECT_TRUE(prefs.Save()) << "a store without a file saves nowhere, successfully";
}

// Each damaged file is kept under a name of its own: a later damage never overwrites an earlier copy.
TEST(PrefsTest, DamagedFileIsKeptAsideAndTheStoreStartsEmpty) {
  TempFolder folder;
  auto file = folder.path() / "prefs.json";
  // In order: text cut off in the middle, valid JSON that is not an object, an entry whose value
  // has the wrong type, and a bare number in place of an entry.
  const char* damages[] = {"{\"a\": ", "[1, 2]", "{\"a\": {\"int\": \"x\"}}", "{\"a\": 5}"};
  const char* keptAs[] = {"prefs.json.damaged", "prefs.json.damaged.1", "prefs.json.damaged.2", "prefs.json.damaged.3"};
  for (int i = 0; i < 4; ++i) {
    // The temporary stream closes at the end of this statement, so the text is on disk before Load
    // reads it.
    std::ofstream(file) << damages[i];
    LogCapture log;
    Prefs prefs(file);
    prefs.Load();
    EXPECT_FALSE(prefs.HasKey("a")) << damages[i];
    std::ifstream kept(folder.path() / keptAs[i]);
    std::string text((std::istreambuf_iterator<char>(kept)), std::istreambuf_iterator<char>());
    EXPECT_EQ(text, damages[i]) << keptAs[i];
    EXPECT_TRUE(log.Contains("is damaged")) << damages[i];
  }
}

// Temporary files of writes whose process was killed before the rename go at the next load; one of
// a process still running may be a write under way and stays.
TEST(PrefsTest, LoadRemovesTheTemporaryFilesOfInterruptedWrites) {
  TempFolder folder;
  auto file = folder.path() / "prefs.json";
  // The number after "tmp." is the process id of the writer. This one is the largest signed 32-bit
  // value, above the ids Linux hands out, so no running process has it.
  const auto gone = folder.path() / "prefs.json.tmp.2147483647.4";
  // The test's own id surely belongs to a running process.
  const auto running = folder.path() / ("prefs.json.tmp." + std::to_string(::getpid()) + ".900");
  for (const auto& path : {gone, running}) std::ofstream(path) << "{";
  Prefs prefs(file);
  prefs.Load();
  EXPECT_FALSE(std::filesystem::exists(gone));
  EXPECT_TRUE(std::filesystem::exists(running));
}

// Save does not create the missing parent folder. It returns false and logs, and the changes still
// count as unsaved, so a later Save has something to write.
TEST(PrefsTest, UnwritableFileIsReportedNotThrown) {
  TempFolder folder;
  LogCapture log;
  Prefs prefs(folder.path() / "missing-folder" / "prefs.json");
  prefs.SetInt("a", 1);
  EXPECT_FALSE(prefs.Save());
  EXPECT_TRUE(log.Contains("Could not save"));
  EXPECT_TRUE(prefs.hasUnsavedChanges());
}

// A child process saves over and over, each save a self-consistent store; it is killed at random
// moments. Whatever is on disk afterwards must be a whole store, old or new.
TEST(PrefsTest, SurvivesAKillInTheMiddleOfASave) {
  TempFolder folder;
  auto file = folder.path() / "prefs.json";
  // The seed fixes the delays, but where in a save the kill lands still depends on scheduling.
  std::srand(12345);
  // The file stays from round to round, so a child killed early may leave the store of an earlier
  // round, which must be whole as well.
  for (int round = 0; round < 12; ++round) {
    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    // The child stays in this loop until it is killed. It must not leave the block, or it would go
    // on running the test as a second copy.
    if (child == 0) {
      Log::SetEchoToStderr(false);
      Prefs prefs(file);
      for (int i = 0;; ++i) {
        prefs.SetInt("counter", i);
        // The large payload makes each save long enough for a kill to land inside it. Letter,
        // check and counter all follow from i: for i = 30 the letter is 'e', check is 4, and 30 %
        // 26 is 4 again, so parts of two saves would disagree.
        prefs.SetString("payload", std::string(200000, static_cast<char>('a' + i % 26)));
        prefs.SetInt("check", i % 26);
        prefs.Save();
      }
    }
    // Waits between 2 and just under 22 ms. After the kill, waitpid returns once the child is
    // gone, so nothing writes the file while it is read back.
    std::this_thread::sleep_for(std::chrono::microseconds(2000 + std::rand() % 20000));
    ::kill(child, SIGKILL);
    ::waitpid(child, nullptr, 0);
    if (!std::filesystem::exists(file)) continue;  // killed before the first save finished
    LogCapture log;
    Prefs reread(file);
    reread.Load();
    ASSERT_FALSE(log.Contains("damaged")) << "round " << round;
    std::string payload = reread.GetString("payload");
    // Stops the test here on an empty payload, since front() below needs at least one character.
    ASSERT_EQ(payload.size(), 200000u);
    EXPECT_EQ(payload.front() - 'a', reread.GetInt("check"));
    EXPECT_EQ(reread.GetInt("counter") % 26, reread.GetInt("check"));
  }
}

// The second text is shorter than the first, so writing over the old file in place would leave its
// tail behind. Unlike Prefs::Save, Write reports a failure by throwing.
TEST(AtomicFileTest, ReplacesTheWholeFileAndLeavesNoTemporary) {
  TempFolder folder;
  auto file = folder.path() / "save.bin";
  AtomicFile::Write(file, std::string_view("first version, long"));
  AtomicFile::Write(file, std::string_view("second"));
  std::ifstream in(file);
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_EQ(text, "second");
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.path()), {}), 1);
  EXPECT_THROW(AtomicFile::Write(folder.path() / "no" / "such.bin", std::string_view("x")), FileWriteError);
}

// One setup of the possible sources. A null variable is unset and an empty string is set but
// empty, which must have the same effect.
struct FolderCase {
  const char* name;
  std::optional<std::string> commandLine;
  const char* groMboltData;
  const char* xdg;
  const char* home;
  const char* expected;
};

void PrintTo(const FolderCase& c, std::ostream* out) { *out << c.name; }

class DataFolderTest : public ::testing::TestWithParam<FolderCase> {
 protected:
  static void Set(const char* name, const char* value) {
    if (value) {
      ::setenv(name, value, 1);
    } else {
      ::unsetenv(name);
    }
  }
};

TEST_P(DataFolderTest, ChoosesInOrderOfPrecedence) {
  const FolderCase& c = GetParam();
  // The old values are copied into strings because setenv and unsetenv may invalidate what getenv
  // returned. Afterwards the saved pointers are only tested for null, to tell a variable that was
  // unset from one that was empty.
  const char* saved[3] = {std::getenv("GROMBOLT_DATA"), std::getenv("XDG_DATA_HOME"), std::getenv("HOME")};
  std::string keep[3] = {saved[0] ? saved[0] : "", saved[1] ? saved[1] : "", saved[2] ? saved[2] : ""};
  Set("GROMBOLT_DATA", c.groMboltData);
  Set("XDG_DATA_HOME", c.xdg);
  Set("HOME", c.home);
  // EXPECT rather than ASSERT, so that a mismatch still reaches the lines that restore the
  // environment.
  EXPECT_EQ(DataFolder::Resolve(c.commandLine), std::filesystem::path(c.expected));
  Set("GROMBOLT_DATA", saved[0] ? keep[0].c_str() : nullptr);
  Set("XDG_DATA_HOME", saved[1] ? keep[1].c_str() : nullptr);
  Set("HOME", saved[2] ? keep[2].c_str() : nullptr);
}

// The first rows take the strongest source away one by one. A folder from the command line or
// GROMBOLT_DATA is used as it stands, while the other two get a subfolder appended.
INSTANTIATE_TEST_SUITE_P(
    Precedence, DataFolderTest,
    ::testing::Values(FolderCase{"command_line", "/tmp/cli", "/tmp/env", "/tmp/xdg", "/home/p", "/tmp/cli"},
                      FolderCase{"environment", std::nullopt, "/tmp/env", "/tmp/xdg", "/home/p", "/tmp/env"},
                      FolderCase{"xdg", std::nullopt, nullptr, "/tmp/xdg", "/home/p", "/tmp/xdg/grombolt"},
                      FolderCase{"empty_xdg_is_unset", std::nullopt, "", "", "/home/p",
                                 "/home/p/.local/share/grombolt"},
                      FolderCase{"home", std::nullopt, nullptr, nullptr, "/home/p", "/home/p/.local/share/grombolt"}),
    test::CaseName{});

TEST(DataFolderTest, PrepareCreatesTheFolderOrNamesItInTheError) {
  TempFolder folder;
  DataFolder::Prepare(folder.path() / "a" / "b");
  EXPECT_TRUE(std::filesystem::is_directory(folder.path() / "a" / "b"));
  std::ofstream(folder.path() / "file") << "x";
  try {
    // A regular file is in the way of the path, so the folder cannot be made; the error has to
    // name the full path asked for.
    DataFolder::Prepare(folder.path() / "file" / "sub");
    FAIL() << "a folder under a file cannot exist";
  } catch (const DataFolderError& e) {
    EXPECT_NE(std::string(e.what()).find((folder.path() / "file" / "sub").string()), std::string::npos);
  }
}

}  // namespace
}  // namespace grombolt
